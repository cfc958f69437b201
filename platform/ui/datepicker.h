#pragma once

// The program's date picker as the dialogs that let the user choose a day
// call it: the shell installs its calendar at start; tests install their
// own answer.

#include <QDate>

#include <functional>

namespace brumeo {

// Shows the picker on Date; true with the chosen date after OK.
using DatePicker = std::function<bool(QDate &Date)>;

// Installs a picker and returns the previous one.
DatePicker SetDatePicker(DatePicker picker);

// Asks the installed picker; false (Date unchanged) without one or after
// Cancel.
bool PickDate(QDate &Date);

} // namespace brumeo
