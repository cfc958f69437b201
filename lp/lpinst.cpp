#include "lp/lpinst.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "lp/model/lpsettingsinput.h"
#include "platform/text/numformat.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

FormInstance<TLPinst> LPinst;

namespace {

constexpr double kMaxPenalty = kLargestPenaltyPrice;

// The rows of the area types: their labels as the grower knows them.
const char16_t *const kAreaRowLabels[] = {
    u"Hela ytan     0",       u"Yttyp            1",    u" - \" -             2",
    u" - \" -             3", u" - \" -             4", u" - \" -             5",
};

// The check boxes below the table: label and box number (1-based).
const struct {
    const char16_t *label;
    int box;
} kOptionRows[] = {
    {u"Ska slaskytor användas vid LP-planeringen?", 7},
    {u"Ska Upper Bound=0 vara aktiverat?", 8},
    {u"Ska försäljningsrestriktioner användas?", 12},
    {u"Ska AUTOLD.DAT skapas för LP-planeringen", 9},
    {u"Fråga om omgångsstorlek ska vara minimigräns", 10},
    {u"Kvadratisk LP-modell", 11},
    {u"Arbetsrestriktioner vid LP-planering", 13},
};

const char16_t kSpillNote[] = u"  Slaskytor ingår alltid i yttyp 0 \n"
                              u"(totalytan) i den mån slaskytor \n"
                              u"ska användas enligt denna bild.\n"
                              u"\n"
                              u"  För övriga yttyper måste yttyp \n"
                              u"för slaskytorna anges under \n"
                              u"företagsdata - odlingsytor.";

QString PenaltyText(double Value)
{
    return FloatToStrF(Value, FloatFormat::Fixed, 7, 2);
}

void ShowYesNo(QCheckBox *Box)
{
    Box->setText(Box->isChecked() ? QStringLiteral("Ja") : QStringLiteral("Nej"));
}

} // namespace

