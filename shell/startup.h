#pragma once

#include "core/planfile/installfile.h" // StartDir

#include <QString>

namespace brumeo {

// False while the forms and data modules are being created at start, true
// once they all exist. Handlers that reach into other forms do nothing
// while it is false.
extern bool AppStarted;

// Creates the main window and the data modules of the program, in the fixed
// order of the start, and gives every other window its maker (it is made
// when first used), then sets AppStarted. They live until DestroyForms.
void CreateForms();
// Frees them again, in reverse order (at the end of the program and of
// tests).
void DestroyForms();

} // namespace brumeo
