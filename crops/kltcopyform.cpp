#include "crops/kltcopyform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/dialogparts.h"
#include "crops/rules/cropcopy.h"
#include "crops/rules/cropcopytexts.h"
#include "platform/ui/keyeditems.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/proposedtext.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/validateonexit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

FormInstance<TKltCopyForm> KltCopyForm;

TKltCopyForm::TKltCopyForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("KltCopyForm"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Label1 = new QLabel(this);
    Edit1 = edit("Edit1");
    LimitTextWidth(*Edit1, 16);
    Label1->setBuddy(Edit1);
    Label5 = new QLabel(this);
    Edit2 = edit("Edit2");
    LimitTextWidth(*Edit2, 40);
    Label5->setBuddy(Edit2);
    CheckBox1 = new QCheckBox(this);
    Label2 = new QLabel(this);
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    OvcNumericField1->SetPicture(QStringLiteral("######"));
    Label2->setBuddy(OvcNumericField1);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    CBNyHGrupp = new QComboBox(this);
    CBNyHGrupp->setObjectName(QStringLiteral("CBNyHGrupp"));
    Label4->setBuddy(CBNyHGrupp);
    Label6 = new QLabel(this);
    Label7 = new QLabel(this);
    MaskEdit4 = edit("MaskEdit4");
    Label7->setBuddy(MaskEdit4);
    Label8 = new QLabel(this);
    MaskEdit7 = edit("MaskEdit7");
    Label8->setBuddy(MaskEdit7);
    Label9 = new QLabel(this);
    MaskEdit10 = edit("MaskEdit10");
    Label9->setBuddy(MaskEdit10);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    AttachEnterEvent(CBNyHGrupp, [this] { CBNyHGruppEnter(); });
    int phase = 1;
    for (QLineEdit *area : {MaskEdit4, MaskEdit7, MaskEdit10}) {
        ExitValidator::Attach(area, [this, phase] {
            AreaFieldExit(phase);
            return true;
        });
        ++phase;
    }

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 2);
    grid->addWidget(CheckBox1, 2, 0, 1, 3);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(OvcNumericField1, 3, 1);
    grid->addWidget(Label3, 3, 2);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(CBNyHGrupp, 4, 1);
    grid->addWidget(Label6, 5, 0, 1, 3);
    grid->addWidget(Label7, 6, 0);
    grid->addWidget(MaskEdit4, 6, 1, 1, 2);
    grid->addWidget(Label8, 7, 0);
    grid->addWidget(MaskEdit7, 7, 1, 1, 2);
    grid->addWidget(Label9, 8, 0);
    grid->addWidget(MaskEdit10, 8, 1, 1, 2);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 9, 0, 1, 3);
    grid->addWidget(StatusBar1, 10, 0, 1, 3);
    QWidget *order[] = {Edit1,     Edit2,     CheckBox1,  OvcNumericField1, CBNyHGrupp,
                        MaskEdit4, MaskEdit7, MaskEdit10, Button1,          Button2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    ApplyLanguage();
}

void TKltCopyForm::ApplyLanguage()
{
    setWindowTitle(ProgramText("Kopiera  kultur", "Copy crop"));
    Label1->setText(ProgramText("Kopians kulturkod", "New crop code"));
    Label5->setText(ProgramText("Kopians namn", "New name"));
    CheckBox1->setText(ProgramText("Kopiera även omgångarna", "Copy batches"));
    Label4->setText(ProgramText("Husgrupp", "House group"));
    Label6->setText(ProgramText("Ytor", "Areas"));
    Label7->setText(ProgramText("Groning", "Germination"));
    Label8->setText(ProgramText("Barnkammare", "Nursery"));
    Label9->setText(ProgramText("Rännor", "Gutters"));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    const ShiftCaptions shift = ShiftCaptionsOf(Gnd.PeriodsPerYear);
    Label2->setText(shift.Caption);
    Label3->setText(shift.Unit);
}

