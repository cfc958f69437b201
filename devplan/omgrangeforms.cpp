/*
 * Builds the four range dialogs on one shared base. BatchRangeDialog makes the from and to labels,
 * the unit label and the OK/Cancel row in a grid, and each dialog's constructor adds its own
 * fields in the rows below through PlaceRange and grid_. Ask sets the labels in the program's
 * language and in the plan's period kind, seeds the fields from the caller, runs the dialog
 * modally and reads every field back into an answer, whether or not OK was pressed, so callers go
 * by answer.ok. FormCloseQuery checks an OK close, and returning false keeps the dialog open with
 * the focus on the field at fault.
 */
#include "devplan/omgrangeforms.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "core/time/periodmessages.h"
#include "core/time/periods.h"
#include "crops/cropchoice.h"
#include "crops/dialogparts.h"
#include "platform/text/typednumber.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/validateonexit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace brumeo {

// Each Ask sets all of its texts and fields anew, so a dialog shown again starts from what the
// caller proposes and not from its last use.
FormInstance<TOmgBoundForm> OmgBoundForm;
FormInstance<TOmgPrisForm> OmgPrisForm;
FormInstance<TOmgPlantForm> OmgPlantForm;
FormInstance<TOmgKultValForm> OmgKultValForm;

namespace {

// An editable drop-down without completion: Return on a text shown selected
// (the box entered by Tab) would replace it by the completion of an empty
// prefix, the list's first item, and that completion would take the Return
// instead of OK.
void DropCompletion(QComboBox &Box)
{
    // With no completer, Return in the box reaches the dialog's buttons, and the text stays as
    // typed.
    Box.setCompleter(nullptr);
}

} // namespace

// ------------------------------------------------------------ BatchRangeDialog

BatchRangeDialog::BatchRangeDialog(QWidget *parent) : Dialog(parent)
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    UnitLabel = new QLabel(this);
    grid_ = new QGridLayout(this);
    // The buttons are made in the base constructor, so Button1 already exists when the derived
    // constructors end their tab order on it; row 10 keeps the buttons below rows 1 to 3, the
    // highest rows the dialogs add.
    grid_->addLayout(OkCancelRow(*this, Button1, Button2), 10, 0, 1, 5);
}

// Row 0 runs label, field, label, field, unit in columns 0 to 4, and each label is the buddy of
// the field after it.
void BatchRangeDialog::PlaceRange(QWidget *From, QWidget *To)
{
    Label1->setBuddy(From);
    Label2->setBuddy(To);
    grid_->addWidget(Label1, 0, 0);
    grid_->addWidget(From, 0, 1);
    grid_->addWidget(Label2, 0, 2);
    grid_->addWidget(To, 0, 3);
    grid_->addWidget(UnitLabel, 0, 4);
}

void BatchRangeDialog::SetUnit(const char *Week, const char *WeekEnglish, const char *Month,
                          const char *MonthEnglish, const char *Day, const char *DayEnglish)
{
    // Example: 12 periods a year gives the month text and 365 gives the day text; 52, and any
    // other count from 13 to 300, gives the week text.
    if (Gnd.PeriodsPerYear == 12)
        UnitLabel->setText(ProgramText(Month, MonthEnglish));
    else if (Gnd.PeriodsPerYear > 300)
        UnitLabel->setText(ProgramText(Day, DayEnglish));
    else
        UnitLabel->setText(ProgramText(Week, WeekEnglish));
}

// Sets the texts every range dialog shares; each Ask calls it before setting its own texts.
void BatchRangeDialog::ApplyRangeLanguage()
{
    Label1->setText(ProgramText("Fr.o.m ", "From "));
    Label2->setText(ProgramText("T.o.m ", "To "));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
}

