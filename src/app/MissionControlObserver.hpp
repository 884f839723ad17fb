#pragma once
// Whether the desktop overview is on screen: from the moment its source reports it until the next input
// event, so a desktop change made from the overview is handled only once the overview has closed.
namespace tav {

class MissionControlSource;

class MissionControlObserver {
  public:
    explicit MissionControlObserver(MissionControlSource& source) : source_(source) {}
    ~MissionControlObserver();
    MissionControlObserver(const MissionControlObserver&) = delete;
    MissionControlObserver& operator=(const MissionControlObserver&) = delete;

    void setup();
    void missionControlActivated();
    void missionControlTapped();

    bool inMissionControl() const { return inMissionControl_; }
    bool eventMonitorInstalled() const { return eventMonitor_; }

  private:
    MissionControlSource& source_;
    bool inMissionControl_ = false;
    bool eventMonitor_ = false;
};

} // namespace tav
