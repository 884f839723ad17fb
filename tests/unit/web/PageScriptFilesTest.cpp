// The scripts the program runs in pages, read from the files built into it and handed to JavaScriptCore's own
// syntax check: each file as it stands (its TAV_ names are names too), then each script as the program builds it.
#include "web/engine/PageScriptFiles.hpp"
#include "web/engine/PageScripts.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <functional>
#include <set>
#include <string>

using namespace tav;

namespace {

// Empty when the text is a sound script; otherwise JavaScriptCore's complaint.
std::string syntaxFault(const std::string& script) {
    JSCContext* context = jsc_context_new();
    JSCException* exception = nullptr;
    const auto result = jsc_context_check_syntax(context, script.c_str(), gssize(script.size()),
                                                 JSC_CHECK_SYNTAX_MODE_SCRIPT, "page-script.js", 1, &exception);
    std::string fault;
    if (result != JSC_CHECK_SYNTAX_RESULT_SUCCESS) {
        char* report = exception ? jsc_exception_report(exception) : nullptr;
        fault = report ? report : "refused without a report";
        g_free(report);
    }
    if (exception) g_object_unref(exception);
    g_object_unref(context);
    return fault;
}

// Some files are the bodies of functions the program calls with arguments.
std::string asScript(const std::string& name, const std::string& text) {
    static const std::set<std::string> bodies{"find-worker-notes.js", "list-worker-notes.js", "await-worker-post.js",
                                              "view-token.js"};
    return bodies.count(name) ? "(async function () {\n" + text + "\n})" : text;
}

TEST(PageScriptFiles, EveryBuiltInFileIsJavaScript) {
    const auto names = pageScriptFileNames();
    EXPECT_EQ(names.size(), 9u);
    for (const auto& name : names) {
        const std::string text = pageScriptFileText(name);
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(syntaxFault(asScript(name, text)), "") << name;
    }
}

struct BuiltScript {
    const char* name;
    std::function<const std::string&()> script;
    bool body = false;
};

void PrintTo(const BuiltScript& c, std::ostream* os) { *os << c.name; }

class BuiltPageScripts : public testing::TestWithParam<BuiltScript> {};

TEST_P(BuiltPageScripts, GetEveryValueTheirFilesNameAndStayJavaScript) {
    const auto& c = GetParam();
    const std::string& script = c.script();
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.find("TAV_"), std::string::npos) << script;
    EXPECT_EQ(syntaxFault(c.body ? "(function (token) {\n" + script + "\n})" : script), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, BuiltPageScripts,
                         testing::Values(BuiltScript{"NotificationShim", notificationShimScript},
                                         BuiltScript{"NotificationPermission", notificationPermissionScript},
                                         BuiltScript{"ServiceWorkerNotification", serviceWorkerNotificationScript},
                                         BuiltScript{"MessageBridge", messageBridgeScript},
                                         BuiltScript{"ViewToken", viewTokenScript, true},
                                         BuiltScript{"EditableFocus", editableFocusScript}),
                         [](const testing::TestParamInfo<BuiltScript>& info) { return std::string(info.param.name); });

// The values are the program's own: the bridge keeps the post times where the worker search reads them.
TEST(BuiltPageScripts, TheBridgeAndTheWorkerScriptsShareTheirNames) {
    EXPECT_NE(messageBridgeScript().find(std::string("window.") + kWorkerPostedAt + " = new Map()"), std::string::npos);
    EXPECT_NE(messageBridgeScript().find(std::string("'") + kWorkerPostEvent + "'"), std::string::npos);
    EXPECT_NE(serviceWorkerNotificationScript().find(std::string("'") + kWorkerPostEvent + "'"), std::string::npos);
    EXPECT_NE(messageBridgeScript().find("var limit = " + std::to_string(kMaxPageMessageCharacters) + ";"),
              std::string::npos);
}

} // namespace