// From is checked before To, so an undefined From is the one reported; a text that ParsePeriodText
// reads as 0 counts as no period. The order is checked only once both are periods.
bool BatchRangeDialog::RangeAccepted(QWidget *FromField, const QString &From, QWidget *ToField,
                                     const QString &To)
{
    for (const auto &[field, text] : {std::pair{FromField, From}, std::pair{ToField, To}})
        if (ParsePeriodText(text.trimmed()) == 0) {
            ShowInfoText(UndefinedPeriodMessage());
            field->setFocus();
            return false;
        }
    // A non-empty problem text is the whole message to show, and the To field takes the focus for
    // any order problem.
    if (const QString problem = RangeOrderProblem(
            From, To, false, ProgramText("inget ändras.", "nothing would change."));
        !problem.isEmpty()) {
        ShowInfoText(problem);
        ToField->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------ TOmgBoundForm

TOmgBoundForm::TOmgBoundForm(QWidget *parent) : BatchRangeDialog(parent)
{
    setObjectName(QStringLiteral("OmgBoundForm"));
    MaskEdit1 = NewPeriodField(this, "MaskEdit1");
    MaskEdit2 = NewPeriodField(this, "MaskEdit2");
    PlaceRange(MaskEdit1, MaskEdit2);
    // Rows 1 and 2 hold the market minimum and maximum, each with its own plants label, and the
    // tab order runs from, to, min, max, then OK.
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    OvcNumericField1->SetPicture(QStringLiteral("#######.###"));
    OvcNumericField2 = new NumericField(this);
    OvcNumericField2->setObjectName(QStringLiteral("OvcNumericField2"));
    OvcNumericField2->SetPicture(QStringLiteral("#######.###"));
    minLabel_ = new QLabel(this);
    maxLabel_ = new QLabel(this);
    minUnit_ = new QLabel(this);
    maxUnit_ = new QLabel(this);
    minLabel_->setBuddy(OvcNumericField1);
    maxLabel_->setBuddy(OvcNumericField2);
    grid_->addWidget(minLabel_, 1, 0);
    grid_->addWidget(OvcNumericField1, 1, 1);
    grid_->addWidget(minUnit_, 1, 2);
    grid_->addWidget(maxLabel_, 2, 0);
    grid_->addWidget(OvcNumericField2, 2, 1);
    grid_->addWidget(maxUnit_, 2, 2);
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, OvcNumericField1);
    setTabOrder(OvcNumericField1, OvcNumericField2);
    setTabOrder(OvcNumericField2, Button1);
}

// The answer carries the typed values even after Cancel; only ok tells the caller whether to write
// them.
BoundAnswer TOmgBoundForm::Ask(const QString &From, const QString &To, double MarknMin,
                               double MarknMax)
{
    setWindowTitle(ProgramText("Skriv in marknadsrestriktioner på befintliga omgångar",
                               "Enter market limits on existing batches"));
    ApplyRangeLanguage();
    SetUnit("skördevecka", "harvest week", "Skördemånad", "Harvest month", "Skördedag",
            "Harvest day");
    minLabel_->setText(ProgramText("Markn.min", "Market min"));
    maxLabel_->setText(ProgramText("Markn.max", "Market max"));
    minUnit_->setText(ProgramText("plantor", "plants"));
    maxUnit_->setText(ProgramText("plantor", "plants"));
    MaskEdit1->SetValue(From);
    MaskEdit2->SetValue(To);
    OvcNumericField1->SetAsFloat(MarknMin);
    OvcNumericField2->SetAsFloat(MarknMax);
    MaskEdit1->setFocus();
    BoundAnswer answer;
    // An OK close passes FormCloseQuery first, so when ok is true the range and limits read below
    // have been checked.
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.From = MaskEdit1->Value();
    answer.To = MaskEdit2->Value();
    answer.MarknMin = OvcNumericField1->AsFloat();
    answer.MarknMax = OvcNumericField2->AsFloat();
    return answer;
}

// A close other than OK passes unchecked, so a wrong range can always be dismissed. With OK the
// checks run in order (range, each field's own problem, then whether the batch column can store
// the value), and the first failure keeps the dialog open.
bool TOmgBoundForm::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    if (!RangeAccepted(MaskEdit1, MaskEdit1->Value(), MaskEdit2, MaskEdit2->Value()))
        return false;
    for (NumericField *field : {OvcNumericField1, OvcNumericField2})
        if (const QString problem = field->Problem(ControlCaption(*field)); !problem.isEmpty()) {
            RefuseInField(field, problem);
            return false;
        }
    // A maximum above the threshold of no bound is stored as that bound.
    const double max = OvcNumericField2->AsFloat();
    // Example: a maximum above kOpenMarketFrom is checked as kOpenMarketBound, while Ask still
    // returns the number as typed; the minimum is checked as typed.
    const std::pair<NumericField *, QString> limits[] = {
        {OvcNumericField1,
         StoredQuantityProblem(kBatchQuantityColumns[1], OvcNumericField1->AsFloat())},
        {OvcNumericField2, StoredQuantityProblem(kBatchQuantityColumns[2],
                                                 max > kOpenMarketFrom ? kOpenMarketBound : max)}};
    for (const auto &[field, problem] : limits)
        if (!problem.isEmpty()) {
            ShowInfoText(problem);
            field->setFocus();
            return false;
        }
    return true;
}

// ------------------------------------------------------------ TOmgPrisForm

