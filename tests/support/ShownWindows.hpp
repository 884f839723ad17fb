#pragma once
// What the X server shows now, asked on a connection of its own: the events a GUI test waits for when the
// program gives no other sign (a menu up and holding the keyboard, a window mapped or gone).
#include <set>
#include <string>
#include <vector>

namespace tav::test {

// Popup menus mapped now (override-redirect windows typed as menus); GTK holds the keyboard from before one
// maps until it closes, so keys sent once it shows reach it.
int shownMenus();
// Where those menus' windows are, in root coordinates (y down), as X reports them.
struct MenuFrame {
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<MenuFrame> shownMenuFrames();
// Whether a viewable window anywhere in the tree covers exactly this root rectangle (y down): a window that
// slides or is placed by the window manager reaches it at the end.
bool windowShownAt(int x, int y, int width, int height);
// Whether a viewable window anywhere in the tree carries this title (the window manager frames top-levels).
bool windowShown(const std::string& title);
// Viewable windows anywhere in the tree typed as dialogs (alerts among them).
int shownDialogs();

// The window manager's list of the windows it manages (X window ids).
std::set<unsigned long> clientWindows();
// Those of them typed as dialogs: what a program asks its questions in.
std::set<unsigned long> dialogWindows();
// The viewable ones of them with their frames as the window manager drew them round (_NET_FRAME_EXTENTS), in
// root coordinates (y down): the whole of what the user sees of each.
struct DialogFrame {
    unsigned long window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};
std::vector<DialogFrame> shownDialogFrames();
// Asks the window manager to give the window the focus, as a task bar would.
void activateWindow(unsigned long window);
// The window the window manager reports as having the focus; 0 for none.
unsigned long activeWindow();

} // namespace tav::test
