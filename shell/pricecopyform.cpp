/*
 * Asks which of a product's price lines to copy and the period the copy starts at, and refuses OK
 * until CheckPriceCopy accepts the three periods. Choose fills the editable boxes, holds the
 * connection and product in conn_ and product_ only while the modal dialog runs, and returns the
 * trimmed texts. FormCloseQuery checks them without writing; on a refusal it shows
 * PriceCopyRefusal's text and puts the focus on the box to mend.
 */
#include "shell/pricecopyform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TPrisCopyForm> PrisCopyForm;

TPrisCopyForm::TPrisCopyForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("PrisCopyForm"));
    setWindowTitle(QStringLiteral("Kopiera priser"));
    auto *layout = new QGridLayout(this);
    int row = 0;
    // One labelled, editable row per box: NoInsert keeps typed periods out of the lists, and row
    // moves down so the buttons land below the last box.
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
    // From and To list only the periods where the product has a line; the target list takes every
    // axis period, indexed from 1 to TimeAxisCount.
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
    // With the current line at period P, From proposes P and To the axis period after P. The
    // target proposes the period just after the product's last line, or the first axis period when
    // the product has none.
    const QString current = CurrentPeriod.trimmed();
    FromBox->setEditText(current);
    ToBox->setEditText(NextAxisPeriodText(current));
    if (own.isEmpty())
        TargetBox->setEditText(axis.isEmpty() ? QString() : axis.first());
    else
        TargetBox->setEditText(NextAxisPeriodText(own.last()));
    FromBox->setFocus();
    // conn_ is set only for the modal run, so a close query outside it checks nothing.
    conn_ = &Conn;
    product_ = Product.trimmed();
    const ModalResult result = ShowModal();
    conn_ = nullptr;
    if (result != ModalResult::Ok)
        return std::nullopt;
    // The texts come back as typed. The caller copies them later and may still be refused if the
    // lines change meanwhile.
    return PriceCopyChoice{FromBox->currentText().trimmed(), ToBox->currentText().trimmed(),
                           TargetBox->currentText().trimmed()};
}

bool TPrisCopyForm::FormCloseQuery()
{
    // Only OK is checked; Cancel and the close box always go.
    if (GetModalResult() != ModalResult::Ok || !conn_)
        return true;
    const QString from = FromBox->currentText().trimmed(), to = ToBox->currentText().trimmed(),
                  target = TargetBox->currentText().trimmed();
    const PriceCopyOutcome outcome = CheckPriceCopy(*conn_, product_, from, to, target);
    if (outcome == PriceCopyOutcome::Copied)
        return true;
    // Returning false keeps the dialog open with the typed periods.
    ShowWarning(PriceCopyRefusal(outcome));
    // The box to mend: the first period off the axis, else the target.
    QComboBox *where = TargetBox;
    // NotOnAxis has three causes, tested in box order: From off the axis, To off the axis, or From
    // after To. For example, From at index 5 and To at 3 focuses To.
    if (outcome == PriceCopyOutcome::NotOnAxis) {
        if (PeriodTextToIndex(from) < 1)
            where = FromBox;
        else if (PeriodTextToIndex(to) < 1 || PeriodTextToIndex(from) > PeriodTextToIndex(to))
            where = ToBox;
    }
    where->setFocus();
    where->lineEdit()->selectAll();
    return false;
}

// Copied falls through to an empty string.
QString PriceCopyRefusal(PriceCopyOutcome Outcome)
{
    switch (Outcome) {
    case PriceCopyOutcome::NotOnAxis:
        return ProgramText("Välj perioder på tidsaxeln, den första inte efter den sista.",
                           "Choose periods of the time axis, the first not after the last.");
    case PriceCopyOutcome::PastAxisEnd:
        return ProgramText("Kopian skulle nå förbi tidsaxelns slut. Inget har kopierats.",
                           "The copy would reach past the end of the time axis. Nothing was "
                           "copied.");
    case PriceCopyOutcome::TargetOccupied:
        return ProgramText("Priser finns i den period som du försöker kopiera till. "
                           "Kopieringen kan därför inte genomföras!",
                           "There are prices in the period you are copying to. The copy cannot "
                           "be made!");
    case PriceCopyOutcome::Copied:
        break;
    }
    return QString();
}

} // namespace brumeo
