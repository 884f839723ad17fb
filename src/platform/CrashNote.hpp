#pragma once
// The desktop note that the program stopped after crashing too often in a row. The supervising process cannot
// speak to the bus itself, so it runs the program again only to post it (`kCrashNoteVariable`).

namespace tav {

// Posts the note with this body and waits, a few seconds at most, for the notification server to take it. The
// exit status for the process: 0 once the server took it.
int postCrashNote(const char* body);

} // namespace tav
