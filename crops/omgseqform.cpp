/*
 * Lists every batch of the plan in Rnum order so that the grower picks the place of a new or moved
 * batch. TbOmg is a read-only query with a one-character calculated Stat column. Ask reopens it,
 * moves to the proposed Rnum, or marks the place after the last row when the proposal lies at or
 * beyond it. The flag afterLast_ is set by Ask, cleared by ChooseBatch on every scroll or press,
 * and read by SelectedPlace, which answers the current row's Rnum or one past the highest.
 */
#include "crops/omgseqform.h"

#include "core/db/batchquantityunits.h"
#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/time/timeclass.h"
#include "crops/rules/batchproposals.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

namespace brumeo {

FormInstance<TOmgSeqForm> OmgSeqForm;

TOmgSeqForm::TOmgSeqForm(QWidget *parent) : OrderDialog(parent)
{
    setObjectName(QStringLiteral("OmgSeqForm"));
    TbOmg.Name = QStringLiteral("TbOmg");
    TbOmg.SetSQL(QStringLiteral("SELECT * FROM Omg ORDER BY Rnum"));
    TbOmg.ReadOnly = true;
    TbOmg.AddCalculatedField(QStringLiteral("Stat"), FieldType::String, 1);
    // Stat is computed for each row from TmSUtv0 and TmSUtv9 against the current plan window,
    // giving that batch's time-class symbol.
    TbOmg.OnCalcFields = [](Dataset &d) {
        d.FieldByName(QStringLiteral("Stat"))
            .SetAsString(TimeClassSymbol(BatchTimeClass(
                d.FieldByName(QStringLiteral("TmSUtv0")).AsString(),
                d.FieldByName(QStringLiteral("TmSUtv9")).AsString(), CurrentPlanWindow())));
    };
    // The list only shows the order: nothing is ever written through it.
    TbOmg.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    TbOmg.BeforePost = [](Dataset &) { throw SilentAbort{}; };
    // The list holds the batches of every crop: plants beside square metres
    // and hectares, each quantity in its crop type's unit, named.
    ShowBatchQuantityUnits(TbOmg);
    OmgSrc.SetDataSet(&TbOmg);
    // Any change of the current row counts as a choice and clears the after-last mark.
    TbOmg.AfterScroll = [this](Dataset &) { ChooseBatch(); };

    DBLookupListBox1 = new DbGrid(this);
    PlaceList(DBLookupListBox1);
    DBLookupListBox1->setObjectName(QStringLiteral("DBLookupListBox1"));
    DBLookupListBox1->SetReadOnly(true);
    DBLookupListBox1->setTabKeyNavigation(false); // Tab leaves the list
    DBLookupListBox1->SetDataSource(&OmgSrc);
    DBLookupListBox1->OnDblClick = [this](DbGrid &) { Button1Click(); };
    // A press on the row that is already current may not scroll the dataset, so a press clears the
    // mark as well.
    connect(DBLookupListBox1, &QAbstractItemView::pressed, this, [this] { ChooseBatch(); });
    // Return or Enter confirms as OK does; any other key returns false and is left to the grid.
    DBLookupListBox1->OnKeyDown = [this](DbGrid &, QKeyEvent &event) {
        if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
            return false;
        Button1Click();
        return true;
    };
    ApplyLanguage(OrderMode::Insert);
}

void TOmgSeqForm::ApplyLanguage(OrderMode Mode)
{
    setWindowTitle(ProgramText("Omgångsordning", "Batch order"));
    Label1->setText(Mode == OrderMode::Move ? ProgramText("Vart ska omgången flyttas?",
                                                          "Where shall the batch be moved?")
                                            : ProgramText("Var ska den nya omgången placeras?",
                                                          "Where shall the new batch be placed?"));
    ApplyButtonTexts(
        ProgramText("eller klicka på den omgång som den nya ska placeras FÖRE!",
                    "or click on the batch that the new batch shall be placed BEFORE"));
    auto column = [](const char *field, QString title) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = std::move(title);
        return c;
    };
    DBLookupListBox1->SetColumns({
        column("Rnum", ProgramText("Nr", "No")),
        column("HGrupp", QStringLiteral("Hg")),
        column("IDK", ProgramText("Kultur", "Crop")),
        column("Stat", QStringLiteral("s")),
        column("ID", ProgramText("Omgång", "Batch")),
        column("IDP", QStringLiteral("Produkt")),
        column("Antal", ProgramText("Antal", "Batch size")),
    });
}

OrderAnswer TOmgSeqForm::Ask(OrderMode Mode, int Proposal)
{
    ApplyLanguage(Mode);
    if (MastData)
        TbOmg.SetConnection(&MastData->ADOConn);
    // Closed and opened again so that each showing reads the batches as they are then.
    TbOmg.Close();
    TbOmg.Open();
    const bool found = TbOmg.Locate(QStringLiteral("Rnum"), Proposal);
    // With Rnum 1 to 5, LastPlace is 6: a proposal of 6 or 9 is not found and is at least 6, so
    // the place is after the last; a proposal of 0 is not found but below 6, so the mark stays off
    // and the row Open left current is answered. An empty list never sets the mark.
    const bool pastLast = !found && !TbOmg.IsEmpty() && Proposal >= LastPlace();
    if (pastLast)
        TbOmg.Last();
    // Set only after Last(), whose scroll fires AfterScroll and ChooseBatch, which would otherwise
    // clear the mark at once.
    afterLast_ = pastLast;
    DBLookupListBox1->setFocus();
    // No batch is marked chosen: neither selected nor pointed at.
    DBLookupListBox1->verticalHeader()->setVisible(!afterLast_);
    if (afterLast_)
        DBLookupListBox1->clearSelection();
    const OrderAnswer answer = ShowAndAnswer();
    // Closed again after the answer, so the query holds no rows between showings.
    TbOmg.Close();
    return answer;
}

void TOmgSeqForm::ChooseBatch()
{
    afterLast_ = false;
    DBLookupListBox1->verticalHeader()->setVisible(true);
}

int TOmgSeqForm::LastPlace() const
{
    // The list is ordered by Rnum: its last row has the highest.
    if (!TbOmg.Active() || TbOmg.IsEmpty())
        return 1;
    // The highest Rnum plus one: with Rnum 1, 2 and 7 the place after the last is 8. An empty or
    // closed list gives 1.
    return TbOmg.RowValue(TbOmg.RecordCount() - 1, TbOmg.FieldByName(QStringLiteral("Rnum")))
               .toInt()
           + 1;
}

int TOmgSeqForm::SelectedPlace() const
{
    if (!TbOmg.Active() || TbOmg.IsEmpty())
        return 1;
    if (afterLast_)
        return LastPlace();
    return TbOmg.FieldByName(QStringLiteral("Rnum")).AsInteger();
}

void TOmgSeqForm::FormClose()
{
    TbOmg.Close();
}

} // namespace brumeo
