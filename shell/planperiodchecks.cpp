/*
 * Validates typed planning-period input and shows each refusal in a system message box, returning
 * false without touching the output value.
 */
#include "shell/planperiodchecks.h"

#include "core/messages.h"
#include "core/time/budgetperiods.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"
#include "platform/ui/messagebox.h"

namespace brumeo {

namespace {

void Show(const InputRefusal &refusal)
{
    SystemMessageBox(refusal.Text, refusal.Caption);
}

} // namespace

bool CheckIntInput(const QString &IStr, int Min2, int Max2, int &Value)
{
    const QString text = IStr.trimmed();
    // Whitespace-only text also counts as nothing typed, not as an invalid entry.
    if (text.isEmpty()) {
        Show(MissingValueRefusal());
        return false;
    }
    int number = 0;
    if (!ReadTypedWhole(text, number)) {
        Show(InvalidEntryRefusal());
        return false;
    }
    if (number < Min2 || number > Max2) {
        // The last argument picks the too-small wording when below Min2 and the too-large wording
        // otherwise.
        Show(OutOfRangeRefusal(QString::number(Min2), QString::number(Max2), number < Min2));
        return false;
    }
    // Value is written only on success.
    Value = number;
    return true;
}

bool CalcSista(const QString &StartText, const QString &LengthText, QString &LastText)
{
    const int start = PeriodTextToCode(StartText);
    // A code of zero or less means StartText names no period.
    if (start <= 0) {
        Show(InvalidEntryRefusal());
        LastText = QStringLiteral("Fel");
        return false;
    }
    int length = 0;
    // An unreadable length is passed on as zero.
    if (!ReadTypedWhole(LengthText, length))
        length = 0;
    const int last = LastPlanSlot(PeriodCodeToIndex(start), length);
    // A zero slot from LastPlanSlot means the last period falls past the time axis.
    if (last == 0) {
        Show({TextInLanguage("Sista planeringsperiod utanför tidsaxeln.",
                             "The last planning period lies past the end of the time axis."),
              InvalidEntryRefusal().Caption});
        LastText = QStringLiteral("Fel");
        return false;
    }
    LastText = TimeAxis[last].TmSW;
    return true;
}

void ShowInvalidPeriodText()
{
    SystemMessageBox(InvalidPeriodMessage(), InvalidPeriodCaption());
}

} // namespace brumeo
