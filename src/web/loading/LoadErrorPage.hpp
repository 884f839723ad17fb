#pragma once
// What a pad shows when its page could not be loaded and it has no page of its own to keep showing: the
// address and the engine's reason, so the user sees why instead of an empty pad.
#include <string>

namespace tav {

// The engine's cancellations (a newer load took over, a navigation became a download, a plug-in took the
// load) are not failures to show; every other failure is. The domain is the error's quark name.
bool loadFailureIsShown(const std::string& errorDomain, int code);

// A static page with no scripts of its own; the address and the reason are written as plain text.
std::string loadErrorPage(const std::string& address, const std::string& reason);
// The texts that tell a page's web process died and the page is loaded again after a pause, or sooner when its
// pad is shown, which only a pad out of sight can be.
std::string pageStoppedHeading();
std::string pageStoppedNote(int pauseSeconds, bool padShown);

} // namespace tav
