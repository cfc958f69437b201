#pragma once

#include "core/planfile/installfile.h" // StartDir

#include <QString>

#include <cstddef>

class QWidget;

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
// tests): the plan's datasets close first, while every window still stands.
void DestroyForms();

// The windows that CreateForms gave a maker, in the order of the start, for
// the checks of the program's end: how many, and the window Index (made
// when it is not yet; nullptr when there is no such window).
std::size_t FirstUseWindowCount();
QWidget *MakeFirstUseWindow(std::size_t Index);

} // namespace brumeo
