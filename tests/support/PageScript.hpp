#pragma once
// Runs a script in a web view and waits on the main loop for its value.
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tav::test {

enum class ScriptValue { text, json };

// The value as text (String(value)) or as JSON; "error: <message>" when the script threw, "" when no answer
// came in time (a late answer is dropped safely).
std::string evaluateScript(WebKitWebView* view, const std::string& script, ScriptValue as = ScriptValue::text,
                           double seconds = 20);

} // namespace tav::test
