#pragma once
// What the readers of the stored documents share: the text made JSON as far as it reads, the keys that still
// stand in it past a fault, and a strict answer made of a reading that keeps what it can.
#include "state/RecordJson.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::record_json::detail {

struct Parsed {
    nlohmann::json doc;
    // Only what stood before the text's first fault.
    bool cutShort = false;
    // Just past the first fault; the text's size when it read whole.
    std::size_t faultAt = 0;
};

// The whole text as JSON; else, with a fault noted, what reads of it before its first fault (discarded when
// nothing does).
Parsed parseDamaged(std::string_view bytes, std::vector<std::string>& faults) noexcept;

// The offset of the first character from `at` on that is not JSON's white space; the text's size when none is.
std::size_t skipSpace(std::string_view text, std::size_t at);

// A place where one of the keys looked for stands in the text: the key in quotes, then a colon, space allowed
// around it.
struct KeyAt {
    // Which of the keys.
    std::size_t key = 0;
    // The offsets of its opening quote and of its value.
    std::size_t at = 0;
    std::size_t value = 0;
};
// Every such place from `from` on, in the order they stand, found in one pass over the text whatever its size. A
// key inside a text value cannot match: its quotes are escaped there.
std::vector<KeyAt> keysIn(std::string_view text, std::size_t from, std::span<const std::string_view> keys);

// The value that starts at the offset, read as far as it reads within the text; discarded when none does.
nlohmann::json valueAt(std::string_view text, std::size_t at) noexcept;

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
