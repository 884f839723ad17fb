// Download destinations without a display: the proposed-name table, then the decision with a recording
// host and a save panel the test answers by hand.
#include "web/downloads/DownloadManager.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace tav;

namespace {

// Cleans suggested download names and settles where a download goes, with one save panel at a
// time. The name cases are plain calls, text in and text out. The decision cases go through
// start(): the manager logs its calls on the fake host and hands the fake panel an answer
// callback, which the test calls later by hand. That call ends the decision, and the result lands
// in decided. A test must therefore call pending after a start that opened the panel, since before
// that it holds no callback.
struct NameCase {
    const char* name;
    std::string input;
    std::string proposed;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its name; otherwise
// the struct would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Takes a string because é is two bytes in UTF-8, while std::string(count, char) can repeat a
// single byte at most.
std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

class ProposedFileName : public testing::TestWithParam<NameCase> {};

TEST_P(ProposedFileName, Name) { EXPECT_EQ(DownloadManager::proposedFileName(GetParam().input), GetParam().proposed); }

// Lengths are counted in bytes, up to 255. A kept ".pdf" or ".txt" leaves 251 for the stem: "y"
// takes 1 and 125 é take 250, so the 126th é no longer fits. After 254 x one byte is left, too
// little for an é, so the result ends there. Decoding comes before the path is cut:
// "%2F..%2Fevil2%20a.txt" becomes "/../evil2 a.txt", then "evil2 a.txt". Controls are replaced per
// character, not per byte: U+0085 is two bytes but gives one underscore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedFileName,
    testing::Values(
        NameCase{"EscapedSpaceDecoded", "a%20b.txt", "a b.txt"},
        NameCase{"PercentWithoutEscapeKept", "100%.txt", "100%.txt"},
        NameCase{"Utf8ReadAsLatin1Repaired", "r\u00c3\u00a9sum\u00c3\u00a9.pdf", "r\u00e9sum\u00e9.pdf"},
        NameCase{"CorrectLatin1LetterKept", "caf\u00e9.pdf", "caf\u00e9.pdf"},
        NameCase{"BeyondLatin1Kept", "\u03a9.txt", "\u03a9.txt"},
        NameCase{"EscapeOfInvalidUtf8Kept", "%FF.txt", "%FF.txt"},
        NameCase{"DecodedPathCutToLastComponent", "%2F..%2Fevil2%20a.txt", "evil2 a.txt"},
        NameCase{"PlainPathCutToLastComponent", "/../evil2 a.txt", "evil2 a.txt"},
        NameCase{"LeadingDotsRemoved", "..hidden", "hidden"}, NameCase{"DotDotBecomesDownload", "..", "download"},
        NameCase{"TrailingSlashBecomesDownload", "dir%2F", "download"},
        NameCase{"EmptyBecomesDownload", "", "download"}, NameCase{"SlashInsideKeepsLastComponent", "a/b.txt", "b.txt"},
        NameCase{"DotDotAfterPathBecomesDownload", "x%2F..", "download"},
        NameCase{"DotFileLosesItsDot", ".bashrc", "bashrc"},
        NameCase{"EscapedNewlineReplaced", "report%0A.txt", "report_.txt"},
        NameCase{"TabAndEscapeReplaced", "a\tb\x1b[31m.txt", "a_b_[31m.txt"},
        NameCase{"DeleteAndC1ControlsReplaced", "a\x7f\u0085b.txt", "a__b.txt"},
        NameCase{"ControlBeforeDotKeepsItVisible", "%01.profile", "_.profile"},
        NameCase{"InvalidUtf8MadeValid", "a\xff.txt", "a\ufffd.txt"},
        NameCase{"LongNameCutKeepingExtension", std::string(300, 'x') + ".pdf", std::string(251, 'x') + ".pdf"},
        NameCase{"LongNameCutBetweenCharacters", std::string(254, 'x') + "\u00e9\u00e9", std::string(254, 'x')},
        NameCase{"LongStemCutBetweenCharactersBeforeExtension", "y" + repeated("\u00e9", 130) + ".txt",
                 "y" + repeated("\u00e9", 125) + ".txt"},
        NameCase{"LongExtensionIsCutLikeAnyText", "a." + std::string(300, 'z'), "a." + std::string(253, 'z')},
        NameCase{"NameOf255BytesKept", std::string(255, 'n'), std::string(255, 'n')}));

// An empty optional means that no repair is possible, which differs from getting the same text
// back. ASCII has the same bytes in Latin-1 and UTF-8, so it returns unchanged. The é of
// "café.pdf" is the single Latin-1 byte E9, and the dot after it cannot continue a UTF-8 sequence;
// Ω has no Latin-1 byte at all.
TEST(RepairFileName, AnswersNothingWhereNoRepairApplies) {
    EXPECT_EQ(DownloadManager::repairFileName("plain.txt"), "plain.txt");
    EXPECT_EQ(DownloadManager::repairFileName(""), "");
    EXPECT_EQ(DownloadManager::repairFileName("caf\u00e9.pdf"), std::nullopt);
    EXPECT_EQ(DownloadManager::repairFileName("\u03a9.txt"), std::nullopt);
    // Decomposed input is composed first: e + combining acute is the one Latin-1 letter, which alone is
    // not UTF-8.
    EXPECT_EQ(DownloadManager::repairFileName("cafe\u0301.pdf"), std::nullopt);
}

// One object stands in for both interfaces, so their calls share one list and their order can be
// checked. A negative pause is logged without a number; other lengths get the six decimals of
// std::to_string, hence "0.500000".
class RecordingHost : public WebPromptHost, public OutsideClickPause {
  public:
    std::vector<std::string> calls;
    void showWorkspaceOfPad(const std::string& padID) override { calls.push_back("show " + padID); }
    void pause(double seconds) override { calls.push_back(seconds < 0 ? "pause" : "pause " + std::to_string(seconds)); }
    void resume(double seconds) override { calls.push_back("resume " + std::to_string(seconds)); }
    void restart() override { calls.push_back("restart"); }
    Glib::RefPtr<Gdk::Pixbuf> workspaceIcon(const std::string&) override { return {}; }
};

// run() returns without answering, so the panel counts as open until the test calls pending. A
// second run() would overwrite the first answer.
class HeldPanel : public SavePanel {
  public:
    std::vector<std::string> proposed;
    Answer pending;
    void run(const std::string& proposedName, GtkWindow*, Answer answer) override {
        proposed.push_back(proposedName);
        pending = std::move(answer);
    }
};

// host and panel are declared before manager because members are built in declaration order and
// manager's constructor takes them.
class DownloadDecision : public testing::Test {
  protected:
    RecordingHost host;
    HeldPanel panel;
    DownloadManager manager{host, host, panel};
    // The vector counts the answers and the optional tells their kind: an empty vector is an open
    // decision, an entry without a value is a cancelled download.
    std::vector<std::optional<std::string>> decided;

