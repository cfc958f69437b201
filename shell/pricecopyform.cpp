#include "shell/pricecopyform.h"

#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TPrisCopyForm> PrisCopyForm;

TPrisCopyForm::TPrisCopyForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("PrisCopyForm"));
    setWindowTitle(QStringLiteral("Kopiera priser"));
    auto *layout = new QGridLayout(this);
    int row = 0;
    auto box = [&](const char *name, const char *caption) {
        auto *b = new QComboBox(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setMaxVisibleItems(20);
        b->setMinimumContentsLength(9);
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(b);
        layout->addWidget(label, row, 0);
        layout->addWidget(b, row, 1);
        ++row;
        return b;
    };
    FromBox = box("FromBox", "Fr.o.m");
    ToBox = box("ToBox", "T.o.m");
    TargetBox = box("TargetBox", "Kopiera till");
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    SetButtonResult(ok, ModalResult::Ok);
    SetButtonResult(cancel, ModalResult::Cancel);
    layout->addWidget(ok, row, 0);
    layout->addWidget(cancel, row, 1);
}

std::optional<PriceCopyChoice> TPrisCopyForm::Choose(Connection &Conn, const QString &Product,
                                                     const QString &CurrentPeriod)
{
    QStringList own;
    {
        Statement s = Conn.prepare(
            QStringLiteral("SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? ORDER BY TmSPeriod"));
        s.bind({Product.trimmed()});
        while (s.step())
            own.append(s.columnText(0).trimmed());
    }
    QStringList axis;
    for (int i = 1; i <= TimeAxisCount(); ++i)
        axis.append(TimeAxis[static_cast<std::size_t>(i)].TmSW.trimmed());
    FromBox->clear();
    FromBox->addItems(own);
    ToBox->clear();
    ToBox->addItems(own);
    TargetBox->clear();
    TargetBox->addItems(axis);
    const QString current = CurrentPeriod.trimmed();
    FromBox->setEditText(current);
    ToBox->setEditText(NextAxisPeriodText(current));
    if (own.isEmpty())
        TargetBox->setEditText(axis.isEmpty() ? QString() : axis.first());
    else
        TargetBox->setEditText(NextAxisPeriodText(own.last()));
    FromBox->setFocus();
    if (ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return PriceCopyChoice{FromBox->currentText().trimmed(), ToBox->currentText().trimmed(),
                           TargetBox->currentText().trimmed()};
}

} // namespace brumeo
