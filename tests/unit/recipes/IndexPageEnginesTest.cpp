// The index page cannot read files, so it carries the search engines in its own script; this keeps that
// copy equal to the program's one source of them.
#include "platform/Resources.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(IndexPageEngines, MatchTheProgramsSearchEngines) {
    const std::string script = tav::test::readFile(tav::resources::path("IndexPage/engines.js"));
    const auto open = script.find("window.__tvSearchEngines = ");
    ASSERT_NE(open, std::string::npos);
    const auto start = script.find('[', open);
    const auto end = script.rfind("];");
    ASSERT_NE(end, std::string::npos);
    const auto page = nlohmann::json::parse(script.substr(start, end - start + 1), nullptr, false);
    const auto program =
        nlohmann::json::parse(tav::test::readFile(tav::resources::path("search-engines.json")), nullptr, false);
    ASSERT_FALSE(page.is_discarded());
    ASSERT_FALSE(program.is_discarded());
    EXPECT_EQ(page, program);
}

} // namespace
