// Which help-text file is read, from locale names and a temporary resource folder.
#include "ui/panels/InfoTextResource.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

struct CodeCase {
    const char* name;
    // The locale names in order of preference; the first that yields a usable code wins.
    std::vector<std::string> locales;
    std::optional<std::string> code;
};

class LanguageCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(LanguageCodeTest, TakesThePlainIsoCode) {
    EXPECT_EQ(InfoTextResource::languageCode(GetParam().locales), GetParam().code);
}

// The code is what stands before the region, charset or modifier: "de_DE.UTF-8" gives "de" and
// "sr@latin" gives "sr". It becomes part of a file name, so a name with other characters in that
// place is passed over: "e/_x" would leave "e/", and the search goes on to "fr_FR". C and POSIX
// name no language and give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageCodeTest,
    testing::Values(CodeCase{"GermanWithRegionAndCharset", {"de_DE.UTF-8", "de_DE", "de", "C"}, "de"},
                    CodeCase{"ThreeLetters", {"fil_PH", "C"}, "fil"}, CodeCase{"Modifier", {"sr@latin", "C"}, "sr"},
                    CodeCase{"CGivesNone", {"C"}, std::nullopt}, CodeCase{"PosixGivesNone", {"POSIX"}, std::nullopt},
                    CodeCase{"APathIsNoCode", {"../../etc/x", "C"}, std::nullopt},
                    CodeCase{"OddNamesAreSkippedForTheNextGoodOne", {"e/_x", "fr_FR", "C"}, "fr"}),
    [](const testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

TEST(InfoTextResource, PrefersTheLanguagesFileThenThePlainOne) {
    test::TempDir dir;
    test::writeFile(dir.file("Shortcuts.rtf"), "{\\rtf1 en}");
    test::writeFile(dir.file("Shortcuts_de.rtf"), "{\\rtf1 de}");
    EXPECT_EQ(InfoTextResource::find(dir.path(), "Shortcuts", "de"), dir.file("Shortcuts_de.rtf"));
    // There is no "Shortcuts_fr.rtf" in the folder, so the plain file is used, just as when no
    // language is known.
    EXPECT_EQ(InfoTextResource::find(dir.path(), "Shortcuts", "fr"), dir.file("Shortcuts.rtf"));
    EXPECT_EQ(InfoTextResource::find(dir.path(), "Shortcuts", std::nullopt), dir.file("Shortcuts.rtf"));
    // With neither "Missing_de.rtf" nor "Missing.rtf" present, the result is empty and not a path
    // to a file that does not exist.
    EXPECT_EQ(InfoTextResource::find(dir.path(), "Missing", "de"), std::nullopt);
}

} // namespace
