#pragma once
// A window's properties read as a test reads them: whole values or nothing, the server's memory freed.
// Xlib's macros break gtest when included first, so X types appear here as what they are (Display is
// struct _XDisplay, Window and Atom are unsigned long).
#include <string>
#include <vector>

struct _XDisplay;

namespace tav::test {

// A text property (_NET_WM_NAME and the like) as the bytes stored; empty when absent.
std::string textProperty(_XDisplay* display, unsigned long window, const char* name, const char* type = "UTF8_STRING");
// A 32-bit property (atoms, windows, cardinals) as Xlib hands it over, one long per value; empty when absent
// or of another format. A type of 0 takes any type.
std::vector<unsigned long> longsProperty(_XDisplay* display, unsigned long window, const char* name,
                                         unsigned long type = 0);

} // namespace tav::test
