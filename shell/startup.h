#pragma once

#include "core/planfile/installfile.h" // StartDir

#include <QString>

namespace brumeo {

// False while the forms and data modules are being created at start, true
// once they all exist. Handlers that reach into other forms do nothing
// while it is false.
extern bool AppStarted;

// Creates every form and data module of the program once, in the fixed
// order of the start (the main window first), then sets AppStarted. They
// live until DestroyForms.
void CreateForms();
// Frees them again, in reverse order (at the end of the program and of
// tests).
void DestroyForms();

} // namespace brumeo
