#include "shell/olddatadeletioncommands.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/rules/olddatadeletion.h"
#include "economy/budform.h"
#include "platform/ui/openedits.h"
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

// The open windows show what the deletion left: the batch lists are read
// again and the batch windows told; an open price or budget view reads its
// rows again.
void ShowWhatIsLeft(Connection &Conn, const OldDataKind &kind)
{
    if (!MastData || &MastData->ADOConn != &Conn)
        return;
    if (kind.batches) {
        MastData->BatchesWritten();
        return;
    }
    Dataset *shown = nullptr;
    if (&kind == &OldPrices)
        shown = &MastData->TbPris;
    else if (TBudForm *budget = BudForm.Made())
        shown = &budget->TbBudRad;
    if (shown && shown->Active())
        shown->Requery();
}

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
    // Rows the windows show may go: what they hold and have not stored is
    // settled first (Cancel deletes nothing), so that no typed value is
    // posted later onto a row that is gone.
    if (!SettleOpenEdits())
        return;
    if (form->ShowModal() != ModalResult::Ok)
        return;
    const QString period = form->ChosenPeriod();
    SetStatusText(QString::fromUtf8(kind.statusText));
    EraseOldRows(Conn, kind, period);
    ShowWhatIsLeft(Conn, kind);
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
