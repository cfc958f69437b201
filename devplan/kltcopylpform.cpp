/*
 * Builds and runs the "Kopiera kultur LP" dialog. The constructor lays out the source box, the
 * copy's code and name, the batch check box, the shift field and the house rows. Ask fills the
 * dialog through FormActivate, shows it modally and reads every field into a KltCopyLpAnswer. The
 * source box refills its list when entered (CopyFromEnter) and proposes code, name and houses when
 * left (CopyFromExit). Button1Click runs its checks before closing with Ok, and only on that path
 * lets Areas take the typed houses into kopiaHVal_, which Ask returns as HVal.
 */
#include "devplan/kltcopylpform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/cropchoice.h"
#include "crops/dialogparts.h"
#include "crops/rules/cropcopy.h"
#include "crops/rules/cropcopytexts.h"
#include "devplan/areafields.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/rules/lanesetup.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/textwidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TKltCopyLpForm> KltCopyLpForm;

TKltCopyLpForm::TKltCopyLpForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("KltCopyLpForm"));
    // Gives each line edit the dialog as its Qt parent, so it is deleted with the dialog, and an
    // object name.
    const auto edit = [this](const char *Name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Name));
        return e;
    };
    Label4 = new QLabel(QStringLiteral("Kopiera från"), this);
    // The two callbacks tie the box's focus to the form: entering refills the crop list and
    // leaving proposes the copy's fields.
    CopyFrom = NewSourceBox(this, [this] { CopyFromEnter(); }, [this] { CopyFromExit(); });
    Label4->setBuddy(CopyFrom);
    Label1 = new QLabel(this);
    Edit1 = edit("Edit1");
    // The code is limited by LimitTextWidth to 16 and the name to 40. Button1Click refuses OK
    // while TextWidthKept fails on either.
    LimitTextWidth(*Edit1, 16);
    Label1->setBuddy(Edit1);
    Label5 = new QLabel(this);
    Edit2 = edit("Edit2");
    LimitTextWidth(*Edit2, 40);
    Label5->setBuddy(Edit2);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label2 = new QLabel(this);
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    // The shift field takes a picture of six digit positions.
    OvcNumericField1->SetPicture(QStringLiteral("######"));
    Label2->setBuddy(OvcNumericField1);
    Label3 = new QLabel(this);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(CopyFrom, 0, 1, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 2);
    grid->addWidget(CheckBox1, 3, 0, 1, 3);
    grid->addWidget(Label2, 4, 0);
    grid->addWidget(OvcNumericField1, 4, 1);
    grid->addWidget(Label3, 4, 2);
    // AreaFields is placed in the grid from row 5, and the button row at 9 and the status line at
    // 10 sit below it.
    Areas = std::make_unique<AreaFields>(this, grid, 5, 2);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 9, 0, 1, 3);
    grid->addWidget(StatusBar1, 10, 0, 1, 3);
    // OK takes the typed houses first; Avbryt closes with Cancel.
    disconnect(Button1, &QAbstractButton::clicked, this, nullptr);
    // OK is disconnected from what OkCancelRow wired and reconnected here, so only Button1Click
    // can close the dialog with Ok, after its checks.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Tab order follows the on-screen order: each widget is chained to the next, so the ten
    // widgets take nine setTabOrder calls.
    QWidget *order[] = {CopyFrom,       Edit1,          Edit2,          CheckBox1,
                        OvcNumericField1, Areas->Rows[0], Areas->Rows[1], Areas->Rows[2],
                        Button1,        Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

TKltCopyLpForm::~TKltCopyLpForm() = default;

// Every field is read whatever ShowModal returned, so the caller must check ok before using the
// rest of the answer.
KltCopyLpAnswer TKltCopyLpForm::Ask(const KltCopyLpRequest &Request)
{
    FormActivate(Request);
    KltCopyLpAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.Source = ChosenCrop(*CopyFrom);
    answer.Code = Edit1->text().trimmed();
    answer.Name = Edit2->text().trimmed();
    answer.CopyBatches = CheckBox1->isChecked();
    answer.Shift = OvcNumericField1->text().trimmed();
    answer.Rows = Areas->Texts();
    answer.HVal = kopiaHVal_;
    return answer;
}

void TKltCopyLpForm::FormActivate(const KltCopyLpRequest &Request)
{
    request_ = Request;
    // The house rows are shown only in line production.
    const bool line = Gnd.Linjeproduktion;
    Areas->SetVisible(line);
    // The copy's house choice starts from the current crop's template; in
    // a lane without crops from no house at all, never from the crop the
    // dialog was opened on before.
    kopiaHVal_ = Request.HasCrop && line ? Request.TemplateHVal : ValWeekNY{};
    if (Request.HasCrop) {
        if (line)
            Areas->SetTexts({Request.TemplateRows[0].trimmed(), Request.TemplateRows[1].trimmed(),
                             Request.TemplateRows[2].trimmed()});
        Edit1->setText(Request.Crop.IDK.trimmed());
        Edit2->setText(Request.Namn.trimmed());
    }
    // The shift starts at 0 at each opening, so copied batches are not moved unless the grower
    // types another number.
    OvcNumericField1->setText(QStringLiteral("0"));
    // As the shift, the batches start from the proposal: a copy of the
    // crop alone, unless asked for this copy.
    CheckBox1->setChecked(false);

    // The window title is chosen directly on the setting, while the other captions go through
    // ProgramText.
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Copy crop") : QStringLiteral("Kopiera kultur LP"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    Label1->setText(ProgramText("Kopians kulturkod", "New crop code"));
    Label5->setText(ProgramText("Kopians namn", "New name"));
    CheckBox1->setText(ProgramText("Kopiera även omgångarna", "Copy batches"));
    // The caption and unit of the shift follow the plan's periods per year.
    const ShiftCaptions shift = ShiftCaptionsOf(Gnd.PeriodsPerYear);
    Label2->setText(shift.Caption);
    Label3->setText(shift.Unit);
    StatusBar1->setText(CropBatchCountText(Request.Batches));

    // The shift can be typed only when the current crop has batches. The check box and its labels
    // are enabled when there are batches or when the dialog is opened from the line-production
    // form: with Batches 0 and LineProductionForm true, the check box is enabled but the shift
    // field is not.
    const bool batches = Request.Batches > 0;
    OvcNumericField1->setEnabled(batches);
    const bool checkBox = batches || Request.LineProductionForm;
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, Label2, Label3})
        w->setEnabled(checkBox);
    adjustSize();
    // The source field has the focus as the dialog opens: its list is
    // filled, the current crop chosen (else the crop chosen last).
    CopyFrom->setFocus();
    // Called directly so that the list is filled now, before ChooseCrop below looks for the
    // current crop in it.
    CopyFromEnter();
    if (Request.HasCrop)
        ChooseCrop(*CopyFrom, Request.Crop);
}

