// The text lookup: its two steps over tables given as maps, the same over catalogues compiled with msgfmt while
// the test runs, and the program's own lookup bound to the catalogues of its resources.
#include "platform/Localizer.hpp"
#include "platform/Localization.hpp"
#include "platform/Resources.hpp"
#include "support/Catalogue.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

using namespace tav;
using namespace tav::test;

namespace {

// Answers as gettext does: an unknown key comes back itself, which is the only sign of a miss that
// the Localizer gets. The lambda keeps its own copy of the map because it outlives this call.
Localizer::Lookup table(std::map<std::string, std::string> entries) {
    return [entries](const std::string& key) {
        auto it = entries.find(key);
        return it == entries.end() ? key : it->second;
    };
}

struct TextCase {
    const char* name;
    const char* key;
    const char* text;
};

class LocalizedString : public testing::TestWithParam<TextCase> {};

TEST_P(LocalizedString, FirstTableThenLocalizable) {
    // "Reload" is in both tables, and "wrong table" would show that the second was asked first.
    // "Same" translates to itself in the first table, which looks like a miss, so the second gives
    // "Gleich".
    const Localizer localizer(table({{"Reload", "Neu laden"}, {"Same", "Same"}}),
                              table({{"Same", "Gleich"}, {"Settings", "Einstellungen"}, {"Reload", "wrong table"}}));
    EXPECT_EQ(localizer.localizedString(GetParam().key), GetParam().text);
}

// The unknown and the empty key miss in both tables and come back as they were.
INSTANTIATE_TEST_SUITE_P(Localizer, LocalizedString,
                         testing::Values(TextCase{"FoundInTheMainTable", "Reload", "Neu laden"},
                                         TextCase{"OnlyInLocalizable", "Settings", "Einstellungen"},
                                         TextCase{"TranslationEqualToItsKeyFallsThrough", "Same", "Gleich"},
                                         TextCase{"UnknownKeyComesBackUnchanged", "Quit Tavloren", "Quit Tavloren"},
                                         TextCase{"EmptyKey", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Localizer, UntranslatedKeyThroughGettextIsTheKey) {
    EXPECT_EQ(localized("No translation for this text exists"), "No translation for this text exists");
}

// The messages of one language, as a desktop session asks for them; the process's own come back afterwards.
class MessagesLanguage {
  public:
    // Saves the old state before changing it. Both values are copied into strings, since the
    // pointers from getenv and setlocale may no longer hold once the environment or the locale
    // changes.
    explicit MessagesLanguage(const char* language) {
        if (const char* old = std::getenv("LANGUAGE")) language_ = old;
        locale_ = std::setlocale(LC_MESSAGES, nullptr);
        setenv("LANGUAGE", language, 1);
        // gettext reads LANGUAGE only under a locale other than "C".
        set_ = std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
    }
    // Sets LANGUAGE back only if there was one; otherwise it is removed, since an empty variable
    // is not the same as none.
    ~MessagesLanguage() {
        if (language_)
            setenv("LANGUAGE", language_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, locale_.c_str());
    }
    // A copy would restore the old language a second time, perhaps while another object still
    // needs its own.
    MessagesLanguage(const MessagesLanguage&) = delete;
    MessagesLanguage& operator=(const MessagesLanguage&) = delete;
    // False when the system has no C.UTF-8 locale; gettext would then ignore LANGUAGE, so tests
    // must check this first.
    bool set() const { return set_; }

  private:
    // Empty when the variable was not set at all.
    std::optional<std::string> language_;
    std::string locale_;
    bool set_ = false;
};

class CatalogueTexts : public testing::TestWithParam<TextCase> {
  protected:
    // Runs once for the whole suite, so the catalogues are compiled once and not for every row.
    // The result is kept in a flag that each test asserts. If the first catalogue fails, the
    // second is not tried.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        // "Save" and "Cancel" translate to themselves here. The common catalogue has another text
        // for "Save" and none for "Cancel", which gives one row for each outcome of the second
        // step.
        compiled_ =
            compileCatalogue(folder_->path(), "xx", "test-program",
                             {{"Close", "Schließen"}, {"Allow", "Erlauben"}, {"Save", "Save"}, {"Cancel", "Cancel"}}) &&
            compileCatalogue(folder_->path(), "xx", "test-common",
                             {{"Allow", "Zulassen"}, {"Block", "Blockieren"}, {"Save", "Sichern"}});
    }
    // Lets the folder go when the suite ends, not when static objects are destroyed at exit.
    static void TearDownTestSuite() { folder_.reset(); }

    static inline std::unique_ptr<TempDir> folder_;
    static inline bool compiled_ = false;
};

TEST_P(CatalogueTexts, TheProgramsCatalogueThenTheCommonOne) {
    ASSERT_TRUE(compiled_);
    // Must be a named object that lives through the lookup: a temporary would put the old language
    // back at once. No real language has the code xx, so only the test's own catalogues can
    // answer.
    const MessagesLanguage language("xx");
    ASSERT_TRUE(language.set());
    const Localizer localizer(gettextTable(folder_->path(), "test-program"),
                              gettextTable(folder_->path(), "test-common"));
    EXPECT_EQ(localizer.localizedString(GetParam().key), GetParam().text);
}

// The empty key needs care because gettext answers it with the catalogue's header, the block of
// lines such as the content type. It must come back empty instead.
INSTANTIATE_TEST_SUITE_P(Localizer, CatalogueTexts,
                         testing::Values(TextCase{"TranslatedInTheProgramsCatalogue", "Close", "Schließen"},
                                         TextCase{"TheProgramsCatalogueComesFirst", "Allow", "Erlauben"},
                                         TextCase{"OnlyInTheCommonCatalogue", "Block", "Blockieren"},
                                         TextCase{"ATranslationEqualToItsKeyFallsToTheCommonCatalogue", "Save",
                                                  "Sichern"},
                                         TextCase{"EqualToItsKeyAndUnknownToTheCommonCatalogue", "Cancel", "Cancel"},
                                         TextCase{"AKeyNoCatalogueKnowsComesBackUnchanged", "Quit", "Quit"},
                                         TextCase{"TheEmptyKeyIsNotTheCataloguesHeader", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Localizer, TheProgramsTextsAreLookedUpInTheCataloguesOfItsResources) {
    EXPECT_EQ(localized("Quit"), "Quit");
    const std::string folder = resources::path("locale");
    // With a null folder bindtextdomain changes nothing and returns the folder bound now, so these
    // checks read the binding that the program itself has made, one for each of its two domains.
    EXPECT_STREQ(bindtextdomain(kTextDomain, nullptr), folder.c_str());
    EXPECT_STREQ(bindtextdomain(kCommonTextDomain, nullptr), folder.c_str());
}

} // namespace
