/*
 * Shows the dialog for cutting off the beginning of the time axis: a combo box holding every
 * period of the TidAxel table, and nine rows giving the earliest dated entry of each dated table.
 * EarliestDatedRows asks FirstDated once per table or date column and fills a fixed array of
 * captions and texts. FormShow refills the combo box and the labels on each showing. OK's click
 * sets confirmed_, and FormCloseQuery lets an OK close go ahead only when confirmed_ is set.
 */
#include "shell/timeaxisdeletionform.h"

#include "core/db/maindatamodule.h"
#include "core/time/periods.h"
#include "platform/ui/application.h"
#include "platform/ui/waitcursor.h"
#include "shell/olddatadialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

FormInstance<TTidDelForm> TidDelForm;

namespace {

// The first value of the column Column of Table that sorts after "0", with
// the values of the other columns of that row.
QVariantList FirstDated(Connection &Conn, const char *Table, const char *Column,
                        const char *Other = nullptr)
{
    // Dates are compared as text, so rows with an empty date, or a date that sorts at or below
    // "0", are skipped. With Other the query takes more columns: FirstDated(Conn, "Pris",
    // "TmSPeriod", "ProduktKod") gives "SELECT TmSPeriod, ProduktKod FROM Pris WHERE TmSPeriod >
    // '0' ORDER BY TmSPeriod LIMIT 1".
    const QString sql = QStringLiteral("SELECT %2%3 FROM %1 WHERE %2 > '0' ORDER BY %2 LIMIT 1")
                            .arg(QLatin1String(Table), QLatin1String(Column),
                                 Other ? QStringLiteral(", ") + QLatin1String(Other) : QString());
    Statement s = Conn.prepare(sql);
    QVariantList row;
    // No matching row gives an empty list, which callers test before indexing. A null column
    // becomes an invalid QVariant, and any other column becomes its trimmed text.
    if (s.step())
        for (int i = 0; i < s.columnCount(); ++i)
            row << (s.isNull(i) ? QVariant() : QVariant(s.columnText(i).trimmed()));
    return row;
}

} // namespace

std::array<EarliestRow, 9> EarliestDatedRows(Connection &Conn)
{
    std::array<EarliestRow, 9> out;
    const QString in = QStringLiteral("  i  ");
    // An index that is never set keeps an empty caption and an empty text, so the dialog shows a
    // blank row for a table without dated rows.
    auto set = [&out](int i, const char16_t *caption, const QString &text) {
        out[static_cast<std::size_t>(i)] = {QString::fromUtf16(caption), text};
    };
    QVariantList r = FirstDated(Conn, "Pris", "TmSPeriod", "ProduktKod");
    if (!r.isEmpty())
        set(0, u"prisangivelse är", r[0].toString() + in + r[1].toString());

    // Batches: the earliest of start, development start and batch-row time
    // point, with the batch it belongs to.
    r = FirstDated(Conn, "Omg", "TmSStart", "IDK, ID");
    if (!r.isEmpty()) {
        QString t = r[0].toString();
        QString idk = r[1].toString();
        QString id = r[2].toString();
        const QVariantList utv = FirstDated(Conn, "Omg", "TmSUtv0", "IDK, ID");
        // Period texts are compared as strings. The development start replaces the start, and the
        // batch that owns it, only when it sorts strictly earlier.
        if (!utv.isEmpty() && utv[0].toString() < t) {
            t = utv[0].toString();
            idk = utv[1].toString();
            id = utv[2].toString();
        }
        // OmgRnum of the earliest batch row is looked up as the Recnum of Omg to name its batch.
        // If no batch matches, the earlier time is shown with the batch found before.
        const QVariantList rad = FirstDated(Conn, "OmgRad", "TmSTPkt", "OmgRnum");
        if (!rad.isEmpty() && rad[0].toString() < t) {
            t = rad[0].toString();
            Statement s = Conn.prepare(QStringLiteral("SELECT IDK, ID FROM Omg WHERE Recnum = ?"));
            s.bind({rad[1]});
            if (s.step()) {
                idk = s.columnText(0).trimmed();
                id = s.columnText(1).trimmed();
            }
        }
        set(1, u"omgångsdata är", t + in + idk + QStringLiteral("  ") + id);
    }
    r = FirstDated(Conn, "EAPris", "TmSPeriod");
    if (!r.isEmpty())
        set(2, u"energiprisrad är", r[0].toString());
    r = FirstDated(Conn, "MaterialPris", "TmSTPkt", "MatKod");
    if (!r.isEmpty())
        set(3, u"materialpris är", r[0].toString() + in + r[1].toString());
    r = FirstDated(Conn, "LikvBud", "TmSMonth");
    if (!r.isEmpty()) {
        // The budget row shows the first planning period (TmSW) whose budget period TmSM lies
        // strictly after the earliest LikvBud month. The text is empty when no such period exists.
        const QVariant first = Conn.queryValue(
            QStringLiteral("SELECT TmSW FROM TidAxel WHERE TmSM > ? ORDER BY TmSW LIMIT 1"),
            {r[0]});
        set(4, u"budgetperiod är", first.isNull() ? QString() : first.toString().trimmed());
    }
    const std::pair<const char *, const char16_t *> books[] = {{"Dagbok", u"dagboksrad är"},
                                                               {"Sprutbok", u"sprutboksrad är"},
                                                               {"Vattenbok", u"vattenboksrad är"}};
    // The books fill indices 5, 6 and 7 in the order Dagbok, Sprutbok, Vattenbok. Index 8 is left
    // for development times.
    int i = 5;
    for (const auto &[table, caption] : books) {
        r = FirstDated(Conn, table, "TPkt");
        if (!r.isEmpty())
            set(i, caption, r[0].toString());
        ++i;
    }
    r = FirstDated(Conn, "UtvTidRad", "TmSTPkt");
    if (!r.isEmpty())
        set(8, u"utvecklingstidsrad är", r[0].toString());
    return out;
}

