#pragma once
// The page commands a pad's keys send, as a browser's usual keys: print, find, reload, reload from the
// origin, zoom and home (Alt+Home). Caps Lock and NumLock never count; the keypad's plus, minus and zero zoom too.
#include "pads/PadKeyCommand.hpp"

namespace tav {

enum class PageKeyAction { none, print, find, closeFind, reload, reloadFromOrigin, zoomIn, zoomOut, zoomReset, goHome };

PageKeyAction pageKeyAction(const PadKeyEvent& event, bool findBarVisible);

// A key the page left unhandled in something the user edits: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
enum class PageEditingKey { none, undo, redo };

PageEditingKey pageEditingKey(const PadKeyEvent& event);

} // namespace tav
