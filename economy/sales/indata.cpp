#include "economy/sales/indata.h"

#include "core/db/sharedcodelane.h"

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
