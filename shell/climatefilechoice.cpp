/*
 * Runs the climate-file choice of an old plan's upgrade as a modal dialog. FormShow resets the
 * saved flag, shows the plan's current file and lists the climate files of the program folder.
 * "Spara" applies the typed or chosen name through ApplyClimateFile, showing each period in the
 * status bar as it goes, and records whether that succeeded. FormCloseQuery then lets an OK close
 * through only when that record is set, while "Avbryt" always closes.
 */
#include "shell/climatefilechoice.h"

#include "core/db/schemamodule.h"
#include "core/planfile/planheader.h"
#include "core/time/climatefiles.h"
#include "platform/ui/application.h"
#include "platform/ui/waitcursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace brumeo {

FormInstance<TValjNyTFil> ValjNyTFil;

bool ChooseUpgradeClimateFile()
{
    // False without asking when no instance can be had; otherwise true only for an OK close, which
    // FormCloseQuery allows only after a successful save.
    return ValjNyTFil && ValjNyTFil->ShowModal() == ModalResult::Ok;
}

TValjNyTFil::TValjNyTFil(const QString &ProgramDir, QWidget *parent)
    : Dialog(parent), programDir_(ProgramDir)
{
    setObjectName(QStringLiteral("ValjNyTFil"));
    setWindowTitle(QStringLiteral("Välj ny temperaturfil"));
    Label1 = new QLabel(QStringLiteral("Nuvarande temperaturfil: "), this);
    Label2 = new QLabel(QStringLiteral("Gammal fil"), this);
    Label3 = new QLabel(QStringLiteral("Ny Temperaturfil"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumContentsLength(20);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Button1 = new QPushButton(QStringLiteral("Spara"), this);
    Button2 = new QPushButton(QStringLiteral("Avbryt"), this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Button1, 2, 0);
    grid->addWidget(Button2, 2, 1);
    grid->addWidget(StatusBar1, 3, 0, 1, 2);

    // The save runs before the button's result is set, so that a failed
    // save can keep the dialog open (FormCloseQuery).
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    SetButtonResult(Button1, ModalResult::Ok);
    SetButtonResult(Button2, ModalResult::Cancel);
}

void TValjNyTFil::FormShow()
{
    // Cleared on every showing so that a save made during an earlier showing cannot let a later OK
    // through.
    saved_ = false;
    Label2->setText(Gnd.Temperaturfil.str());
    ComboBox1->clear();
    ComboBox1->addItems(ClimateFileNames(programDir_));
    ComboBox1->setEditText(QStringLiteral("LUND"));
    ShowStatusOn(*StatusBar1, QString());
}

bool TValjNyTFil::FormCloseQuery()
{
    // Cancel or any other result always closes; OK closes only once saved_ is set by a successful
    // save.
    return GetModalResult() != ModalResult::Ok || saved_;
}

void TValjNyTFil::Button1Click()
{
    if (!DataModule2)
        return;
    saved_ = ApplyClimateFile(DataModule2->Conn(), programDir_, ComboBox1->currentText(), true,
                              [this](const QString &period) { ShowStatusOn(*StatusBar1, period); });
    ShowStatusOn(*StatusBar1, QString());
}

} // namespace brumeo
