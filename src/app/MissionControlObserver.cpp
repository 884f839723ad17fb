/*
 * Installs an input monitor each time the source reports the overview shown and takes it out at
 * the first input, so both flags rise and fall together.
 */
#include "app/MissionControlObserver.hpp"

#include "platform/MissionControlSource.hpp"

namespace tav {

MissionControlObserver::~MissionControlObserver() {
    // The monitor's callback captures this object, so one still installed has to go first.
    if (eventMonitor_) source_.removeInputMonitor();
}

void MissionControlObserver::setup() {
    source_.watchShown([this] { missionControlActivated(); });
}

void MissionControlObserver::missionControlActivated() {
    inMissionControl_ = true;
    eventMonitor_ = true;
    source_.installInputMonitor([this] { missionControlTapped(); });
}

void MissionControlObserver::missionControlTapped() {
    if (!inMissionControl_) return;
    inMissionControl_ = false;
    eventMonitor_ = false;
    source_.removeInputMonitor();
}

} // namespace tav
