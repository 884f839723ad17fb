#pragma once
// When the views of one chain (a top-level view and the windows its pages opened, which share a web process)
// start compositing their layers, where that is a choice: pages painted directly cost far less memory and
// start sooner, but then every frame is copied on the main thread that also hands the page its keys, so
// typing falls behind on a busy machine. The chain composites from the moment a text field of one of its
// pages has the keyboard, and only while none of its views is loading. The engine cannot take views of one
// web process on different policies (a new window made so crashes the process), nor a switch under a page
// that is still loading (the page may never be drawn); so all views switch together, once, between loads, and
// a view made later starts as the chain is.
#include <functional>
#include <map>

namespace tav {

class CompositingChain {
  public:
    struct Member {
        std::function<bool()> loading;
        // Turns the view's compositing on.
        std::function<void()> composite;
    };

    // `choice` false: compositing is the engine's own affair (a GPU is there) and nothing is switched.
    explicit CompositingChain(bool choice) : choice_(choice) {}

    // Whether a view joining now starts composited.
    bool composited() const { return composited_; }
    int join(Member member);
    void leave(int id);
    // A text field of one of the chain's pages has the keyboard.
    void textFieldFocused();
    // A view of the chain started or stopped loading.
    void loadingChanged();

  private:
    void settle();

    bool choice_;
    bool wanted_ = false;
    bool composited_ = false;
    int nextID_ = 0;
    std::map<int, Member> members_;
};

} // namespace tav
