#include "shell/planperiodchecks.h"

#include "core/time/budgetperiods.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/numformat.h"
#include "platform/ui/messagebox.h"

namespace brumeo {

namespace {

const QString kInvalidInput = QStringLiteral("Ogiltig inmatning");

} // namespace

bool CheckIntInput(const QString &IStr, int Min2, int Max2, int &Value)
{
    const QString text = IStr.trimmed();
    if (text.isEmpty()) {
        SystemMessageBox(QStringLiteral("Värde måste anges"), QStringLiteral("Felaktig inmatning"));
        return false;
    }
    int number = 0;
    if (!TryStrToInt(text, number)) {
        SystemMessageBox(QStringLiteral("Ogiltig inmatning. Försök igen."), kInvalidInput);
        return false;
    }
    if (number < Min2 || number > Max2) {
        SystemMessageBox(QStringLiteral("Talet måsta vara mellan %1 och %2").arg(Min2).arg(Max2),
                         number < Min2 ? QStringLiteral("För litet tal")
                                       : QStringLiteral("För stort tal"));
        return false;
    }
    Value = number;
    return true;
}

bool CalcSista(const QString &StartText, const QString &LengthText, QString &LastText)
{
    const int start = PeriodTextToCode(StartText);
    if (start <= 0) {
        SystemMessageBox(QStringLiteral("Ogiltig inmatning. Försök igen."), kInvalidInput);
        LastText = QStringLiteral("Fel");
        return false;
    }
    int length = 0;
    if (!TryStrToInt(LengthText.trimmed(), length))
        length = 0;
    const int last = LastPlanSlot(PeriodCodeToIndex(start), length);
    if (last == 0) {
        SystemMessageBox(QStringLiteral("Sista planeringsperiod utanför tidsaxeln."),
                         kInvalidInput);
        LastText = QStringLiteral("Fel");
        return false;
    }
    LastText = TimeAxis[last].TmSW;
    return true;
}

void ShowInvalidPeriodText()
{
    SystemMessageBox(InvalidPeriodMessage(), QStringLiteral("Ogiltig tidsangivelse"));
}

} // namespace brumeo
