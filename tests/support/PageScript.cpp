/*
 * Makes WebKit's asynchronous script call look synchronous: it starts the script, turns the main
 * loop until the callback has filled in the answer, and returns the text.
 */
#include "support/PageScript.hpp"

#include "support/MainLoop.hpp"

#include <webkit2/webkit2.h>

#include <memory>

namespace tav::test {

std::string evaluateScript(WebKitWebView* view, const std::string& script, ScriptValue as, double seconds) {
    struct Answer {
        ScriptValue as;
        bool done = false;
        std::string text;
    };
    // Shared with the callback, which may come after this call gave up waiting.
    auto* answer = new std::shared_ptr<Answer>(std::make_shared<Answer>(Answer{as}));
    // Copied before the call, because the callback deletes the heap handle when it runs.
    const std::shared_ptr<Answer> mine = *answer;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes over the handle, so it is freed on every path, also when the caller has
            // stopped waiting.
            std::unique_ptr<std::shared_ptr<Answer>> held(static_cast<std::shared_ptr<Answer>*>(data));
            Answer& out = **held;
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (value) {
                gchar* text = out.as == ScriptValue::json ? jsc_value_to_json(value, 0) : jsc_value_to_string(value);
                // JSON has no form for undefined, so the conversion can give null.
                out.text = text ? text : "undefined";
                g_free(text);
                g_object_unref(value);
            } else {
                out.text = std::string("error: ") + (error ? error->message : "");
                g_clear_error(&error);
            }
            out.done = true;
        },
        answer);
    runUntil([&] { return mine->done; }, seconds);
    // A timeout gives an empty string, as does a script whose string result is empty; a failed
    // script gives text starting with "error: ".
    return mine->done ? mine->text : std::string();
}

} // namespace tav::test
