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

// What a reader keeps of any bytes, once written, reads whole: the document that takes a damaged one's place is
// sound.
template <class Read, class Encode, class Decode>
bool keepsASoundDocument(std::string_view bytes, Read read, Encode encode, Decode decode) {
    auto kept = read(bytes);
    auto again = decode(encode(kept.value));
    return again && *again.value == kept.value;
}

// False when a reader broke its promise.
inline bool readAllDocuments(std::string_view bytes) {
    using namespace record_json;
    const auto readWorkspaces = [](std::string_view b) { return readWorkspaceInfos(b, {"w1", "w2"}); };
    return roundTrips(bytes, decodePadInfos, encodePadInfos) &&
           roundTrips(bytes, decodeWorkspaceInfos, encodeWorkspaceInfos) &&
           roundTrips(bytes, decodeGlobalPrefs, encodeGlobalPrefs) &&
           roundTrips(bytes, decodeIndexPagePrefs, encodeIndexPagePrefs) &&
           keepsASoundDocument(bytes, readPadInfos, encodePadInfos, decodePadInfos) &&
           keepsASoundDocument(bytes, readWorkspaces, encodeWorkspaceInfos, decodeWorkspaceInfos) &&
           keepsASoundDocument(bytes, readGlobalPrefs, encodeGlobalPrefs, decodeGlobalPrefs) &&
           keepsASoundDocument(bytes, readIndexPagePrefs, encodeIndexPagePrefs, decodeIndexPagePrefs);
}

} // namespace tav::fuzz
