#pragma once
// The texts the pads put into pages, and the small choices made while a web view is set up.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// Every occurrence of the upper-cased id followed by "__" removed.
std::string workspaceIDWithout(const std::string& workspaceID, const std::string& id);

std::string padIdentityScript(const std::string& padID, const std::string& workspaceID, const std::string& domainID,
                              bool isMainPad);
std::string indexPagePrefsScript(const std::string& prefsJSON, const std::string& extraScript);
// Defines window.Notification for pages that lack it; posts each notification to "pushNotification".
const std::string& notificationShimScript();
// The engine answers a request made outside a user gesture with "denied" even where the origin already holds
// the permission, so pages that ask at start-up would never notify; such an origin is answered "granted".
const std::string& notificationPermissionScript();
// The engine posts a service worker's notifications itself, past every view; a page's
// ServiceWorkerRegistration.showNotification becomes a notification of the page instead, which the view
// hands on like any other. Its click gives the page the focus: the worker's notificationclick cannot be
// reached from here. Each message the page posts to a service worker is told as the event kWorkerPostEvent
// with the worker's script address, and the message bridge keeps the time by that address in the map
// kWorkerPostedAt of its world's window: a note that worker then shows by itself is most likely this page's.
const std::string& serviceWorkerNotificationScript();
inline constexpr const char* kWorkerPostEvent = "tavloren-worker-post";
inline constexpr const char* kWorkerPostedAt = "tavlorenWorkerPostedAt";

// Far above what the index page or the shim sends (a few texts within the outside text bound, a note of a
// few KiB). The message bridge refuses a longer message in the page's process, before anything is parsed.
inline constexpr std::size_t kMaxPageMessageCharacters = 256 * 1024;
// The same bound on the message as JSON text: an escaped control character takes six bytes.
inline constexpr std::size_t kMaxPageMessageBytes = 6 * kMaxPageMessageCharacters;

// Message handlers live only in this script world, which page scripts and frames cannot reach. The bridge
// script, injected into top-level documents alone, passes on what the document dispatches to it as the
// event kPageMessageEvent (detail: JSON text {"name", "body"}), stamped with the document's own origin and
// with the token of the view that shows the document. A page's new window shares its opener's handlers, so
// the token tells which view speaks: each view tells its documents its own (viewTokenScript), and what a
// document posts before it knows the token waits in its world until then.
inline constexpr const char* kMessageWorld = "tavloren";
inline constexpr const char* kPageMessageEvent = "tavloren-message";
const std::string& messageBridgeScript();
// A function body for the message world of a view's top document, taking the argument "token".
const std::string& viewTokenScript();
// Also in the message world, in every document, frames of any origin included: posts to kEditableFocusHandler
// true or false as the document's focus enters or leaves something the user edits. Focus moving into a frame
// leaves the outer document first, so the frame's word comes last. A plug-in's element counts as editable, as
// what it holds cannot be seen.
inline constexpr const char* kEditableFocusHandler = "editableFocus";
const std::string& editableFocusScript();

// Message handlers of a top-level view, in registration order.
std::vector<std::string> scriptHandlerNames(const std::optional<std::string>& recipeID);
bool isIndexPageMessage(const std::string& name);

enum class WebStoreChoice { defaultStore, nonPersistent, workspace };
// recordsPresent: the pad's record, its recipe and its workspace's preferences all exist (else no scripts).
WebStoreChoice chooseWebStore(bool recordsPresent, bool privateCookie, std::optional<bool> privateMode);

enum class LoadAction { nothing, closePad, load, loadFile };
// Schemes compare exactly; the program's own "tavloren:close" must be the whole address.
LoadAction loadActionFor(const std::string& address);

bool padIsResponsive(bool engineResponsive, std::optional<int> threadCount);

// The view shows the index page's own file (query and fragment aside).
bool showsIndexPage(const std::optional<std::string>& currentURL, const std::string& indexPageURL);

} // namespace tav
