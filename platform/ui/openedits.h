#pragma once

#include <functional>

namespace brumeo {

// Before a command that reads the plan from the database (a printout, the LP
// export, an area, gross-margin or budget run, a copy, a file written): the
// edits the open windows hold and have not posted yet are settled as when
// the program ends. The user is asked once; Yes posts them, No drops them.
// False when the user answered Cancel: the command then does nothing.
// Without a settler installed there is nothing to settle.
bool SettleOpenEdits();
// Installs what settles the open windows' edits (the main window, which
// knows them, at start-up); returns the previous one.
std::function<bool()> SetOpenEditsSettler(std::function<bool()> Settle);

} // namespace brumeo
