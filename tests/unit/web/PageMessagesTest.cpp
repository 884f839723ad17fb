// Page messages read at the web edge: a table of bodies per handler name against the typed call each makes.
#include "web/pad/PageMessages.hpp"

#include "platform/TextBound.hpp"

#include "support/FakePageMessages.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

// Drives page messages through two entry points: dispatchPageMessage, which turns a handler name
// and a parsed body into a typed call or a note, and readPageMessageEnvelope, which unwraps the
// bridge's text into origin, body and view token. Each dispatch case sends one message and
// compares two records, the strings in FakePageMessages and the notes collected here. Page and
// worker notes land in the same list, so a note arriving by either route breaks a case that
// expects none. The envelope tests cover shape, nesting depth and size, and the log lines left by
// reports that carry no body.
class NoteIntake : public WebNotificationHost {
  public:
    std::vector<NotificationInfo> received;

    void receiveWebNotification(const NotificationInfo& note) override { received.push_back(note); }
    void receiveWorkerNotification(const NotificationInfo& note, WorkerNoteReply) override { received.push_back(note); }
};

// The same message can be obeyed or ignored depending on who sent it, so each case names its
// sender. The last value stands for a pad whose record could not be supplied, which leaves the
// sender's pad empty.
enum class From { indexPad, webPad, padWithoutRecord };

struct MessageCase {
    const char* name;
    std::string message;
    std::string body;
    From from;
    // Expected entries in the fake's own format, the call's name and then its arguments joined by
    // bars, as in "updateFavorite a|T|u|i". An empty list means the message must be ignored, not
    // merely that calls go unchecked.
    std::vector<std::string> calls;
    // Unset means no note may arrive. Zero is a real expected id, so the test asks whether the
    // optional holds a value and not whether the number is nonzero.
    std::optional<std::uint64_t> noteID;
};

class PageMessageReading : public testing::TestWithParam<MessageCase> {};

TEST_P(PageMessageReading, MakesExactlyTheExpectedCall) {
    const auto& c = GetParam();
    FakePageMessages pages;
    NoteIntake notes;
    PageMessageSender from;
    from.isIndexPad = c.from == From::indexPad;
    // The index pad gets a record too. NoteFromTheIndexPad therefore differs from an accepted note
    // by the isIndexPad flag, and its refusal can't be put down to a missing record.
    if (c.from != From::padWithoutRecord) from.pad = WebPadInfo{"mail.example", "ws", true, "Mail"};
    // An arbitrary value that must come back as the note's hash, which shows that the note is tied
    // to the view that sent it.
    from.viewHash = 9;

    // With exceptions turned off, a broken body such as "{" becomes a discarded JSON value instead
    // of throwing. The dispatcher must cope with that value: openWorkspace ignores it, while
    // openLocalFile still runs because it doesn't need a body.
    dispatchPageMessage(c.message, nlohmann::json::parse(c.body, nullptr, false), from, pages, notes);

    // Compared before the early return below, so a case that expects a note also proves that no
    // pad call was made alongside it.
    EXPECT_EQ(pages.calls, c.calls);
    if (!c.noteID) {
        EXPECT_TRUE(notes.received.empty());
        return;
    }
    // Stops the test here when the count is wrong, since the lines below index the first element.
    ASSERT_EQ(notes.received.size(), 1u);
    EXPECT_EQ(notes.received[0].id, *c.noteID);
    // The workspace comes from the sender's record and not from the body; no body in the table
    // names one.
    EXPECT_EQ(notes.received[0].workspaceID, "ws");
    EXPECT_EQ(notes.received[0].hash, 9);
    EXPECT_TRUE(notes.received[0].shim);
}

using Calls = std::vector<std::string>;
const auto none = std::nullopt;

// A text of `length` bytes in a message body.
std::string ofLength(std::size_t length) { return std::string(length, 'u'); }
// Taken from the program's own constant, so the boundary cases follow the limit if it changes.
const std::size_t kBound = text_bound::kMaxBytes;

