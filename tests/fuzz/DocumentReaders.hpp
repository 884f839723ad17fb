#pragma once
// One entry for the four stored-document readers, shared by the fuzz target and the seeded unit run.
// Beyond "never crash or throw", a readable document must survive a write and a second read unchanged.
#include "state/RecordJson.hpp"

#include <string_view>

namespace tav::fuzz {

template <class Decode, class Encode> bool roundTrips(std::string_view bytes, Decode decode, Encode encode) {
    auto first = decode(bytes);
    if (!first) return true;
    auto second = decode(encode(*first.value));
    return second && *second.value == *first.value;
}

// False when a reader broke its promise.
inline bool readAllDocuments(std::string_view bytes) {
    using namespace record_json;
    // The salvage of a damaged workspaces document only has to survive whatever it is given.
    salvageWorkspaceInfos(bytes, {"w1", "w2"});
    return roundTrips(bytes, decodePadInfos, encodePadInfos) &&
           roundTrips(bytes, decodeWorkspaceInfos, encodeWorkspaceInfos) &&
           roundTrips(bytes, decodeGlobalPrefs, encodeGlobalPrefs) &&
           roundTrips(bytes, decodeIndexPagePrefs, encodeIndexPagePrefs);
}

} // namespace tav::fuzz
