#pragma once
// The running program on Gtk::Application: launch runs start-up once, "tavloren://" addresses arrive
// through open, a later activation is a reopen, and shutdown (also after SIGTERM or SIGINT) saves the pads.
// A second launch ends once the running program has answered, and with a failure when it did not.
namespace tav {

// crashesInARow: how often it crashed and was started again just before; its pages then start after a pause.
int runTavloren(int argc, char* argv[], int crashesInARow);

} // namespace tav
