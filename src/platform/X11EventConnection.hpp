#pragma once
// The program's own X connection beside GDK's, read from the main loop. Root structure and property
// events and XInput2 raw events arrive here; selecting them through GDK's connection would replace GDK's
// own root masks. XISelectEvents replaces a client's whole mask on a window, so this one owner keeps the
// union of what its users currently need.
#include "platform/GOwned.hpp"

#include <functional>
#include <map>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace tav {

class X11EventConnection {
  public:
    // Listeners see generic events with their cookie data already fetched.
    using Listener = std::function<void(const XEvent&)>;

    // Opens the display GDK uses ($DISPLAY); isOpen() tells whether that worked.
    X11EventConnection();
    ~X11EventConnection();
    X11EventConnection(const X11EventConnection&) = delete;
    X11EventConnection& operator=(const X11EventConnection&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    unsigned long rootWindow() const { return root_; }
    // The XInputExtension major opcode; 0 when XInput 2.2 is missing.
    int xinputOpcode() const { return xinputOpcode_; }

    int addListener(Listener listener);
    void removeListener(int id);

    // Counted requests for raw events on the root window.
    void retainRawButtons();
    void releaseRawButtons();
    void retainRawMotion();
    void releaseRawMotion();
    // Counted requests for the root's children's structure events; property changes are always selected.
    void retainRootChildren();
    void releaseRootChildren();

    void flush();
    // Handles whatever has arrived; the main loop calls this too.
    void dispatchPending();

    // Runs calls that may fail on windows of other clients without the process-wide error handler
    // seeing their errors. Answers whether they all succeeded.
    bool withErrorsTrapped(const std::function<void()>& calls);
    // The same for calls that each wait for a reply: an error comes back in the reply's place, so the two
    // round trips that fence the calls are not needed. Errors of requests sent before may be counted too.
    bool withReplyErrorsTrapped(const std::function<void()>& calls);

    struct Source;

  private:
    bool trapErrors(const std::function<void()>& calls, bool fenced);
    void updateRawMask();
    void updateRootMask();

    Display* display_ = nullptr;
    unsigned long root_ = 0;
    int xinputOpcode_ = 0;
    int rawButtonUsers_ = 0;
    int rawMotionUsers_ = 0;
    int rootChildrenUsers_ = 0;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    GSourceBox source_; // a Source
};

} // namespace tav
