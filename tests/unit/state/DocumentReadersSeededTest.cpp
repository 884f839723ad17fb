// A short, seeded mutation run over fixture documents through the fuzz target's entry point, so every
// build exercises the readers with broken input; the full fuzzer is built with TAV_FUZZ.
#include "../../fuzz/DocumentReaders.hpp"

#include "state/RecordJson.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace tav;

namespace {

std::vector<std::string> seeds() {
    PadInfo pad;
    pad.padID = "p";
    pad.padTitle = "Ünïcode";
    WorkspaceInfos w;
    w.workspaceGroups.push_back({.domainID = "d", .workspaces = {"a", "b"}});
    w.workspaceGroups.push_back({.workspaceID = "w"});
    w.workspacePrefs["w"] = WorkspacePrefs{.id = "w", .shortcutCombo = {1, 256}, .userAgent = "Edge"};
    IndexPagePrefs index;
    index.favRecipes.push_back({"d", "t", "i", "u"});
    return {record_json::encodePadInfos(PadInfoMap{{"p", pad}, {"q", pad}}),
            record_json::encodeWorkspaceInfos(w),
            record_json::encodeGlobalPrefs(GlobalPrefs{}),
            record_json::encodeIndexPagePrefs(index),
            R"(["a"])",
            R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]])"};
}

std::string mutate(std::string s, std::mt19937& rng) {
    const char tokens[] = "{}[]\",:0123456789.eE-+ntfu\\\x00\xff\x80";
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 4) {
        case 0:
            if (!s.empty()) s.erase(at, 1 + rng() % 8);
            break;
        case 1:
            s.insert(at, 1, tokens[rng() % (sizeof tokens - 1)]);
            break;
        case 2:
            if (!s.empty()) s[at] = static_cast<char>(rng());
            break;
        case 3:
            if (!s.empty()) s.insert(at, s.substr(rng() % s.size(), rng() % 16));
            break;
        }
    }
    return s;
}

TEST(DocumentReadersSeeded, MutatedDocumentsNeverBreakAReader) {
    std::mt19937 rng(20261214);
    const auto corpus = seeds();
    for (const auto& seed : corpus)
        ASSERT_TRUE(fuzz::readAllDocuments(seed)) << seed;
    // A fixed number of mutations, not a time slice: the same inputs on every machine, under the sanitizers too.
    for (int run = 0; run < 2000; ++run) {
        const std::string input = mutate(corpus[rng() % corpus.size()], rng);
        ASSERT_TRUE(fuzz::readAllDocuments(input)) << input;
    }
}

} // namespace
