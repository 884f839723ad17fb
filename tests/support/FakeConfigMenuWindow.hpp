#pragma once
// A settings panel window that records what its controller asks of it; its fade ends when the test says.
#include "ui/settings/ConfigMenuWindowView.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tav::test {

class FakeConfigMenuWindow final : public ConfigMenuWindowView {
  public:
    ConfigMenuWindowEvents* events = nullptr;
    std::vector<std::string> calls;
    Size panelSize{240, 200};
    Rect presentedAt;
    bool visible = false;
    std::function<void()> fadeDone;

    void setEvents(ConfigMenuWindowEvents* e) override { events = e; }
    void prepare(const std::string& workspaceID) override { calls.push_back("prepare " + workspaceID); }
    Size size() const override { return panelSize; }
    void present(const Rect& frame, double, double) override {
        // A new show drops a running fade, as the real window does.
        fadeDone = nullptr;
        presentedAt = frame;
        visible = true;
        calls.push_back("present");
    }
    void fadeOut(std::function<void()> done) override {
        fadeDone = std::move(done);
        calls.push_back("fadeOut");
    }
    void orderOut() override {
        fadeDone = nullptr;
        visible = false;
        calls.push_back("orderOut");
    }
    bool otherActive = false;
    bool otherWindowHasKeyboard() const override { return otherActive; }
    // The fade's end, when one is running.
    void finishFade() {
        if (!fadeDone) return;
        auto done = std::move(fadeDone);
        fadeDone = nullptr;
        visible = false;
        done();
    }
};

} // namespace tav::test
