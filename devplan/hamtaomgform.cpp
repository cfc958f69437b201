/*
 * A modal dialog for fetching batches from another lane. Ask stores the request and shows the area
 * fields only in line production, filled from the template rows. It fills the source list through
 * CopyFromEnter and returns the chosen crop, the area texts and hamtaHVal_. CopyFromExit proposes
 * house rows for the current house group. OK checks them through Button1Click.
 */
#include "devplan/hamtaomgform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/cropchoice.h"
#include "crops/dialogparts.h"
#include "crops/rules/cropcopytexts.h"
#include "devplan/areafields.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/rules/lanesetup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

// The single instance that callers reach the dialog through.
FormInstance<THamtaOmgForm> HamtaOmgForm;

THamtaOmgForm::THamtaOmgForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("HamtaOmgForm"));
    Label10 = new QLabel(this);
    CopyFrom = NewSourceBox(this, [this] { CopyFromEnter(); }, [this] { CopyFromExit(); });
    Label10->setBuddy(CopyFrom);
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label10, 0, 0);
    grid->addWidget(CopyFrom, 0, 1);
    Areas = std::make_unique<AreaFields>(this, grid, 1, 1);
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 5, 0, 1, 2);
    grid->addWidget(StatusBar1, 6, 0, 1, 2);
    // Connections from Button1 to the dialog are dropped, so OK closes the dialog only through
    // Button1Click's house check.
    disconnect(Button1, &QAbstractButton::clicked, this, nullptr);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

THamtaOmgForm::~THamtaOmgForm() = default;

HamtaOmgAnswer THamtaOmgForm::Ask(const HamtaOmgRequest &Request)
{
    request_ = Request;
    setWindowTitle(ProgramText("Hämta omgångar från annan bana", "Fetch batches from another lane"));
    Label10->setText(ProgramText("Hämta omgångar från", "Fetch batches from"));
    Areas->SetCaptions(true);
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    const bool line = Gnd.Linjeproduktion;
    Areas->SetVisible(line);
    // The request must hold at least three TemplateRows when a crop is given in line production.
    if (!Request.Crop.IDK.isEmpty() && line) {
        Areas->SetTexts({Request.TemplateRows[0].trimmed(), Request.TemplateRows[1].trimmed(),
                         Request.TemplateRows[2].trimmed()});
        hamtaHVal_ = Request.TemplateHVal;
    }
    StatusBar1->setText(CropBatchCountText(Request.Batches));
    adjustSize();
    // The source field has the focus as the dialog opens: its list is
    // filled, the last crop offered chosen.
    CopyFrom->clear();
    CopyFrom->setFocus();
    CopyFromEnter();

    HamtaOmgAnswer answer;
    // The answer is filled even after Cancel; callers must check ok.
    answer.ok = ShowModal() == ModalResult::Ok;
    answer.Source = ChosenCrop(*CopyFrom);
    answer.Rows = Areas->Texts();
    answer.HVal = hamtaHVal_;
    return answer;
}

void THamtaOmgForm::CopyFromEnter()
{
    // The crop chosen stays chosen while the list still offers it; else
    // the last crop offered is.
    const CropKey chosen = ChosenCrop(*CopyFrom);
    CopyFrom->clear();
    // Without an open connection or a crop, the list stays empty.
    if (!MastData || !MastData->ADOConn.isOpen() || request_.Crop.IDK.isEmpty())
        return;
    SetCropItems(*CopyFrom, HamtaSources(MastData->ADOConn, request_.Crop), LaneNaming::Always);
    // For example, with five crops offered and the earlier choice not among them, index 4 is
    // chosen; an empty list gets index -1.
    if (chosen.IDK.isEmpty() || !ChooseCrop(*CopyFrom, chosen))
        CopyFrom->setCurrentIndex(CopyFrom->count() - 1);
}

void THamtaOmgForm::CopyFromExit()
{
    // The proposal is built from the house rows of the current house group and the texts already
    // typed.
    if (MastData && MastData->ADOConn.isOpen())
        Areas->SetTexts(ProposedHouseRows(LaneHouseRows(MastData->ADOConn, Gnd.AktHusGrupp.str()),
                                          Areas->Texts()));
}

void THamtaOmgForm::Button1Click()
{
    if (!request_.Crop.IDK.isEmpty() && Gnd.Linjeproduktion) {
        // Houses not known keep the dialog open.
        if (!Areas->HousesKnown())
            return;
        Areas->TakeHouses(hamtaHVal_);
    }
    SetModalResult(ModalResult::Ok);
}

} // namespace brumeo