TOmgPrisForm::TOmgPrisForm(QWidget *parent) : BatchRangeDialog(parent)
{
    setObjectName(QStringLiteral("OmgPrisForm"));
    MaskEdit1 = NewPeriodField(this, "MaskEdit1");
    MaskEdit2 = NewPeriodField(this, "MaskEdit2");
    PlaceRange(MaskEdit1, MaskEdit2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Editable with NoInsert: a price group that is not among Products is returned as typed but is
    // not added to the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    DropCompletion(*ComboBox1);
    priceLabel_ = new QLabel(this);
    priceLabel_->setBuddy(ComboBox1);
    grid_->addWidget(priceLabel_, 1, 0);
    grid_->addWidget(ComboBox1, 1, 1, 1, 2);
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, ComboBox1);
    setTabOrder(ComboBox1, Button1);
}

PriceAnswer TOmgPrisForm::Ask(const QString &From, const QString &To, const QStringList &Products,
                              const QString &Current)
{
    setWindowTitle(ProgramText("Skriv in prisgrupp på befintliga omgångar",
                               "Enter price group on existing batches"));
    ApplyRangeLanguage();
    SetUnit("startvecka", "start week", "Startmånad", "Start month", "Startdag", "Start day");
    priceLabel_->setText(ProgramText("Prisgrupp:", "Price group:"));
    MaskEdit1->SetValue(From);
    MaskEdit2->SetValue(To);
    // The list is cleared first so items from an earlier call don't stay. Current goes into the
    // edit text, not the selection, so it shows even when it is none of Products.
    ComboBox1->clear();
    ComboBox1->addItems(Products);
    ComboBox1->setEditText(Current);
    MaskEdit1->setFocus();
    PriceAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.From = MaskEdit1->Value();
    answer.To = MaskEdit2->Value();
    answer.IDP = ComboBox1->currentText();
    return answer;
}

// Only the range is checked; any price group text, an empty one included, is accepted and returned
// in IDP.
bool TOmgPrisForm::FormCloseQuery()
{
    return GetModalResult() != ModalResult::Ok
           || RangeAccepted(MaskEdit1, MaskEdit1->Value(), MaskEdit2, MaskEdit2->Value());
}

// ------------------------------------------------------------ TOmgPlantForm

namespace {

// The planting moves by whole periods of the plan: the dialog names them as
// the plan counts them, so that a number typed in a plan of weeks or months
// is not taken for days.
struct PlantUnitTexts {
    QString range, count, later, earlier, notWhole;
};

// Uses the same period test as SetUnit, in another order: more than 300 periods a year means days,
// exactly 12 means months, and any other count means weeks.
PlantUnitTexts PlantUnits()
{
    if (Gnd.PeriodsPerYear > 300)
        return {ProgramText("skördedag", "harvest day"), ProgramText("dagar", "days"),
                ProgramText("1 = en dag senare", "1 = one day later"),
                ProgramText("-1 = en dag tidigare", "-1 = one day earlier"),
                ProgramText("Antal dagar måste vara ett heltal.",
                            "The number of days must be a whole number.")};
    if (Gnd.PeriodsPerYear == 12)
        return {ProgramText("skördemånad", "harvest month"), ProgramText("månader", "months"),
                ProgramText("1 = en månad senare", "1 = one month later"),
                ProgramText("-1 = en månad tidigare", "-1 = one month earlier"),
                ProgramText("Antal månader måste vara ett heltal.",
                            "The number of months must be a whole number.")};
    return {ProgramText("skördevecka", "harvest week"), ProgramText("veckor", "weeks"),
            ProgramText("1 = en vecka senare", "1 = one week later"),
            ProgramText("-1 = en vecka tidigare", "-1 = one week earlier"),
            ProgramText("Antal veckor måste vara ett heltal.",
                        "The number of weeks must be a whole number.")};
}

} // namespace

TOmgPlantForm::TOmgPlantForm(QWidget *parent) : BatchRangeDialog(parent)
{
    setObjectName(QStringLiteral("OmgPlantForm"));
    MaskEdit1 = NewPeriodField(this, "MaskEdit1");
    MaskEdit2 = NewPeriodField(this, "MaskEdit2");
    PlaceRange(MaskEdit1, MaskEdit2);
    // A plain line edit, not a period field, so a sign can be typed; LimitTextWidth keeps it
    // narrow, and the two hint labels span columns 1 to 3 below it.
    MaskEdit3 = new QLineEdit(this);
    MaskEdit3->setObjectName(QStringLiteral("MaskEdit3"));
    LimitTextWidth(*MaskEdit3, 5);
    daysLabel_ = new QLabel(this);
    daysUnit_ = new QLabel(this);
    laterLabel_ = new QLabel(this);
    earlierLabel_ = new QLabel(this);
    daysLabel_->setBuddy(MaskEdit3);
    grid_->addWidget(daysLabel_, 1, 0);
    grid_->addWidget(MaskEdit3, 1, 1);
    grid_->addWidget(daysUnit_, 1, 2);
    grid_->addWidget(laterLabel_, 2, 1, 1, 3);
    grid_->addWidget(earlierLabel_, 3, 1, 1, 3);
    setTabOrder(MaskEdit1, MaskEdit2);
    setTabOrder(MaskEdit2, MaskEdit3);
    setTabOrder(MaskEdit3, Button1);
}