    void start(const std::optional<std::string>& padID, const std::string& suggested) {
        manager.decideDestination(padID, suggested, nullptr,
                                  [this](std::optional<std::string> path) { decided.push_back(path); });
    }
};

TEST_F(DownloadDecision, ChosenPathIsTheDestinationAndTheMonitorResumesLater) {
    start("p1", "a%20b.txt");
    ASSERT_EQ(panel.proposed, std::vector<std::string>{"a b.txt"});
    EXPECT_TRUE(manager.savePanelShown());
    EXPECT_TRUE(decided.empty()) << "nothing is decided while the panel is open";

    // The answer runs the whole decision before it returns, so the checks below need no main loop.
    panel.pending("/home/u/a b.txt");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], "/home/u/a b.txt");
    EXPECT_FALSE(manager.savePanelShown());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show p1", "pause", "resume 0.500000"}));
}

TEST_F(DownloadDecision, ClosedPanelCancels) {
    start("p1", "x.txt");
    panel.pending(std::nullopt);
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], std::nullopt);
    EXPECT_FALSE(manager.savePanelShown());
}

TEST_F(DownloadDecision, SecondDownloadWhilePanelIsOpenIsCancelledAtOnce) {
    start("p1", "first.txt");
    start("p2", "second.txt");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], std::nullopt);
    EXPECT_EQ(panel.proposed.size(), 1u);
    // Its workspace still came forward and the monitor stays held until the open panel closes.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show p1", "pause", "show p2", "pause"}));

    // pending still belongs to the first download, since the second was turned away before it
    // reached the panel. decided now holds an empty entry, then this path.
    panel.pending("/tmp/first.txt");
    EXPECT_EQ(decided.back(), "/tmp/first.txt");
    start("p2", "third.txt");
    EXPECT_EQ(panel.proposed.back(), "third.txt") << "a panel opens again once the first closed";
}

// Without a pad nothing is shown or paused, so there is no resume to wait for either.
TEST_F(DownloadDecision, DownloadWithoutPadIsCancelledWithoutPanel) {
    start(std::nullopt, "x.txt");
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0], std::nullopt);
    EXPECT_TRUE(panel.proposed.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DownloadDecision, LinkAttributeNameIsProposedOnceForItsPad) {
    manager.downloadAttrMap["p1"] = "..%2Freport%20final.pdf";
    start("p1", "engine-name.bin");
    // The panel has to be closed here, or the next start would be cancelled without proposing a
    // name. The stored name was used up by the first start, so the second proposes the engine's.
    panel.pending(std::nullopt);
    start("p1", "engine-name.bin");
    EXPECT_EQ(panel.proposed, (std::vector<std::string>{"report final.pdf", "engine-name.bin"}));
}

} // namespace