CropCopyAnswer TKltCopyForm::Ask(const CropCopyRequest &Request)
{
    ApplyLanguage();
    const bool line = Gnd.Linjeproduktion;
    for (QWidget *w : std::initializer_list<QWidget *>{Label4, CBNyHGrupp, Label6, Label7, Label8,
                                                       Label9, MaskEdit4, MaskEdit7, MaskEdit10})
        w->setVisible(line);
    if (line) {
        MaskEdit4->setText(Request.TemplateRows[0].trimmed());
        MaskEdit7->setText(Request.TemplateRows[1].trimmed());
        MaskEdit10->setText(Request.TemplateRows[2].trimmed());
        moves_ = Request.TemplateMoves;
        KltCopyHVal = {};
        HValFromText(Request.TemplateHVal, KltCopyHVal, slots_, phases_, moves_);
    }
    sourceHGrupp_ = Request.HGrupp;
    sourceIDK_ = Request.IDK;
    Edit1->setText(Request.IDK.trimmed());
    Edit2->setText(Request.Namn.trimmed());
    OvcNumericField1->SetAsFloat(0);
    StatusBar1->setText(CropBatchCountText(Request.Batches));
    const bool hasBatches = Request.Batches > 0;
    // Each copy starts from the proposals, the shift at 0: the batches go
    // with the copy only when asked for this copy, never because the last
    // copy took its own.
    CheckBox1->setChecked(false);
    CheckBox1->setEnabled(hasBatches);
    CheckBox1Click();
    const QString lane = Gnd.AktHusGrupp.str().trimmed();
    SetKeyedItems(*CBNyHGrupp, {lane}, {lane});
    CBNyHGrupp->setCurrentIndex(0);
    adjustSize();
    // The copy's code is proposed as the crop's own: it is typed over.
    FocusProposedText(*Edit1);

    CropCopyAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.Code = Edit1->text().trimmed();
    answer.Name = Edit2->text().trimmed();
    answer.CopyBatches = CheckBox1->isEnabled() && CheckBox1->isChecked();
    answer.Shift = OvcNumericField1->AsInteger();
    answer.HGrupp = ChosenGroup();
    return answer;
}

QString TKltCopyForm::ChosenGroup() const
{
    const QString group = ChosenKey(*CBNyHGrupp);
    return group.isEmpty() || group.compare(QLatin1String("ingen"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("0")
               : group;
}

void TKltCopyForm::CheckBox1Click()
{
    const bool on = CheckBox1->isEnabled() && CheckBox1->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{OvcNumericField1, Label2, Label3})
        w->setEnabled(on);
}

void TKltCopyForm::CBNyHGruppEnter()
{
    if (!MastData || !MastData->ADOConn.isOpen())
        return;
    // Each item carries its lane; the lane chosen stays chosen.
    const QString chosen = ChosenKey(*CBNyHGrupp);
    QStringList lanes;
    Statement s = MastData->ADOConn.prepare(QStringLiteral("SELECT ID FROM HusGrupp ORDER BY ID"));
    while (s.step())
        lanes << s.columnText(0).trimmed();
    SetKeyedItems(*CBNyHGrupp, lanes, lanes);
    ChooseKey(*CBNyHGrupp, chosen);
}

void TKltCopyForm::AreaFieldExit(int Phase)
{
    QLineEdit *fields[] = {MaskEdit4, MaskEdit7, MaskEdit10};
    HousesFromPhaseText(phases_, slots_, KltCopyHVal, Phase + 5, fields[Phase - 1]->text(), moves_);
    WriteAreaRows();
}

void TKltCopyForm::WriteAreaRows()
{
    HRType rows;
    HouseRowTexts(rows, KltCopyHVal, phases_);
    MaskEdit4->setText(rows[1]);
    if (Gnd.MaxFlytt >= 1)
        MaskEdit7->setText(rows[2]);
    if (Gnd.MaxFlytt >= 2)
        MaskEdit10->setText(rows[3]);
}

bool TKltCopyForm::FormCloseQuery()
{
    if (GetModalResult() == ModalResult::Ok && !(TextWidthKept(*Edit1) && TextWidthKept(*Edit2)))
        return false;
    int shift = 0;
    if (OvcNumericField1->isEnabled() && !TypedShiftTaken(OvcNumericField1, shift))
        return false;
    if (CheckBox1->isChecked()
        && ChosenKey(*CBNyHGrupp) != Gnd.AktHusGrupp.str().trimmed()
        && !Gnd.Linjeproduktion) {
        ShowInfo(0, ProgramText("Omgångarna kan ej kopieras om husgrupp ändras",
                                "The batches cannot be copied when the house group is changed"));
        CheckBox1->setChecked(false);
    }
    // What would refuse the copy is told while the dialog is open, the
    // grower's typing kept and the field to mend given the focus.
    if (GetModalResult() == ModalResult::Ok && MastData && MastData->ADOConn.isOpen()) {
        CropCopyParams params;
        params.HGrupp = sourceHGrupp_;
        params.IDK = sourceIDK_;
        params.NewHGrupp = ChosenGroup();
        params.NewIDK = Edit1->text().trimmed();
        params.NewNamn = Edit2->text().trimmed();
        params.CopyBatches = CheckBox1->isEnabled() && CheckBox1->isChecked();
        if (CopyRefusedInDialog(CropCopyRefusal(MastData->ADOConn, params), Edit1, Edit1, Edit2,
                                CheckBox1))
            return false;
    }
    return true;
}

} // namespace brumeo