PlantAnswer TOmgPlantForm::Ask(const QString &From, const QString &To)
{
    setWindowTitle(ProgramText("Flytta planteringstid för valda omgångar",
                               "Move the planting of chosen batches"));
    ApplyRangeLanguage();
    const PlantUnitTexts units = PlantUnits();
    UnitLabel->setText(units.range);
    daysLabel_->setText(ProgramText("Antal", "Number"));
    daysUnit_->setText(units.count);
    laterLabel_->setText(units.later);
    earlierLabel_->setText(units.earlier);
    MaskEdit1->SetValue(From);
    MaskEdit2->SetValue(To);
    // Starts at 0, a move of no periods.
    MaskEdit3->setText(QStringLiteral("0"));
    MaskEdit1->setFocus();
    PlantAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.From = MaskEdit1->Value();
    answer.To = MaskEdit2->Value();
    // After an OK close, FormCloseQuery has already read this text with the same ReadTypedWhole,
    // so Days holds a whole number that was checked.
    ReadTypedWhole(MaskEdit3->text(), answer.Days);
    return answer;
}

bool TOmgPlantForm::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    if (!RangeAccepted(MaskEdit1, MaskEdit1->Value(), MaskEdit2, MaskEdit2->Value()))
        return false;
    int days = 0;
    // The number is read only to test it; Ask reads it again for the answer.
    if (ReadTypedWhole(MaskEdit3->text(), days))
        return true;
    ShowInfo(0, PlantUnits().notWhole);
    MaskEdit3->setFocus();
    // Selecting the refused text lets the next keystrokes replace it.
    MaskEdit3->selectAll();
    return false;
}

// ------------------------------------------------------------ TOmgKultValForm

TOmgKultValForm::TOmgKultValForm(QWidget *parent) : BatchRangeDialog(parent)
{
    setObjectName(QStringLiteral("OmgKultValForm"));
    FromOmg = new QComboBox(this);
    FromOmg->setObjectName(QStringLiteral("FromOmg"));
    TomOmg = new QComboBox(this);
    TomOmg->setObjectName(QStringLiteral("TomOmg"));
    // The range boxes are editable. Starts only offers the crop's batch starts, and any text may
    // be typed there, which RangeAccepted then checks. ComboBox1 stays non-editable, so a crop can
    // only be picked from the list.
    for (QComboBox *box : {FromOmg, TomOmg}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        DropCompletion(*box);
    }
    PlaceRange(FromOmg, TomOmg);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    cropLabel_ = new QLabel(this);
    cropLabel_->setBuddy(ComboBox1);
    grid_->addWidget(cropLabel_, 1, 0);
    grid_->addWidget(ComboBox1, 1, 1, 1, 2);
    setTabOrder(FromOmg, TomOmg);
    setTabOrder(TomOmg, ComboBox1);
    setTabOrder(ComboBox1, Button1);
}

CropCodeAnswer TOmgKultValForm::Ask(const QString &Caption, const QStringList &Starts,
                                    const QString &Current, const std::vector<CropKey> &Crops)
{
    setWindowTitle(Caption);
    ApplyRangeLanguage();
    SetUnit("startvecka", "start week", "Startmånad", "Start month", "Startdag", "Start day");
    cropLabel_->setText(ProgramText("Kultur:", "Crop:"));
    // Both boxes show Current, so the proposed range is the single start Current to Current.
    for (QComboBox *box : {FromOmg, TomOmg}) {
        box->clear();
        box->addItems(Starts);
        box->setEditText(Current);
    }
    SetCropItems(*ComboBox1, Crops, LaneNaming::WhereShared);
    // With no crops, index -1 leaves nothing shown in the box.
    ComboBox1->setCurrentIndex(Crops.empty() ? -1 : 0);
    FromOmg->setFocus();
    CropCodeAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    // The answer's range is trimmed; RangeAccepted gets the untrimmed texts and trims them only
    // for the period parse.
    answer.From = FromOmg->currentText().trimmed();
    answer.To = TomOmg->currentText().trimmed();
    answer.Crop = ChosenCrop(*ComboBox1);
    return answer;
}

bool TOmgKultValForm::FormCloseQuery()
{
    // Only the range is checked; the crop choice is not.
    return GetModalResult() != ModalResult::Ok
           || RangeAccepted(FromOmg, FromOmg->currentText(), TomOmg, TomOmg->currentText());
}

} // namespace brumeo
