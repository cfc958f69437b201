#pragma once

#include <QString>

namespace brumeo {

// Shared message texts and words, filled once by SetLanguageTexts in the
// language of the run. They start out Swedish.
extern QString TxtKultur;
extern QString TxtAv;
extern QString TxtPerioder;
extern QString MsgTidpunktSaknas;
extern QString MsgVeckaStorre;
extern QString MsgStartForeSlut;
extern QString MsgPrisSaknas;
extern QString MsgMaxOmgangar;
extern QString MsgKulturlangd;
extern QString MsgSlutfasSaknas;
extern QString MsgStartfasSaknas;
extern QString MsgArtikelFinns;
extern QString MsgYtaFinns;
extern QString MsgUtanforTidsaxeln;

// Sets the texts above in the language of the global settings' English
// flag. Called once, when the main window is made.
void SetLanguageTexts();
// The same with the flag given: English when engelskText is true.
void SetLanguageTexts(bool engelskText);

// The messages below go through the installed UserNotices
// (platform/notify/usernotices.h): the core shows no window itself.

// Information box with one OK button. Nr only tags the call site.
void ShowInfo(int Nr, const QString &Text);
void ShowInfoText(const QString &Text);
// Warning box with one OK button.
void ShowWarning(const QString &Text);
// Error box with OK and Abort. Abort asks the program to end once control
// is back in the event loop; this routine and its caller still finish.
void ShowErrorAbort(const QString &Text);
// Confirmation with Yes, No and Cancel: true only for Yes.
bool AskYes(const QString &Text);
// The main window's status line (empty text: clear it).
void ShowStatus(const QString &Text);

// What a settings window tells when it refuses a typed number: the text
// and the caption of its box, in the program's language.
struct InputRefusal {
    QString Text;
    QString Caption;
};
// Nothing typed.
InputRefusal MissingValueRefusal();
// A text that is not a number, or not a usable one.
InputRefusal InvalidEntryRefusal();
// A number outside Min..Max (both written as the field shows them).
InputRefusal OutOfRangeRefusal(const QString &Min, const QString &Max, bool TooSmall);

// A batch spanning more periods than a calculation holds, naming it (its
// crop code and ID), in the program's language.
QString BatchTooLongText(const QString &Batch);

// The question a printout asks when the plan's areas are not checked (the
// area planning is not done), in the program's language.
QString AreaNotCheckedQuestion();
// The refusal of a printout or a budget that needs the area planning done
// (a plan of several batches), in the program's language.
QString AreaPlanningFirstText();

// The message of a command whose work is not part of the program yet,
// naming it by its caption (without its "&" mnemonic).
QString NotAvailableYetText(const QString &Caption);

} // namespace brumeo
