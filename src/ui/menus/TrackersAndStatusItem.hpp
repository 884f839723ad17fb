#pragma once
// The edge trackers and the status item, which the shell keeps after the stored preferences.
namespace tav {

class TrackersAndStatusItem {
  public:
    virtual ~TrackersAndStatusItem() = default;

    virtual void rebuildTrackers() = 0;
    virtual void showTrackers() = 0;
    // Makes or drops the status item after the stored preference; a new item shows the present image.
    virtual void updateStatusItem() = 0;
};

} // namespace tav
