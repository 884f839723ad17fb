// Entry point: one instance per user session (D-Bus), always on GDK's X11 backend, because absolute
// window placement, global hotkeys and the edge trackers need X11.
#include "app/TavlorenApp.hpp"

int main(int argc, char* argv[]) { return tav::runTavloren(argc, argv); }
