/*
 * Base of the lane-copy dialogs. The constructor lays out the crop, holes per gutter, range boxes,
 * target list, hint and status line, and Ask stores the opening, fills everything through
 * SetUpOpening and runs the dialog modally. Subclasses supply the texts and the command, and may
 * supply a passed-over question. Button1Click builds a LaneCopyRequest from the shown range and
 * the checked rows, then checks LaneCopyRefusal, asks the question and calls Run. Only a true
 * result from Run closes the dialog with Ok; a DbError shows a warning and keeps it open.
 */
#include "devplan/lanecopydialog.h"

#include "area/calc/arearunmessages.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/cropnames.h"
#include "core/planfile/globsettings.h"
#include "crops/cropchoice.h"
#include "crops/dialogparts.h"
#include "crops/rules/cropcopytexts.h"
#include "platform/db/dberror.h"
#include "platform/ui/waitcursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace brumeo {

namespace {

// Each member of Texts is a pair: Swedish first, English second.
QString LaneDialogText(const char *const Text[2])
{
    return ProgramText(Text[0], Text[1]);
}

} // namespace

LaneCopyDialog::LaneCopyDialog(LaneCommand Command, QWidget *parent)
    : Dialog(parent), command_(Command)
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    FromOmg = new QComboBox(this);
    FromOmg->setObjectName(QStringLiteral("FromOmg"));
    TomOmg = new QComboBox(this);
    TomOmg->setObjectName(QStringLiteral("TomOmg"));
    // Both boxes are editable with NoInsert, so a typed time point is used as typed but never
    // added to the list.
    for (QComboBox *box : {FromOmg, TomOmg}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(100);
    }
    Label5->setBuddy(FromOmg);
    Label6->setBuddy(TomOmg);
    Label10 = new QLabel(this);
    CopyTo = new QListWidget(this);
    CopyTo->setObjectName(QStringLiteral("CopyTo"));
    Label10->setBuddy(CopyTo);
    Label7 = new QLabel(this);
    Label8 = new QLabel(this);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Label4, 1, 1);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(FromOmg, 2, 1);
    grid->addWidget(Label6, 3, 0);
    grid->addWidget(TomOmg, 3, 1);
    grid->addWidget(Label10, 4, 0, 1, 2);
    grid->addWidget(CopyTo, 5, 0, 1, 2);
    grid->addWidget(Label7, 6, 0, 1, 2);
    grid->addWidget(Label8, 7, 0, 1, 2);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 8, 0, 1, 2);
    grid->addWidget(StatusBar1, 9, 0, 1, 2);
    // OK is rewired so that only Button1Click decides whether the dialog closes.
    disconnect(Button1, &QAbstractButton::clicked, this, nullptr);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

bool LaneCopyDialog::Ask(const LaneCopyOpening &Opening)
{
    opening_ = Opening;
    SetUpOpening();
    // Returns true only when Button1Click set Ok, that is, when Run reported that the command ran.
    return ShowModal() == ModalResult::Ok;
}

void LaneCopyDialog::SetUpOpening()
{
    const Texts t = DialogTexts();
    setWindowTitle(LaneDialogText(t.caption));
    Label1->setText(LaneDialogText(t.label1));
    Label2->setText(CodeWithLane(opening_.Crop.HGrupp, opening_.Crop.IDK));
    Label3->setText(ProgramText("Hål per ränna..:", "Holes per gutter..:"));
    Label4->setText(opening_.HalPerRanna);
    Label5->setText(LaneDialogText(t.from));
    Label6->setText(LaneDialogText(t.to));
    Label10->setText(ProgramText("Kopiera till", "Copy to"));
    Label7->setText(LaneDialogText(t.hint7));
    Label8->setText(LaneDialogText(t.hint8));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    StatusBar1->setText(CropBatchCountText(opening_.Batches));

    Connection &conn = MastData->ADOConn;
    const QStringList points = LaneRangePoints(conn, opening_.Crop, command_);
    // Both boxes get the same points and start at the trimmed AktTmS, so the range first shown is
    // the current row's point alone.
    for (QComboBox *box : {FromOmg, TomOmg}) {
        box->clear();
        box->addItems(points);
        box->setEditText(opening_.AktTmS.trimmed());
    }
    // Each row names its lane: two lanes' crops may share a code.
    CopyTo->clear();
    for (const LaneTarget &target : LaneTargets(conn, opening_.Crop, command_, opening_.AktTmS)) {
        QListWidgetItem *item =
            AddCropItem(*CopyTo, target.Crop, CodeWithLane(target.Crop.HGrupp, target.Crop.IDK));
        // The checkable flag is added so that the grower can change each row's preset check.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(target.Checked ? Qt::Checked : Qt::Unchecked);
    }
    adjustSize();
    FromOmg->setFocus();
}

void LaneCopyDialog::Button1Click()
{
    LaneCopyRequest request;
    request.Crop = opening_.Crop;
    // The trimmed texts are sent whether or not they match an item in the list.
    request.From = FromOmg->currentText().trimmed();
    request.To = TomOmg->currentText().trimmed();
    // Only checked rows become targets; CropOfItem reads back the crop that AddCropItem stored on
    // the row.
    for (int i = 0; i < CopyTo->count(); ++i)
        if (CopyTo->item(i)->checkState() == Qt::Checked)
            request.Targets.push_back(CropOfItem(*CopyTo->item(i)));
    Connection &conn = MastData->ADOConn;
    // Stays false when a refusal, a No or a DbError stops the command before Run.
    bool done = false;
    try {
        if (const LaneCopyRefused refused = LaneCopyRefusal(conn, command_, request);
            !refused.Text.isEmpty()) {
            // The refused field takes the correction typed on, its text
            // selected so that it replaces what was refused.
            using Field = LaneCopyRefused::Field;
            // A refusal of the lanes points at the list, a refusal of To at the To box's editor,
            // and any other refusal at the From box's editor.
            QWidget *field = refused.At == Field::Lanes ? static_cast<QWidget *>(CopyTo)
                             : refused.At == Field::To ? TomOmg->lineEdit()
                                                       : FromOmg->lineEdit();
            RefuseInField(field, refused.Text);
            return;
        }
        // An empty question, or a Yes to it, lets the copy run; a No returns with the dialog open
        // and nothing run.
        if (const QString question = PassedOverQuestion(conn, request);
            !question.isEmpty() && !AskYes(question))
            return;
        // The wait cursor lasts only for Run, and its scope also ends when Run throws.
        WaitCursor wait;
        done = Run(conn, request);
    } catch (const DbError &e) {
        // The status line is cleared before the warning is shown.
        ShowStatus(QString());
        ShowWarning(e.message());
        return;
    }
    if (done)
        SetModalResult(ModalResult::Ok);
}

QString LaneCopyDialog::PassedOverQuestion(Connection &, const LaneCopyRequest &)
{
    return {};
}

QString LaneCopyDialog::PassedOverText(const QString &Heading, const QStringList &Lines)
{
    return Heading + QStringLiteral("\n\n") + AreaRunMessages::Text(Lines, Lines.size())
           + QStringLiteral("\n\n") + ProgramText("Fortsätta?", "Continue?");
}

} // namespace brumeo
