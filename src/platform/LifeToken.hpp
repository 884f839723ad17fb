#pragma once
// How a callback that may run after its object is gone (a main-loop post, an engine or bus reply, a dialog's
// answer) tells: the object holds a LifeToken and each such callback a Watch of it, which it checks first.
// An object already owned through shared_ptr watches itself with weak_from_this instead.
#include <memory>

namespace tav {

class LifeToken {
  public:
    class Watch {
      public:
        Watch() = default;
        // The object is gone, or ended its token early.
        bool ended() const { return life_.expired(); }

      private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<void> life) : life_(std::move(life)) {}
        std::weak_ptr<void> life_;
    };

    LifeToken() = default;
    // Watches belong to one object: a copy would tell them of the wrong one.
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch watch() const { return Watch(life_); }
    // Ends every watch now, for a destructor whose first steps may run callbacks.
    void end() { life_.reset(); }
    bool ended() const { return !life_; }

  private:
    std::shared_ptr<void> life_ = std::make_shared<char>();
};

} // namespace tav
