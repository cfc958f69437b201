#pragma once

// Parts the crop and batch dialogs share: the row of "OK" and "Avbryt",
// the period field with its edit mask, the day field that opens the date
// picker on a double click, and the refusals a dialog tells while it stays
// open.

class QHBoxLayout;
class QString;
class QLineEdit;
class QPushButton;
class QWidget;

namespace brumeo {

class Dialog;
class MaskEdit;
class NumericField;
struct CropCopyProblem;

// "OK" (the default button, result OK) and "Avbryt" (result Cancel, also
// the Escape key), right-aligned.
QHBoxLayout *OkCancelRow(Dialog &Owner, QPushButton *&Ok, QPushButton *&Cancel);

// A period field: four digits, a hyphen kept in the value, three digits,
// "_" in empty positions (empty it reads "    -   ").
MaskEdit *NewPeriodField(QWidget *Parent, const char *Name);

// A double click in the field opens the date picker on the first day of
// the field's period (today when the text is no period of the open plan);
// after OK the field becomes the period of the plan that holds the chosen
// day: the day "YYYY-DDD" in a plan of days, its ISO week "YYYY-0WW" in a
// plan of weeks, its month "YYYY-0MM" in a plan of months. Cancel leaves
// it as it was.
void OpenCalendarOnDoubleClick(QLineEdit *Field);

// Tells Text and gives Field the focus, its text selected to be typed over:
// a refusal at OK that leaves the dialog open with what was typed. What was
// typed after the key that asked for OK goes nowhere.
void RefuseInField(QWidget *Field, const QString &Text);

// The time shift typed in Field (the copy and move dialogs): a whole
// number of periods, read as every typed number is. A text that is none
// ("2,5", letters, nothing) is refused in the field with "Tidsförskjutning
// måste vara ett heltal", one with more digits than the field takes with
// the field's own words, and Shift is left alone; false then.
bool TypedShiftTaken(NumericField *Field, int &Shift);

// A crop copy refused in its dialog (CropCopyRefusal): the refusal told in
// the field to mend, Source the crop to copy, Code and Name the copy's
// fields, Batches the box that copies the batches. False when nothing
// refuses the copy.
bool CopyRefusedInDialog(const CropCopyProblem &Problem, QWidget *Source, QWidget *Code,
                         QWidget *Name, QWidget *Batches);

} // namespace brumeo
