/*
 * Moves the preferences between memory and their stored document. Loading replaces the value in
 * memory and fills gaps with defaults; after that, a setter changes one field and goes through
 * changed(), which writes the whole record before it emits the signal. The focused workspace is
 * the exception: while storedFocus_ holds a value, the document keeps that workspace and memory
 * holds the one in use.
 */
#include "state/GlobalPrefsStore.hpp"

#include "state/Consts.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"

#include "platform/Log.hpp"

#include <utility>

namespace tav {

namespace keys = defaults_keys;

bool GlobalPrefsStore::load(bool padsLost) {
    // A focus held back by an earlier load must not leak into this one, even when the read below
    // ends early.
    storedFocus_.reset();
    const StoredData data = documents_.read(keys::kGlobalPrefs);
    // A document that exists but cannot be used gives true, yet the preferences in memory stay as
    // they were.
    if (data.status != StoredData::Status::present) return data.status != StoredData::Status::absent;
    // Each preference that reads stands; one that does not takes its default. A stored enableFullScreen false is
    // kept.
    auto read = record_json::readGlobalPrefs(data.bytes);
    globalPrefs_ = std::move(read.value);
    namespace d = global_defaults;
    // Filled before the encoding below, so a partly readable document is handed on with these
    // defaults in it. Only empty values are touched; a stored false survives.
    if (!globalPrefs_.disableMouseSlide) globalPrefs_.disableMouseSlide = d::disableMouseSlide;
    if (!globalPrefs_.fasterSlide) globalPrefs_.fasterSlide = d::fasterSlide;
    if (!globalPrefs_.currScreenNumber) globalPrefs_.currScreenNumber = d::currScreenNumber;
    if (!globalPrefs_.multiScreenBehavior) globalPrefs_.multiScreenBehavior = d::multiScreenBehavior;
    if (!globalPrefs_.disableBothEdgeSlide) globalPrefs_.disableBothEdgeSlide = d::disableBothEdgeSlide;
    if (!globalPrefs_.padTriggerPlace) globalPrefs_.padTriggerPlace = d::padTriggerPlace;
    if (!read.whole())
        documents_.readInPart(keys::kGlobalPrefs, data.bytes, read.faults,
                              record_json::encodeGlobalPrefs(globalPrefs_));
    // Without the pads the run starts on the index page; the workspace the user was on comes back once the
    // pads can be read again.
    if (padsLost) storedFocus_ = globalPrefs_.currFocusedWorkspace;
    return true;
}

void GlobalPrefsStore::save() {
    if (!storedFocus_) {
        documents_.write(keys::kGlobalPrefs, record_json::encodeGlobalPrefs(globalPrefs_));
        return;
    }
    // The stored focus goes into a copy, so globalPrefs() still reports the workspace this run is
    // showing.
    GlobalPrefs saved = globalPrefs_;
    saved.currFocusedWorkspace = *storedFocus_;
    documents_.write(keys::kGlobalPrefs, record_json::encodeGlobalPrefs(saved));
}

// The write comes first, so a handler of the signal runs after the new value was handed to the
// documents. Nothing compares old and new: setting the same value again writes and announces
// again.
void GlobalPrefsStore::changed(GlobalPref pref) {
    save();
    globalPrefChanged_.emit(pref);
}

void GlobalPrefsStore::setMainFrame(const Rect& frame) {
    // Checked before the assignment, so a refused frame leaves the previous one in place, with no
    // write and no signal.
    if (!frame.isFinite()) {
        log::warning("Ignored a main frame that is not finite");
        return;
    }
    globalPrefs_.mainFrame = frame;
    changed(GlobalPref::mainFrame);
}
void GlobalPrefsStore::setMainState(PadState state) {
    globalPrefs_.mainState = state;
    changed(GlobalPref::mainState);
}
void GlobalPrefsStore::setMainPosition(PadPosition position) {
    globalPrefs_.mainPosition = position;
    changed(GlobalPref::mainPosition);
}
// Example with storedFocus_ "a": showing the index page changes memory, but "a" is written.
// Showing "b" once the pad document is no longer left untouched clears storedFocus_, and "b" is
// written. The reset must precede changed(), which would otherwise write "a" once more.
void GlobalPrefsStore::setCurrFocusedWorkspace(const std::string& workspaceID) {
    // A workspace of this run's pads is stored from now on, once those pads are saved.
    if (storedFocus_ && workspaceID != kIndexPageID && !documents_.leftUntouched(keys::kPadInfos)) storedFocus_.reset();
    globalPrefs_.currFocusedWorkspace = workspaceID;
    changed(GlobalPref::currFocusedWorkspace);
}
void GlobalPrefsStore::setAutoSlideOut(bool value) {
    globalPrefs_.autoSlideOut = value;
    changed(GlobalPref::autoSlideOut);
}
void GlobalPrefsStore::setAutoMute(bool value) {
    globalPrefs_.autoMute = value;
    changed(GlobalPref::autoMute);
}
void GlobalPrefsStore::setEnableFullScreen(bool value) {
    globalPrefs_.enableFullScreen = value;
    changed(GlobalPref::enableFullScreen);
}
void GlobalPrefsStore::setLaunchAtLogin(bool value) {
    globalPrefs_.launchAtLogin = value;
    changed(GlobalPref::launchAtLogin);
}
void GlobalPrefsStore::setHideStatusIcon(bool value) {
    globalPrefs_.hideStatusIcon = value;
    changed(GlobalPref::hideStatusIcon);
}
// Assigning a plain bool leaves the optional filled, so the default no longer applies, even when
// the value equals it.
void GlobalPrefsStore::setFasterSlide(bool value) {
    globalPrefs_.fasterSlide = value;
    changed(GlobalPref::fasterSlide);
}
void GlobalPrefsStore::setShortcutCombo(const std::vector<std::int64_t>& combo) {
    globalPrefs_.shortcutCombo = combo;
    changed(GlobalPref::shortcutCombo);
}
void GlobalPrefsStore::setCurrScreenNumber(std::int64_t number) {
    globalPrefs_.currScreenNumber = number;
    changed(GlobalPref::currScreenNumber);
}
void GlobalPrefsStore::setMultiScreenBehavior(MultiScreenBehavior behavior) {
    globalPrefs_.multiScreenBehavior = behavior;
    changed(GlobalPref::multiScreenBehavior);
}
void GlobalPrefsStore::setPadTriggerPlace(PadTriggerPlace place) {
    globalPrefs_.padTriggerPlace = place;
    changed(GlobalPref::padTriggerPlace);
}
void GlobalPrefsStore::setDisableMouseSlide(bool value) {
    globalPrefs_.disableMouseSlide = value;
    changed(GlobalPref::disableMouseSlide);
}

} // namespace tav
