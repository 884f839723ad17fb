// Values written as script string literals: exact texts for the risky characters, and a round trip through
// a real JavaScript engine that must give back the value unchanged.
#include "platform/JsString.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

using tav::jsStringLiteral;

namespace {

struct LiteralCase {
    const char* name;
    std::string value;
    std::string literal;
};

class JsStringLiteral : public testing::TestWithParam<LiteralCase> {};

TEST_P(JsStringLiteral, Writes) { EXPECT_EQ(jsStringLiteral(GetParam().value), GetParam().literal); }

INSTANTIATE_TEST_SUITE_P(
    Cases, JsStringLiteral,
    testing::Values(LiteralCase{"OrdinaryId", "SLACK.COM__acme", "\"SLACK.COM__acme\""},
                    LiteralCase{"Empty", "", "\"\""}, LiteralCase{"QuoteAndBackslash", "a\"b\\c", R"("a\"b\\c")"},
                    LiteralCase{"ControlCharacters", std::string("l\nr\r\tz\0e", 8), R"("l\nr\r\tz\u0000e")"},
                    LiteralCase{"ScriptEndTag", "</script><!--", R"("\u003c/script>\u003c!--")"},
                    LiteralCase{"LineSeparators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
                    LiteralCase{"NonAscii", "stra\u00dfe \U0001F600", R"("stra\u00dfe \ud83d\ude00")"},
                    LiteralCase{"InvalidUtf8",
                                "x\xff"
                                "y",
                                R"("x\ufffdy")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsStringLiteralInJavaScript, EvaluatesBackToTheSameText) {
    const std::string hostile = "q\"uote' back\\slash </script> <!-- \u2028\u2029 \n tab\t \U0001F600 end";
    JSCContext* context = jsc_context_new();
    JSCValue* value = jsc_context_evaluate(context, ("(" + jsStringLiteral(hostile) + ")").c_str(), -1);
    ASSERT_TRUE(jsc_value_is_string(value)) << "the literal must parse as one string";
    // This is a new UTF-8 copy owned by the caller, hence the g_free.
    gchar* back = jsc_value_to_string(value);
    EXPECT_EQ(std::string(back), hostile);
    g_free(back);
    g_object_unref(value);
    g_object_unref(context);
}

} // namespace
