/*
 * Builds the sales-limits window on top of PriceWindow: a grid of the four limit columns,
 * captioned rows for the product's code, unit, name and description, and a Min/Max button. The
 * button settles any typed line and posts it, asks the limits dialog for a range of periods with a
 * minimum and maximum sale, and writes those limits for the current product. It then requeries the
 * price table so the grid shows the new limits.
 */
#include "shell/salesrestrictionform.h"

#include "core/db/maindatamodule.h"
#include "economy/saleslimitform.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "shell/pricecommands.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TPrisForm2> PrisForm2;

namespace {

std::vector<DbGridColumn> LimitColumns()
{
    std::vector<DbGridColumn> columns;
    // Each column's title is its field name as it stands, in the order Pris1, Pris2, MinSale,
    // MaxSale.
    for (const char *name : {"Pris1", "Pris2", "MinSale", "MaxSale"}) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(name);
        c.Title = c.FieldName;
        columns.push_back(c);
    }
    return columns;
}

} // namespace

TPrisForm2::TPrisForm2(QWidget *parent) : PriceWindow(parent, LimitColumns(), false)
{
    setObjectName(QStringLiteral("PrisForm2"));
    setWindowTitle(QStringLiteral("Produkter och Priser"));
    const std::pair<const char *, QWidget *> rows[] = {{"ProduktKod", CodeEdit},
                                                       {"Enh.", UnitEdit},
                                                       {"Namn", NameEdit},
                                                       {"Beskrivning", DescriptionMemo}};
    int row = 0;
    // Each caption label is the buddy of its edit and sits in column 0 of the row, with the edit
    // in column 1.
    for (const auto &[caption, edit] : rows) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(edit);
        FieldsLayout->addWidget(label, row, 0);
        FieldsLayout->addWidget(edit, row, 1);
        ++row;
    }
    MinMaxButton = new QPushButton(QStringLiteral("Min/Max"), this);
    MinMaxButton->setObjectName(QStringLiteral("MinMaxButton"));
    ButtonRow->addWidget(MinMaxButton);
    ButtonRow->addStretch();
    connect(MinMaxButton, &QPushButton::clicked, this, Reported([this] { MinMaxClick(); }));
    resize(560, 560);
}

void TPrisForm2::MinMaxClick()
{
    // A line typed and not yet stored is asked about first: Cancel sets no
    // limit and stores nothing (the limits dialog's Cancel would leave it
    // stored).
    const QString product = CurrentProduct();
    // With no product under the cursor, or when settling the open edits is refused or cancelled,
    // nothing is asked and nothing is stored.
    if (product.isEmpty() || !SettleOpenEdits())
        return;
    // The settled line is posted before the dialog opens, so the limits are written over a stored
    // line.
    PostPending();
    const std::optional<SalesLimitChoice> choice =
        SalesLimitForm->Choose(MastData->ADOConn, MastData->TbPris);
    if (!choice)
        return;
    SetSalesLimits(MastData->ADOConn, product, choice->From, choice->To, choice->MinSale,
                   choice->MaxSale);
    // The cursor ends on the line after the range.
    Dataset &pris = MastData->TbPris;
    // Requery rereads the lines the limits were just written to. Locate looks for the line whose
    // TmSPeriod matches the first eight characters of the range's last period, and Next steps past
    // it; when no line matches, the cursor stays where Requery left it.
    pris.Requery();
    if (pris.Locate(QStringLiteral("TmSPeriod"), choice->To.left(8)))
        pris.Next();
}

} // namespace brumeo