TTidDelForm::TTidDelForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("TidDelForm"));
    setWindowTitle(QStringLiteral("Radera början av tidsaxeln"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // only a period of the list is taken
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    auto *grid = new QGridLayout(this);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(QStringLiteral("Radera t.o.m "), this));
    choice->addWidget(ComboBox1);
    grid->addLayout(choice, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tidigaste"), this), 1, 0);
    for (int i = 0; i < 9; ++i) {
        CaptionLabels[static_cast<std::size_t>(i)] = new QLabel(this);
        ValueLabels[static_cast<std::size_t>(i)] = new QLabel(this);
        grid->addWidget(CaptionLabels[static_cast<std::size_t>(i)], i + 2, 0);
        grid->addWidget(ValueLabels[static_cast<std::size_t>(i)], i + 2, 1);
    }
    grid->addWidget(
        new QLabel(QStringLiteral("Vid radering av tidsaxel araderas även data för dessa "
                                  "tidpunkter i andra tabeller"),
                   this),
        11, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonAvbryt);
    grid->addLayout(buttons, 12, 0, 1, 2);
    // ButtonOKClick decides confirmed_, which FormCloseQuery then checks before OK's modal result
    // may close the dialog.
    connect(ButtonOK, &QPushButton::clicked, this, Reported([this] { ButtonOKClick(); }));
    SetButtonResult(ButtonOK, ModalResult::Ok);
    SetButtonResult(ButtonAvbryt, ModalResult::Cancel);
}

QString TTidDelForm::ChosenPeriod() const
{
    return ComboBox1->currentText().trimmed();
}

void TTidDelForm::FormShow()
{
    WaitCursor wait;
    // Reset on each showing, so a confirmation from an earlier opening cannot let OK close this
    // one.
    confirmed_ = false;
    Connection &conn = MastData->ADOConn;
    ComboBox1->clear();
    QStringList periods;
    {
        Statement s = conn.prepare(QStringLiteral("SELECT W FROM TidAxel ORDER BY W"));
        while (s.step())
            periods << PeriodCodeToText(static_cast<int>(s.columnInt(0)));
    }
    ComboBox1->addItems(periods);
    // The proposed period is placed in the edit text even when it is not one of the listed
    // periods.
    ComboBox1->setEditText(ProposedPeriod.trimmed());
    const std::array<EarliestRow, 9> rows = EarliestDatedRows(conn);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CaptionLabels[i]->setText(rows[i].Caption);
        ValueLabels[i]->setText(rows[i].Text);
    }
}

bool TTidDelForm::FormCloseQuery()
{
    // Any result other than OK, such as Avbryt, closes at once.
    return GetModalResult() != ModalResult::Ok || confirmed_;
}

void TTidDelForm::ButtonOKClick()
{
    // Without a question the dialog was shown for information only.
    if (Question.isEmpty()) {
        confirmed_ = true;
        return;
    }
    // Everything up to the period goes, so only a period of the axis is
    // taken.
    confirmed_ = ConfirmListedPeriod(*ComboBox1, Question);
}

} // namespace brumeo
