#pragma once
// What the readers of the stored documents share: the text made JSON as far as it reads, and a strict answer
// made of a reading that keeps what it can.
#include "state/RecordJson.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::record_json::detail {

struct Parsed {
    nlohmann::json doc;
    // Only what stood before the text's first fault.
    bool cutShort = false;
};

// The whole text as JSON; else, with a fault noted, what reads of it before its first fault (discarded when
// nothing does).
Parsed parseDamaged(std::string_view bytes, std::vector<std::string>& faults) noexcept;

// Reads into `out`; a throw (memory running out) leaves what was read so far, with a fault.
template <class Out, class Read> void guarded(Out& out, Read&& read) noexcept {
    try {
        read();
    } catch (...) {
        try {
            out.faults.emplace_back("unreadable");
        } catch (...) {
        }
    }
}

template <class T> ReadResult<T> strict(DocumentRead<T>&& read) noexcept {
    if (read.whole()) return ReadResult<T>{std::move(read.value), {}};
    return ReadResult<T>{std::nullopt, std::move(read.faults.front())};
}

} // namespace tav::record_json::detail
