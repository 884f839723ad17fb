#pragma once
// The content holder: owns the pad's one content and moves with it between windows (a sub pad turning
// into a main pad keeps its running page).
#include "pads/PadContent.hpp"

#include <memory>

namespace tav {

class PadView {
  public:
    PadContent* content() const { return content_.get(); }
    void setContent(std::unique_ptr<PadContent> content) { content_ = std::move(content); }

    // closeContent once, then the reference goes, so nothing can call into closed content.
    void closeAndDropContent() {
        if (auto content = std::move(content_)) content->closeContent();
    }

    double topInset = 0;
    double minWidth = 0;
    double cornerRadius = 0;

  private:
    std::unique_ptr<PadContent> content_;
};

} // namespace tav
