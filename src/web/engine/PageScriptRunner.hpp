#pragma once
// Runs scripts in one view's page for the features that talk to it; what is asked once the view went is
// dropped.
#include <functional>
#include <string>

typedef struct _GVariant GVariant;
typedef struct _JSCValue JSCValue;

namespace tav {

class PageScriptRunner {
  public:
    virtual void evaluate(const std::string& script) = 0;
    // Runs an async function body in the page's main frame, in the script world named, with the arguments
    // (an a{sv} dictionary, consumed); `done` gets the value it resolved to (null when it threw), unless the
    // view went first.
    virtual void call(const std::string& body, GVariant* arguments, const char* world,
                      std::function<void(JSCValue*)> done) = 0;

  protected:
    ~PageScriptRunner() = default;
};

} // namespace tav