// A missing or non-text url stops openWorkspace and addRecipe, yet an empty one is passed on.
// updateRecipe is looser: a title of true or an absent url becomes empty text, giving
// "updateFavorite a|||i", and only the domain is required. A text one byte over the bound drops
// the whole message, even for the optional icon. Note ids must be text: "42" is read and the
// number 42 is not, "-0" reads as 0, "-5" is refused, and 18446744073709551616 is one more than 64
// unsigned bits can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageMessageReading,
    testing::Values(
        MessageCase{"OpenWorkspace", "openWorkspace", R"({"domainID":"a.example","url":"https://a/"})", From::indexPad,
                    Calls{"openWorkspace a.example|https://a/"}, none},
        MessageCase{"OpenWorkspaceWithoutURL", "openWorkspace", R"({"domainID":"a"})", From::indexPad, Calls{}, none},
        MessageCase{"OpenWorkspaceNumberURL", "openWorkspace", R"({"domainID":"a","url":7})", From::indexPad, Calls{},
                    none},
        MessageCase{"OpenWorkspaceEmptyURL", "openWorkspace", R"({"domainID":"a","url":""})", From::indexPad,
                    Calls{"openWorkspace a|"}, none},
        MessageCase{"OpenWorkspaceFromAWebPad", "openWorkspace", R"({"domainID":"a","url":"u"})", From::webPad, Calls{},
                    none},
        MessageCase{"OpenWorkspaceEmptyDomain", "openWorkspace", R"({"domainID":"","url":"u"})", From::indexPad,
                    Calls{}, none},
        MessageCase{"OpenWorkspaceMissingDomain", "openWorkspace", R"({"url":"u"})", From::indexPad, Calls{}, none},
        MessageCase{"OpenWorkspaceNumberDomain", "openWorkspace", R"({"domainID":5,"url":"u"})", From::indexPad,
                    Calls{}, none},
        MessageCase{"OpenWorkspaceNotAnObject", "openWorkspace", R"(["a","u"])", From::indexPad, Calls{}, none},
        MessageCase{"OpenWorkspaceBrokenJSON", "openWorkspace", "{", From::indexPad, Calls{}, none},
        MessageCase{"AddRecipe", "addRecipe", R"({"domainID":"a","url":"https://a/"})", From::indexPad,
                    Calls{"addFavorite a|https://a/"}, none},
        MessageCase{"AddRecipeNonStringURL", "addRecipe", R"({"domainID":"a","url":{"href":"x"}})", From::indexPad,
                    Calls{}, none},
        MessageCase{"AddRecipeEmptyURL", "addRecipe", R"({"domainID":"a","url":""})", From::indexPad,
                    Calls{"addFavorite a|"}, none},
        MessageCase{"AddRecipeFromAWebPad", "addRecipe", R"({"domainID":"a","url":"u"})", From::webPad, Calls{}, none},
        MessageCase{"RemoveRecipe", "removeRecipe", R"({"domainID":"a"})", From::indexPad, Calls{"removeFavorite a"},
                    none},
        MessageCase{"RemoveRecipeNullDomain", "removeRecipe", R"({"domainID":null})", From::indexPad, Calls{}, none},
        MessageCase{"RemoveRecipeNotAnObject", "removeRecipe", R"("a")", From::indexPad, Calls{}, none},
        MessageCase{"UpdateRecipe", "updateRecipe", R"({"domainID":"a","title":"T","url":"u","icon":"i"})",
                    From::indexPad, Calls{"updateFavorite a|T|u|i"}, none},
        MessageCase{"UpdateRecipeBooleanTitle", "updateRecipe", R"({"domainID":"a","title":true,"icon":"i"})",
                    From::indexPad, Calls{"updateFavorite a|||i"}, none},
        MessageCase{"UpdateRecipeDomainOnly", "updateRecipe", R"({"domainID":"a"})", From::indexPad,
                    Calls{"updateFavorite a|||"}, none},
        MessageCase{"UpdateRecipeWithoutDomain", "updateRecipe", R"({"title":"T"})", From::indexPad, Calls{}, none},
        MessageCase{"OpenLocalFile", "openLocalFile", "{}", From::indexPad, Calls{"openLocalFile"}, none},
        MessageCase{"ToggleSearchEngineMenu", "toggleSearchEngineMenu", "{}", From::indexPad,
                    Calls{"toggleSearchEngineMenu"}, none},
        MessageCase{"OpenLocalFileBodyUnread", "openLocalFile", "not json", From::indexPad, Calls{"openLocalFile"},
                    none},
        MessageCase{"OpenLocalFileFromAWebPad", "openLocalFile", "{}", From::webPad, Calls{}, none},
        MessageCase{"PopAddCustomRecipe", "popAddCustomRecipe", "null", From::indexPad, Calls{"popAddCustomRecipe"},
                    none},
        MessageCase{"Quit", "quit", "{}", From::indexPad, Calls{"quit"}, none},
        MessageCase{"QuitFromAWebPad", "quit", "{}", From::webPad, Calls{}, none},
        MessageCase{"ShowPreferencesMenu", "showPreferencesMenu", "{}", From::indexPad, Calls{"showPreferencesMenu"},
                    none},
        MessageCase{"PopupEditRecipeMenu", "popupEditRecipeMenu", R"({"domainID":"a"})", From::indexPad,
                    Calls{"popupEditRecipeMenu a"}, none},
        MessageCase{"PopupEditRecipeMenuWithoutDomain", "popupEditRecipeMenu", "{}", From::indexPad, Calls{}, none},
        MessageCase{"NamesAreCaseSensitive", "OpenLocalFile", "{}", From::indexPad, Calls{}, none},
        MessageCase{"UnknownName", "closeEverything", R"({"domainID":"a"})", From::indexPad, Calls{}, none},
        MessageCase{"NoteTextID", "pushNotification", R"({"id":"42","title":"T"})", From::webPad, Calls{}, 42},
        MessageCase{"NoteNumberID", "pushNotification", R"({"id":42})", From::webPad, Calls{}, none},
        MessageCase{"NoteMinusZeroID", "pushNotification", R"({"id":"-0"})", From::webPad, Calls{}, 0},
        MessageCase{"NoteNegativeID", "pushNotification", R"({"id":"-5"})", From::webPad, Calls{}, none},
        MessageCase{"NoteIDAboveRange", "pushNotification", R"({"id":"18446744073709551616"})", From::webPad, Calls{},
                    none},
        MessageCase{"NoteMissingID", "pushNotification", R"({"title":"T"})", From::webPad, Calls{}, none},
        MessageCase{"NoteFromTheIndexPad", "pushNotification", R"({"id":"42"})", From::indexPad, Calls{}, none},
        MessageCase{"NoteFromAPadWithoutRecord", "pushNotification", R"({"id":"42"})", From::padWithoutRecord, Calls{},
                    none},
        MessageCase{"OpenWorkspaceURLAtTheBound", "openWorkspace",
                    R"({"domainID":"a","url":")" + ofLength(kBound) + "\"}", From::indexPad,
                    Calls{"openWorkspace a|" + ofLength(kBound)}, none},
        MessageCase{"OpenWorkspaceURLOverTheBound", "openWorkspace",
                    R"({"domainID":"a","url":")" + ofLength(kBound + 1) + "\"}", From::indexPad, Calls{}, none},
        MessageCase{"UpdateRecipeIconOverTheBound", "updateRecipe",
                    R"({"domainID":"a","icon":")" + ofLength(kBound + 1) + "\"}", From::indexPad, Calls{}, none},
        MessageCase{"NoteIconOverTheBound", "pushNotification",
                    R"({"id":"42","iconurl":")" + ofLength(kBound + 1) + "\"}", From::webPad, Calls{}, none}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

} // namespace