TLPinst::TLPinst(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("LPinst"));
    setWindowTitle(QStringLiteral("Inställningar för LP-planering"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *table = new QGridLayout;
    table->addWidget(new QLabel(QStringLiteral("Yttyp"), this), 0, 0);
    table->addWidget(new QLabel(QStringLiteral("Straffpris per ytenhet\n(kr/period/m2)"), this), 0,
                     1);
    table->addWidget(new QLabel(QStringLiteral("Är slaskyta tillåten\nför denna yttyp"), this), 0,
                     2);
    for (int i = 0; i < 13; ++i) {
        CheckBox[static_cast<std::size_t>(i)] = new QCheckBox(this);
        CheckBox[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("CheckBox%1").arg(i + 1));
    }
    for (int t = 0; t < 6; ++t) {
        QLineEdit *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(t + 1));
        Edit[static_cast<std::size_t>(t)] = edit;
        table->addWidget(new QLabel(QString::fromUtf16(kAreaRowLabels[t]), this), t + 1, 0);
        table->addWidget(edit, t + 1, 1);
        table->addWidget(CheckBox[static_cast<std::size_t>(t)], t + 1, 2);
        ExitValidator::Attach(edit, [this, t] { return EditExit(t); });
    }
    top->addLayout(table);
    auto *note = new QLabel(QString::fromUtf16(kSpillNote), this);
    note->setFocusPolicy(Qt::NoFocus);
    top->addWidget(note);
    outer->addLayout(top);

    auto *options = new QGridLayout;
    int row = 0;
    for (const auto &option : kOptionRows) {
        options->addWidget(new QLabel(QString::fromUtf16(option.label), this), row, 0);
        options->addWidget(CheckBox[static_cast<std::size_t>(option.box - 1)], row, 1);
        ++row;
    }
    outer->addLayout(options);
    for (int i = 0; i < 13; ++i)
        connect(CheckBox[static_cast<std::size_t>(i)], &QCheckBox::clicked, this,
                [this, i] { CheckBoxClick(i); });

    typed_ = new TypedFields(this);
    typed_->Watch({Edit[0], Edit[1], Edit[2], Edit[3], Edit[4], Edit[5]});

    Button1 = new QPushButton(QStringLiteral("Stäng"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    outer->addLayout(buttons);
    outer->addWidget(new QStatusBar(this));
}

bool &TLPinst::Option(int Index)
{
    // CheckBox1..CheckBox10 are LPVal[0..9], then the three model options.
    if (Index < 10)
        return Gnd.LPVal[Index];
    if (Index == 10)
        return Gnd.LPKvadratisk;
    if (Index == 11)
        return Gnd.LPForsaljning;
    return Gnd.LPArbete;
}

void TLPinst::FormActivate()
{
    // Filled as the window opens. Coming back to it, the window shows the
    // options as the header now holds them (read again or changed
    // meanwhile), but for a penalty typed and not yet left, which stays as
    // typed.
    if (!ComingBack()) {
        FillFromHeader();
        typed_->AllTaken();
    } else if (EncodePlanHeader(Gnd) != filledFrom_) {
        typed_->Refill([this] { FillFromHeader(); });
    }
}

void TLPinst::FillFromHeader()
{
    filledFrom_ = EncodePlanHeader(Gnd);
    for (int t = 0; t < 6; ++t)
        Edit[static_cast<std::size_t>(t)]->setText(PenaltyText(Gnd.Straffpris[t]));
    for (int i = 0; i < 13; ++i) {
        QCheckBox *box = CheckBox[static_cast<std::size_t>(i)];
        box->setChecked(Option(i));
        ShowYesNo(box);
    }
}

bool TLPinst::CheckRange(const QString &Text, double Min, double Max, double &Value)
{
    const auto refusal = brumeo::CheckRange(Text, Min, Max, Value);
    if (!refusal)
        return true;
    SystemMessageBox(refusal->Text, refusal->Caption);
    return false;
}

bool TLPinst::EditExit(int Index)
{
    QLineEdit *edit = Edit[static_cast<std::size_t>(Index)];
    // An edit not typed into shows the stored price with two decimals
    // (5,005 as 5,01): leaving it keeps the price as stored.
    if (!typed_->Typed(edit) && edit->text() == PenaltyText(Gnd.Straffpris[Index]))
        return true;
    double value = 0;
    if (!CheckRange(edit->text().trimmed(), 0, kMaxPenalty, value))
        return false;
    TakePenalty(Index, value);
    return true;
}

void TLPinst::TakePenalty(int Index, double Value)
{
    QLineEdit *edit = Edit[static_cast<std::size_t>(Index)];
    // Stored as it is taken: a command that reads the header meanwhile (a
    // window of the time axis, the LP export) finds the price shown here. A
    // header that cannot be written says why and keeps the price typed.
    StoreHeaderSetting([&] { Gnd.Straffpris[Index] = Value; });
    edit->setText(PenaltyText(Value));
    typed_->Taken(edit);
    filledFrom_ = EncodePlanHeader(Gnd);
}

bool TLPinst::FormCloseQuery()
{
    // A price typed and not yet taken (the window closed by its close box
    // while the edit had the focus) is taken as leaving the edit takes it;
    // one the range refuses is told, and the grower mends it or closes the
    // window without it.
    for (int t = 0; t < 6; ++t) {
        QLineEdit *edit = Edit[static_cast<std::size_t>(t)];
        if (!typed_->Typed(edit))
            continue;
        double value = 0;
        if (const auto refusal = brumeo::CheckRange(edit->text().trimmed(), 0, kMaxPenalty, value);
            !refusal)
            TakePenalty(t, value);
        else if (!CloseWithoutRefusedField(refusal->Text, refusal->Caption)) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            return false;
        }
    }
    return true;
}

bool TLPinst::FormKeyDown(QKeyEvent &Key)
{
    // Escape gives up the prices typed and not yet taken, and stores
    // nothing: the edits show the prices stored. With nothing typed it
    // closes the window.
    if (Key.key() != Qt::Key_Escape || (Key.modifiers() & ~Qt::KeypadModifier))
        return false;
    const bool typed = std::ranges::any_of(Edit, [this](QLineEdit *e) { return typed_->Typed(e); });
    if (!typed)
        return false;
    typed_->AllTaken();
    FillFromHeader();
    return true;
}

void TLPinst::CheckBoxClick(int Index)
{
    QCheckBox *box = CheckBox[static_cast<std::size_t>(Index)];
    const bool ticked = box->isChecked();
    if (!RunReported([&] { StoreHeaderSetting([&] { Option(Index) = ticked; }); }))
        box->setChecked(!ticked); // the option stays as the header holds it
    ShowYesNo(box);
    filledFrom_ = EncodePlanHeader(Gnd);
}

void TLPinst::FormClose()
{
    // Each option was written as it was taken; the header is written once
    // more as the window closes. The options belong to the plan: without an
    // open plan there is no header file to write them to.
    if (MastData && MastData->ADOConn.isOpen())
        WritePlanHeader();
}

} // namespace brumeo
