#pragma once
// A newer release as the application menu offers it: whether one is known, installing it, its notes.
namespace tav {

class UpdateOffer {
  public:
    virtual ~UpdateOffer() = default;

    virtual bool hasUpdate() const = 0;
    // Nothing while no update is known.
    virtual void installUpdate() = 0;
    virtual void showReleaseNotes() = 0;
};

} // namespace tav
