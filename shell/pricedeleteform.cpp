/*
 * Asks for the first and last period of a product's price lines to delete, in two masked edits.
 * Choose proposes the product's earliest line and the latest line before the current period, then
 * runs the dialog modally and returns the trimmed texts. Nothing is checked or deleted here.
 */
#include "shell/pricedeleteform.h"

#include "core/time/periodorder.h"
#include "platform/db/connection.h"
#include "platform/ui/maskedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TPrisDelForm> PrisDelForm;

TPrisDelForm::TPrisDelForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("PrisDelForm"));
    setWindowTitle(QStringLiteral("Radera"));
    MaskEdit1 = new MaskEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new MaskEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    for (MaskEdit *e : {MaskEdit1, MaskEdit2})
        e->SetEditMask(QStringLiteral("0000\\-000;1;_"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    SetButtonResult(ok, ModalResult::Ok);
    SetButtonResult(cancel, ModalResult::Cancel);
    auto *layout = new QGridLayout(this);
    auto *from = new QLabel(QStringLiteral("Fr.o.m startvecka"), this);
    auto *to = new QLabel(QStringLiteral("T.o.m startvecka"), this);
    from->setBuddy(MaskEdit1);
    to->setBuddy(MaskEdit2);
    layout->addWidget(from, 0, 0);
    layout->addWidget(MaskEdit1, 0, 1);
    layout->addWidget(to, 1, 0);
    layout->addWidget(MaskEdit2, 1, 1);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
}

std::optional<PeriodRange> TPrisDelForm::Choose(Connection &Conn, const QString &Product,
                                                const QString &CurrentPeriod)
{
    const QString product = Product.trimmed();
    // The first row of the ascending sort is the earliest line. A null result means the product
    // has no lines, and then the dialog is not shown.
    const QVariant first = Conn.queryValue(
        QStringLiteral("SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? ORDER BY TmSPeriod"),
        {product});
    if (first.isNull())
        return std::nullopt;
    // In descending order, the first row is the latest line before CurrentPeriod. For example,
    // lines P1, P2 and P3 with the current line at P3 propose P1 to P2. With no line before it, To
    // is left blank.
    const QVariant before =
        Conn.queryValue(QStringLiteral("SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? AND ")
                            + PeriodTimeSql(u"TmSPeriod", PeriodOrder::Before)
                            + QStringLiteral(" ORDER BY TmSPeriod DESC"),
                        {product, CurrentPeriod.trimmed()});
    MaskEdit1->SetValue(first.toString().trimmed());
    MaskEdit2->SetValue(before.isNull() ? QString() : before.toString().trimmed());
    MaskEdit1->setFocus();
    if (ShowModal() != ModalResult::Ok)
        return std::nullopt;
    // The texts are not checked against the axis or against each other.
    return PeriodRange{MaskEdit1->Value().trimmed(), MaskEdit2->Value().trimmed()};
}

} // namespace brumeo
