#pragma once
// The running program on Gtk::Application: launch runs start-up once, "tavloren://" addresses arrive
// through open, a later activation is a reopen, and shutdown (also after SIGTERM or SIGINT) saves the pads.
// A second launch ends once the running program has answered, and with a failure when it did not.
namespace tav {

int runTavloren(int argc, char* argv[]);

} // namespace tav
