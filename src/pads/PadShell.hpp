#pragma once
// What a main pad asks of the parts around it once the user moved or resized it: the edge trackers follow
// its new place. The desktop shell implements it.

namespace tav {

class PadShell {
  public:
    virtual ~PadShell() = default;

    virtual void showTrackers() = 0;
};

} // namespace tav