void TKltCopyLpForm::CopyFromEnter()
{
    // Without an open connection, the list is left as it stands.
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    // The choice is remembered before SetCropItems replaces the items, and chosen again only when
    // it has a crop code.
    const CropKey chosen = ChosenCrop(*CopyFrom);
    SetCropItems(*CopyFrom, KltCopySources(MastData->ADOConn), LaneNaming::WhereShared);
    if (!chosen.IDK.isEmpty())
        ChooseCrop(*CopyFrom, chosen);
}

void TKltCopyLpForm::CopyFromExit()
{
    const QString lane = Gnd.AktHusGrupp.str();
    // Without a connection, the lane's house rows are passed as three empty strings.
    const std::array<QString, 3> laneRows = MastData && MastData->ADOConn.isOpen()
                                                ? LaneHouseRows(MastData->ADOConn, lane)
                                                : std::array<QString, 3>{};
    // The proposal gets the source's code, the lane, what is typed now and the lane's house rows.
    // Code, name and all three rows are then set to the proposal.
    const KltCopyProposal p = ProposeKltCopy(
        ChosenCrop(*CopyFrom).IDK, lane, {Edit1->text(), Edit2->text(), Areas->Texts()}, laneRows);
    Edit1->setText(p.Code);
    Edit2->setText(p.Name);
    Areas->SetTexts(p.Rows);
}

void TKltCopyLpForm::Button1Click()
{
    // Each check returns without setting a result, so the dialog stays open with what was typed.
    if (!TextWidthKept(*Edit1) || !TextWidthKept(*Edit2))
        return;
    // In line production the rows typed are the houses of the copy, with a
    // current crop or without one.
    const bool laneHouses = Gnd.Linjeproduktion;
    if (laneHouses && !Areas->HousesKnown())
        return;
    // What would refuse the copy is told while the dialog is open, the
    // grower's typing kept and the field to mend given the focus.
    if (MastData && MastData->ADOConn.isOpen()) {
        const CropKey source = ChosenCrop(*CopyFrom);
        CropCopyParams params;
        params.HGrupp = source.HGrupp;
        params.IDK = source.IDK;
        params.NewHGrupp = Gnd.AktHusGrupp.str().trimmed();
        params.NewIDK = Edit1->text();
        params.NewNamn = Edit2->text().trimmed();
        params.CopyBatches = CheckBox1->isChecked();
        // CopyRefusedInDialog returning true means the copy was refused and has been told in the
        // dialog.
        if (CopyRefusedInDialog(CropCopyRefusal(MastData->ADOConn, params), CopyFrom, Edit1,
                                Edit2, CheckBox1))
            return;
    }
    int shift = 0;
    // The shift is parsed only when batches are copied, and only to check it; Ask still returns
    // the field's text.
    if (CheckBox1->isChecked() && !TypedShiftTaken(OvcNumericField1, shift))
        return;
    // The houses are taken last, so an OK that is refused leaves kopiaHVal_ as FormActivate set
    // it.
    if (laneHouses)
        Areas->TakeHouses(kopiaHVal_);
    SetModalResult(ModalResult::Ok);
}

} // namespace brumeo