namespace {

struct EnvelopeCase {
    const char* name;
    const char* json;
    // Whether an envelope should come back at all; its contents are checked in the separate tests
    // further down.
    bool read;
};

class PageMessageEnvelopeReading : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(PageMessageEnvelopeReading, OnlyTheBridgesShapeIsRead) {
    const auto envelope = readPageMessageEnvelope(GetParam().json);
    EXPECT_EQ(envelope.has_value(), GetParam().read);
}

// A body of null counts as present, while a missing body key refuses the message. The reader must
// therefore tell an absent key from a null value. The origin has to be there and be text.
INSTANTIATE_TEST_SUITE_P(
    Bridge, PageMessageEnvelopeReading,
    testing::Values(EnvelopeCase{"OriginAndBody", R"({"origin":"https://a.example","body":{"id":"1"}})", true},
                    EnvelopeCase{"NullBody", R"({"origin":"https://a.example","body":null})", true},
                    EnvelopeCase{"NoOrigin", R"({"body":{"id":"1"}})", false},
                    EnvelopeCase{"OriginNotText", R"({"origin":7,"body":{}})", false},
                    EnvelopeCase{"NoBody", R"({"origin":"https://a.example"})", false},
                    EnvelopeCase{"BareMessageAsPagesPostedItBefore", R"({"id":"1","title":"t"})", false},
                    EnvelopeCase{"NotJson", "{", false}),
    [](const testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

TEST(PageMessageEnvelope, KeepsTheOriginAndTheBody) {
    const auto envelope = readPageMessageEnvelope(R"({"origin":"https://a.example","body":{"id":"1"}})");
    // The envelope is an optional, so the test must stop here if it is empty; the lines below
    // dereference it.
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->origin, "https://a.example");
    EXPECT_EQ(envelope->body.dump(), R"({"id":"1"})");
    EXPECT_EQ(envelope->view, "") << "no view token came";
}

// The token tells which view's document posted; anything but text names none.
TEST(PageMessageEnvelope, KeepsTheViewTokenOnlyAsText) {
    const auto told = readPageMessageEnvelope(R"({"origin":"https://a.example","body":null,"view":"v-1"})");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->view, "v-1");
    // A token of the wrong type is dropped without refusing the message, unlike an origin of the
    // wrong type. The view then reads the same as when no token came.
    const auto number = readPageMessageEnvelope(R"({"origin":"https://a.example","body":null,"view":1})");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->view, "");
}

} // namespace

namespace {

// Opens and closes the given number of arrays, so a depth of 3 gives "[[[]]]". The result is valid
// JSON, which leaves depth as the reason for a refusal.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The wrapping object adds a level of its own, so a body nested n deep makes a message n + 1 deep.
// The body is pasted in as raw text and must already be JSON.
std::string envelopeWithBody(const std::string& body) {
    return R"({"origin":"https://a.example","body":)" + body + "}";
}

// Refused before parsing, so a hostile page's message never reaches the recursive JSON writer.
TEST(PageMessageEnvelope, AMessageTwentyThousandLevelsDeepIsRefused) {
    EXPECT_FALSE(readPageMessageEnvelope(envelopeWithBody(nested(20000))));
    // With the envelope's own level this is one past the limit. The next line's body is one level
    // shallower and lands exactly on it, so the limit itself is still accepted.
    EXPECT_FALSE(readPageMessageEnvelope(envelopeWithBody(nested(kMaxPageMessageDepth))));
    EXPECT_TRUE(readPageMessageEnvelope(envelopeWithBody(nested(kMaxPageMessageDepth - 1))));
}

TEST(PageMessageEnvelope, BracketsInsideTextsDoNotCountAsDepth) {
    // The text holds 1000 square brackets, an escaped quote, then 1000 braces. The escaped quote
    // is the trap: a depth scan that took it for the end of the text would count the braces after
    // it as nesting.
    const std::string text = "\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"";
    EXPECT_TRUE(readPageMessageEnvelope(envelopeWithBody(R"({"title":)" + text + "}")));
}

TEST(PageMessageEnvelope, AMessageOverTheSizeBoundIsRefusedUnread) {
    // The filler alone uses up the whole size limit, so the quotes and the envelope around it push
    // the message over. It is otherwise well formed and shallow, leaving size as the reason for
    // the refusal.
    const std::string big = "\"" + std::string(kMaxPageMessageBytes, 'x') + "\"";
    EXPECT_FALSE(readPageMessageEnvelope(envelopeWithBody(R"({"id":"1","title":)" + big + "}")));
}

TEST(PageMessageEnvelope, TheBridgesWordOfARefusedMessageIsLoggedAndGoesNoFurther) {
    // The capture has to exist before the call, because the log line is written while the envelope
    // is being read.
    LogCapture log;
    // This report has an origin but a count in place of a body, so the caller gets no envelope and
    // the log is the only trace.
    EXPECT_FALSE(readPageMessageEnvelope(R"({"origin":"https://a.example","refused":10485760})"));
    EXPECT_TRUE(log.contains("Refused a page message of 10485760 characters"));
}

TEST(PageMessageEnvelope, TheBridgesCountOfMessagesDroppedInThePageIsLoggedAndGoesNoFurther) {
    LogCapture log;
    // The same path as a refused message but under another key, and the number here counts
    // messages instead of characters.
    EXPECT_FALSE(readPageMessageEnvelope(R"({"origin":"https://a.example","dropped":480})"));
    EXPECT_TRUE(log.contains("Dropped 480 page messages in the page's process"));
}

} // namespace
