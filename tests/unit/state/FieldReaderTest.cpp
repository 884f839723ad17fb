// The one per-field reader every stored document goes through: what each kind of field takes, and that a field
// that does not read keeps the value it had while the others still read.
#include "state/FieldReader.hpp"
#include "state/PadState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tav;
using nlohmann::json;

namespace {

// Every field a record can hold, at values no stored default has.
struct Fields {
    std::string text = "kept";
    bool flag = true;
    std::int64_t integer = 7;
    double real = 0.5;
    Rect frame{1, 2, 3, 4};
    PadPosition position{9};
    std::vector<std::int64_t> integers{3};
    std::vector<std::string> texts{"kept"};
    std::optional<std::string> optionalText = "kept";
    std::optional<bool> optionalFlag = true;
    std::optional<std::int64_t> optionalInteger = 7;
    std::map<std::string, bool> answers{{"kept", true}};
    PadState state = PadState::Minimized;
    std::optional<PadState> optionalState = PadState::Minimized;
};

// One field, one JSON value and what must come of it. reads is what both the read call and whole()
// must say; holds looks at the field itself, so a failed read that still changed it is caught.
struct KindCase {
    const char* name;
    const char* key;
    const char* value; // JSON; "absent" leaves the key out
    bool reads;
    // What the field holds afterwards.
    std::function<bool(const Fields&)> holds;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Picks the member with the same name as its JSON key, so a case names both with one string. The
// two state fields also take a converter from the raw number. A key missing from this list lands
// in optionalState, so a new field needs its own line here.
bool read(FieldReader& r, Fields& f, const std::string& key) {
    if (key == "text") return r.read(key, f.text);
    if (key == "flag") return r.read(key, f.flag);
    if (key == "integer") return r.read(key, f.integer);
    if (key == "real") return r.read(key, f.real);
    if (key == "frame") return r.read(key, f.frame);
    if (key == "position") return r.read(key, f.position);
    if (key == "integers") return r.read(key, f.integers);
    if (key == "texts") return r.read(key, f.texts);
    if (key == "optionalText") return r.read(key, f.optionalText);
    if (key == "optionalFlag") return r.read(key, f.optionalFlag);
    if (key == "optionalInteger") return r.read(key, f.optionalInteger);
    if (key == "answers") return r.read(key, f.answers);
    if (key == "state") return r.read(key, f.state, padStateFromRaw);
    return r.read(key, f.optionalState, padStateFromRaw);
}

class FieldKinds : public testing::TestWithParam<KindCase> {};

TEST_P(FieldKinds, AFieldThatDoesNotReadKeepsItsValueAndTheNextStillReads) {
    const auto& c = GetParam();
    json record = {{"after", "read"}};
    // Compared as a std::string, since == on two char pointers would compare addresses. The word
    // "absent" is not JSON, and parse would throw on it.
    if (std::string(c.value) != "absent") record[c.key] = json::parse(c.value);
    FieldReader r(record, "record", false);
    Fields f;
    EXPECT_EQ(read(r, f, c.key), c.reads);
    EXPECT_TRUE(c.holds(f));
    // A missing or null optional counts as read, so the record stays whole.
    EXPECT_EQ(r.whole(), c.reads);
    if (!c.reads) {
        // ASSERT, because the next line indexes the first fault. One bad value must give exactly
        // one fault, with the key in quotes.
        ASSERT_EQ(r.faults().size(), 1u);
        EXPECT_NE(r.faults()[0].find(std::string("\"") + c.key + "\""), std::string::npos) << r.faults()[0];
    }
    std::string after;
    EXPECT_TRUE(r.read("after", after));
    EXPECT_EQ(after, "read");
}

// The starting values, for the lambdas below to compare with. A const object without an
// initializer compiles only while its plain members have default values, so a new number or flag
// in Fields needs one.
const Fields kept;

// Whole numbers count by value, not by spelling: 1e2 reads as 100 and 3.0 as 3, but 1.5 is
// refused. 18446744073709551615 is the largest unsigned 64-bit number, above the signed limit of
// 9223372036854775807; a plain cast would turn it into -1. Kinds are not converted, so 1 is no
// flag and "2" no real, though the integer 2 reads as the real 2.0. A list or map with one bad
// element is refused whole, and the field keeps its old elements.
const KindCase kKinds[] = {
    {"Text", "text", R"("new")", true, [](const Fields& f) { return f.text == "new"; }},
    {"TextAsNumber", "text", "5", false, [](const Fields& f) { return f.text == kept.text; }},
    {"TextNull", "text", "null", false, [](const Fields& f) { return f.text == kept.text; }},
    {"TextAbsent", "text", "absent", false, [](const Fields& f) { return f.text == kept.text; }},
    {"FlagAsNumber", "flag", "1", false, [](const Fields& f) { return f.flag; }},
    {"FlagAsText", "flag", R"("sometimes")", false, [](const Fields& f) { return f.flag; }},
    {"FlagInAList", "flag", "[1]", false, [](const Fields& f) { return f.flag; }},
    {"Flag", "flag", "false", true, [](const Fields& f) { return !f.flag; }},
    {"IntegerAsWholeReal", "integer", "1e2", true, [](const Fields& f) { return f.integer == 100; }},
    {"IntegerWithAFraction", "integer", "1.5", false, [](const Fields& f) { return f.integer == 7; }},
    {"IntegerAboveInt64", "integer", "18446744073709551615", false, [](const Fields& f) { return f.integer == 7; }},
    {"RealAsInteger", "real", "2", true, [](const Fields& f) { return f.real == 2.0; }},
    {"RealAsText", "real", R"("2")", false, [](const Fields& f) { return f.real == 0.5; }},
    {"FrameWithExtras", "frame", "[[5,6,0],[7,8,0],[0]]", true,
     [](const Fields& f) {
         // Takes the first two numbers of the first two inner lists; the trailing zeros and the
         // third list are ignored.
         return f.frame == Rect{5, 6, 7, 8};
     }},
    {"FrameFlat", "frame", "[5,6,7,8]", false, [](const Fields& f) { return f.frame == kept.frame; }},
    {"PositionAnyInteger", "position", "-77", true, [](const Fields& f) { return f.position.rawValue == -77; }},
    {"IntegersWithAText", "integers", R"([1,"2"])", false, [](const Fields& f) { return f.integers == kept.integers; }},
    {"TextsWithANumber", "texts", R"(["a",2])", false, [](const Fields& f) { return f.texts == kept.texts; }},
    {"OptionalAbsent", "optionalFlag", "absent", true, [](const Fields& f) { return !f.optionalFlag; }},
    {"OptionalNull", "optionalText", "null", true, [](const Fields& f) { return !f.optionalText; }},
    {"OptionalOfTheWrongKind", "optionalFlag", "0", false, [](const Fields& f) { return f.optionalFlag == true; }},
    {"OptionalInteger", "optionalInteger", "3.0", true, [](const Fields& f) { return f.optionalInteger == 3; }},
    {"Answers", "answers", R"({"https://a":false})", true,
     [](const Fields& f) {
         // The old entry "kept" must be gone: a map that reads replaces the field and does not add
         // to it.
         return f.answers == std::map<std::string, bool>{{"https://a", false}};
     }},
    {"AnswersAbsent", "answers", "absent", true, [](const Fields& f) { return f.answers.empty(); }},
    {"AnAnswerOfTheWrongKind", "answers", R"({"https://a":1})", false,
     [](const Fields& f) { return f.answers == kept.answers; }},
    {"StateWithNoCase", "state", "2", false, [](const Fields& f) { return f.state == kept.state; }},
    {"State", "state", "0", true, [](const Fields& f) { return f.state == PadState::Normal; }},
    {"OptionalStateAsText", "optionalState", R"("x")", false,
     [](const Fields& f) { return f.optionalState == kept.optionalState; }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FieldKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(FieldReader, ARecordThatIsNoObjectReadsNothingAndSaysSoOnce) {
    // json() is null, so a null record is refused like the number, the text and the list.
    for (const json& record : {json(5), json("x"), json::array({1}), json()}) {
        FieldReader r(record, "pad \"p2\"", false);
        Fields f;
        EXPECT_FALSE(r.read("text", f.text));
        EXPECT_FALSE(r.read("optionalFlag", f.optionalFlag));
        EXPECT_EQ(f.optionalFlag, true) << "nothing is read as none either";
        EXPECT_FALSE(r.isObject());
        // Two failed reads and still one fault: it is about the record, so it names no key.
        EXPECT_EQ(r.faults(), (std::vector<std::string>{"pad \"p2\": expected an object"})) << record.dump();
    }
}

TEST(FieldReader, AfterACutAnAbsentOptionalKeepsItsValueWhileOneThatStoodAsNullIsNone) {
    const json record = {{"optionalText", nullptr}};
    // The last argument true marks a record that was cut, so a missing key does not show that the
    // optional was none. It keeps its value, unlike in OptionalAbsent above, where false turns the
    // same gap into none.
    FieldReader r(record, "record", true);
    Fields f;
    EXPECT_TRUE(r.read("optionalFlag", f.optionalFlag));
    EXPECT_EQ(f.optionalFlag, true);
    EXPECT_TRUE(r.read("optionalText", f.optionalText));
    EXPECT_FALSE(f.optionalText);
    EXPECT_FALSE(r.read("text", f.text)) << "a required one is still missing";
}

} // namespace
