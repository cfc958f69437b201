#pragma once

// Work for the moment the program next waits for the user: memory a
// command kept for its own reuse (the blocks of a document gone, the
// chunks of snapshots read again and again, the rows of tables no window
// shows any more) goes back to the system then, and the heap left free
// with it. Where no event loop ever waits (a command-line run, a test
// without one) the work is done at once.

#include <functional>

namespace brumeo {

// Work is done when the program next waits for the user, once however
// often it is asked for before: Key names it (the object the work is
// for). Work asked for again while it runs is done at the wait after.
void WhenWaiting(const void *Key, std::function<void()> Work);

// Whether work asked for is done at a wait of an event loop (false: it is
// done at once).
bool WaitsForUser();

// Does the work asked for now, and gives the free heap back to the system:
// for a test, or where the program knows the user waits already.
void DoWaitingWork();

// Whether the wait now running is the program's own, between two commands
// of the user: no command runs below it (no box, dialog or nested loop of
// a command waits for an answer).
bool WaitingBetweenCommands();

} // namespace brumeo
