#pragma once

// Parts the crop and batch dialogs share: the row of "OK" and "Avbryt",
// the period field with its edit mask, and the day field that opens the
// date picker on a double click.

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace brumeo {

class Dialog;
class MaskEdit;

// "OK" (the default button, result OK) and "Avbryt" (result Cancel, also
// the Escape key), right-aligned.
QHBoxLayout *OkCancelRow(Dialog &Owner, QPushButton *&Ok, QPushButton *&Cancel);

// A period field: four digits, a hyphen kept in the value, three digits,
// "_" in empty positions (empty it reads "    -   ").
MaskEdit *NewPeriodField(QWidget *Parent, const char *Name);

// A double click in the field opens the date picker on the field's day
// (year in characters 1-4, day of the year in 6-8; today when the text is
// no day); after OK the field becomes the chosen day "YYYY-DDD". Cancel
// leaves it as it was.
void OpenCalendarOnDoubleClick(QLineEdit *Field);

} // namespace brumeo
