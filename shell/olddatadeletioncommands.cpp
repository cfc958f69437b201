#include "shell/olddatadeletioncommands.h"

#include "core/messages.h"
#include "core/rules/olddatadeletion.h"
#include "platform/ui/waitcursor.h"
#include "shell/oldbudgetdialog.h"
#include "shell/olddatadialog.h"

#include <QLabel>

namespace brumeo {

namespace {

// Sets BatchEventsOff for its lifetime and clears the status line after.
struct BulkChange {
    BulkChange() { BatchEventsOff = true; }
    ~BulkChange()
    {
        SetStatusText(QString());
        BatchEventsOff = false;
    }
    BulkChange(const BulkChange &) = delete;
    BulkChange &operator=(const BulkChange &) = delete;
};

void EraseOld(Connection &Conn, const OldDataKind &kind, TOmgDelOldForm *form)
{
    BulkChange bulk;
    if (!form)
        return;
    form->Label3->setText(QString::fromUtf8(kind.what));
    form->Label2->setText(QString::fromUtf8(kind.relation));
    if (!HasOldDataRows(Conn, kind)) {
        ShowWarning(QString::fromUtf8(kind.nothingText));
        return;
    }
    if (form->ShowModal() != ModalResult::Ok)
        return;
    const QString period = form->ChosenPeriod();
    SetStatusText(QString::fromUtf8(kind.statusText));
    EraseOldRows(Conn, kind, period);
}

} // namespace

void EraseOldBatches(Connection &Conn)
{
    EraseOld(Conn, OldBatchesEnding, OmgDelOldForm);
}

void EraseOldBatches1(Connection &Conn)
{
    EraseOld(Conn, OldBatchesStarting, OmgDelOldForm);
}

void EraseOldPrices(Connection &Conn)
{
    EraseOld(Conn, OldPrices, OmgDelOldForm);
}

void EraseOldBudPer(Connection &Conn)
{
    EraseOld(Conn, OldBudgetMonths, MonthDelForm);
}

} // namespace brumeo
