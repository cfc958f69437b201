#include "economy/sales/indata.h"

#include "core/db/sharedcodelane.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"

namespace brumeo {

TInData *InData = nullptr;

TInData::TInData(Connection &Conn) : TbOmgSold(&Conn)
{
    TbOmgSold.Name = QStringLiteral("TbOmgSold");
    TbOmgSold.SetSQL(SalesViewSQL(view_));
    TbOmgSold.SetIndexFieldNames(QStringLiteral("IDK;Rnum"));
    for (const char *quantity : {"Antal", "ResR4", "ResR5"})
        TbOmgSold.DefineField(QString::fromLatin1(quantity)).DisplayFormat =
            QStringLiteral("#0.000");
    // Lanes may share a crop code: their batches show their lane.
    ShowLaneOfSharedBatchCode(TbOmgSold);
    // The view changes the plan quantity of the batches it shows and
    // nothing else: it makes and deletes no batch (the crop windows do).
    RefuseNewAndDeletedRows(TbOmgSold);
    TbOmgSold.DefineField(QStringLiteral("Antal")).EntryRule =
        BatchQuantityEntryRule(Conn, TbOmgSold);
    // A quantity changed is one of the plan's: the area planning and the
    // budget are due, written with it, and the plan model reads it.
    TbOmgSold.PostWrite = [&Conn](Dataset &, const std::function<void()> &Write) {
        ChangeDatabaseAndHeader(Conn, [&Write] {
            Write();
            MarkPlanQuantitiesChanged();
        });
    };
    TbOmgSold.AfterPost = [](Dataset &) { ReloadBatchList(); };
    OmgSoldSrc.SetDataSet(&TbOmgSold);
}

void TInData::ChooseView(SalesView View)
{
    TbOmgSold.Close();
    view_ = View;
    TbOmgSold.SetSQL(SalesViewSQL(view_));
}

void TInData::ShowView(SalesView View)
{
    ChooseView(View);
    TbOmgSold.Open();
}

} // namespace brumeo
