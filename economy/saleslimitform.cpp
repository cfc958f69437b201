/*
 * A modal dialog sets a range of price periods and a minimum and maximum sale. Choose can prefill
 * it from the current price line. The from-period is that line's TmSPeriod, the to-period is the
 * product's latest TmSPeriod in Pris, and the limits are the line's MinSale and MaxSale. When OK
 * closes the dialog, FormCloseQuery runs Checked(true), which tests the periods against the time
 * axis, their order, both numbers and then SalesLimitProblem, and warns about the first failure.
 * After the dialog closes, Choose runs the same check silently to build the SalesLimitChoice.
 */
#include "economy/saleslimitform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/rules/productrules.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/validateonexit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TSalesLimitForm> SalesLimitForm;

TSalesLimitForm::TSalesLimitForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("SalesLimitForm"));
    MaskEdit1 = new MaskEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new MaskEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    // Both period fields share one edit mask, so their texts have the same fixed shape. That shape
    // is what lets Checked compare them as strings.
    for (MaskEdit *e : {MaskEdit1, MaskEdit2})
        e->SetEditMask(QStringLiteral("0000\\-000;1;_"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    auto *layout = new QGridLayout(this);
    // This order fixes the rows: labels_[0..3] must match the four captions in SetLanguage in the
    // same order. The buttons take row 4, after the loop.
    QWidget *const edits[] = {MaskEdit1, MaskEdit2, Edit1, Edit2};
    int row = 0;
    for (QWidget *edit : edits) {
        auto *label = new QLabel(this);
        label->setBuddy(edit);
        labels_[row] = label;
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row, 1);
        ++row;
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(this);
    ok->setDefault(true);
    SetButtonResult(ok, ModalResult::Ok);
    SetButtonResult(cancel_, ModalResult::Cancel);
    layout->addWidget(ok, row, 0);
    layout->addWidget(cancel_, row, 1);
    // Called here only after cancel_ exists, because SetLanguage sets its text.
    SetLanguage();
}

void TSalesLimitForm::SetLanguage()
{
    setWindowTitle(ProgramText("Försäljningsgränser", "Sales limits"));
    const std::pair<const char *, const char *> captions[] = {{"&Från period", "&From period"},
                                                              {"&Till period", "&To period"},
                                                              {"M&inimigräns", "M&inimum"},
                                                              {"M&aximigräns", "M&aximum"}};
    // labels_ and captions both have four entries; a fifth field needs a caption, a label slot and
    // a place in edits.
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(ProgramText(captions[i].first, captions[i].second));
    cancel_->setText(ProgramText("Avbryt", "Cancel"));
}

std::optional<SalesLimitChoice> TSalesLimitForm::Checked(bool tell)
{
    // The messages here pick their language from EngelskText directly rather than through
    // ProgramText.
    const bool english = GlobSettings.EngelskText;
    const QString from = MaskEdit1->Value().trimmed(), to = MaskEdit2->Value().trimmed();
    QString problem;
    QWidget *where = nullptr;
    // A code of 0 or less counts as a period that is not on the time axis. The from-period is
    // tested first, then the to-period, then their order, and only the first failure is kept.
    if (PeriodTextToCode(from) <= 0) {
        problem = (english ? QStringLiteral("The period is not on the time axis: ")
                           : QStringLiteral("Perioden finns inte på tidsaxeln: "))
                  + from;
        where = MaskEdit1;
    } else if (PeriodTextToCode(to) <= 0) {
        problem = (english ? QStringLiteral("The period is not on the time axis: ")
                           : QStringLiteral("Perioden finns inte på tidsaxeln: "))
                  + to;
        where = MaskEdit2;
    } else if (to < from) {
        problem = english ? QStringLiteral("The last period comes before the first.")
                          : QStringLiteral("Till-perioden ligger före från-perioden.");
        where = MaskEdit2;
    }
    double minSale = 0, maxSale = 0;
    // The !where guard stops reading once any problem is found. Only one field is ever named, and
    // a later number is not read after an earlier failure.
    for (auto [edit, value] : {std::pair{Edit1, &minSale}, std::pair{Edit2, &maxSale}})
        if (!where && !ReadTypedNumber(edit->text(), *value)) {
            problem =
                TypedNumberProblem(edit->text(), ControlCaption(*edit), TypedNumberKind::Decimal);
            where = edit;
        }
    // SalesLimitProblem runs only on two good periods and two numbers, and any problem it reports
    // puts the focus on the minimum.
    if (!where) {
        problem = SalesLimitProblem(minSale, maxSale);
        if (!problem.isEmpty())
            where = Edit1;
    }
    if (where) {
        if (tell) {
            ShowWarning(problem);
            where->setFocus();
        }
        return std::nullopt;
    }
    // The periods are returned as the trimmed mask texts, not as codes.
    return SalesLimitChoice{from, to, minSale, maxSale};
}

bool TSalesLimitForm::FormCloseQuery()
{
    // Only OK is checked; Cancel and closing the window always go.
    return GetModalResult() != ModalResult::Ok || Checked(true).has_value();
}

std::optional<SalesLimitChoice> TSalesLimitForm::Choose(Connection &Conn, Dataset &Prices)
{
    SetLanguage();
    // With no active price lines the fields keep what they showed last.
    if (Prices.Active() && !Prices.IsEmpty()) {
        const QString product =
            Prices.FieldByName(QStringLiteral("ProduktKod")).AsString().trimmed();
        MaskEdit1->SetValue(Prices.FieldByName(QStringLiteral("TmSPeriod")).AsString().trimmed());
        // The descending order puts the product's last period first, and queryValue takes that one
        // value as the to-period.
        const QVariant last = Conn.queryValue(
            QStringLiteral(
                "SELECT TmSPeriod FROM Pris WHERE ProduktKod = ? ORDER BY TmSPeriod DESC"),
            {product});
        MaskEdit2->SetValue(last.toString().trimmed());
        // A null limit is shown as "0", so an empty price line still passes the number check.
        const auto number = [&Prices](const char *name) {
            const Field &f = Prices.FieldByName(QString::fromLatin1(name));
            // Written as the grower writes numbers (a decimal comma in
            // Swedish), as the price lines show them.
            return f.IsNull() ? QStringLiteral("0") : FloatToStr(f.AsFloat());
        };
        Edit1->setText(number("MinSale"));
        Edit2->setText(number("MaxSale"));
    }
    MaskEdit1->setFocus();
    if (ShowModal() != ModalResult::Ok)
        return std::nullopt;
    // A silent re-check of the text FormCloseQuery accepted, to build the choice.
    return Checked(false);
}

} // namespace brumeo
