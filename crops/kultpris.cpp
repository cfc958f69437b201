/*
 * Builds the read-only "Priser" window as a grid bound through PrisSrc to the main data module's
 * TbOmgPris, with five fixed columns. The window title and the column titles follow
 * GlobSettings.EngelskText. They are set at construction and again on every FormShow, so a
 * language change shows the next time the window opens.
 */
#include "crops/kultpris.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/dbgrid.h"

#include <QVBoxLayout>

namespace brumeo {

FormInstance<TKultPris> KultPris;

TKultPris::TKultPris(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("KultPris"));
    Dataset &prices = MastData->TbOmgPris;
    PrisSrc.SetDataSet(&prices);
    // Both price fields display with two decimals, so 12.5 shows as "12.50".
    for (const char *price : {"Pris1", "Pris2"})
        prices.DefineField(QString::fromLatin1(price)).DisplayFormat = QStringLiteral("#.00");

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&PrisSrc);
    std::vector<DbGridColumn> columns;
    for (const auto &[field, width] :
         {std::pair{"ProduktKod", 80}, std::pair{"TmSPeriod", 80}, std::pair{"Pris1", 70},
          std::pair{"Pris2", 70}, std::pair{"Sell", 40}}) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Width = width;
        c.ReadOnly = true;
        columns.push_back(c);
    }
    DBGrid1->SetColumns(columns);
    DBGrid1->SetReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    SetLanguage();
    resize(400, 480);
}

void TKultPris::FormShow()
{
    SetLanguage();
}

void TKultPris::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Prices") : QStringLiteral("Priser"));
    const char *const sv[] = {"Produkt", "Period", "Pris1", "Pris2", "Sälj"};
    const char *const en[] = {"Product", "Period", "Price 1", "Price 2", "Sale"};
    // The index runs over the five columns in the order SetColumns added them, so sv and en must
    // stay in that same order.
    for (int c = 0; c < 5; ++c)
        DBGrid1->SetColumnTitle(c, QString::fromUtf8(english ? en[c] : sv[c]));
}

} // namespace brumeo
