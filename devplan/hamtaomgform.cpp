#include "devplan/hamtaomgform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/dialogparts.h"
#include "crops/rules/cropcopytexts.h"
#include "devplan/rules/hamtaomgangar.h"
#include "devplan/rules/kltcopy.h"
#include "devplan/rules/typedhouses.h"
#include "platform/ui/validateonexit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brumeo {

THamtaOmgForm *HamtaOmgForm = nullptr;

THamtaOmgForm::THamtaOmgForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("HamtaOmgForm"));
    Label10 = new QLabel(this);
    CopyFrom = new QComboBox(this);
    CopyFrom->setObjectName(QStringLiteral("CopyFrom"));
    CopyFrom->setEditable(true);
    CopyFrom->setInsertPolicy(QComboBox::NoInsert);
    Label10->setBuddy(CopyFrom);
    Label6 = new QLabel(this);
    const char *names[] = {"MaskEdit4", "MaskEdit7", "MaskEdit10"};
    MaskEdit4 = new QLineEdit(this);
    MaskEdit7 = new QLineEdit(this);
    MaskEdit10 = new QLineEdit(this);
    for (std::size_t i = 0; i < 3; ++i) {
        Rows()[i]->setObjectName(QString::fromLatin1(names[i]));
        AreaLabels[i] = new QLabel(this);
        AreaLabels[i]->setBuddy(Rows()[i]);
    }
    StatusBar1 = new QLabel(this);
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    AttachEnterEvent(CopyFrom, [this] { CopyFromEnter(); });
    ExitValidator::Attach(CopyFrom, [this] {
        CopyFromExit();
        return true;
    });

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label10, 0, 0);
    grid->addWidget(CopyFrom, 0, 1);
    grid->addWidget(Label6, 1, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(AreaLabels[static_cast<std::size_t>(i)], 2 + i, 0);
        grid->addWidget(Rows()[static_cast<std::size_t>(i)], 2 + i, 1);
    }
    grid->addLayout(OkCancelRow(*this, Button1, Button2), 5, 0, 1, 2);
    grid->addWidget(StatusBar1, 6, 0, 1, 2);
    disconnect(Button1, &QAbstractButton::clicked, this, nullptr);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

HamtaOmgAnswer THamtaOmgForm::Ask(const HamtaOmgRequest &Request)
{
    request_ = Request;
    setWindowTitle(ProgramText("Hämta omgångar från annan bana", "Fetch batches from another lane"));
    Label10->setText(ProgramText("Hämta omgångar från", "Fetch batches from"));
    Label6->setText(ProgramText("Ytor", "Areas"));
    const char *areas[][2] = {{"Groning", "Germination"}, {"Barnkammare", "Nursery"},
                              {"Rännor", "Gutters"}};
    for (std::size_t i = 0; i < 3; ++i)
        AreaLabels[i]->setText(ProgramText(areas[i][0], areas[i][1]));
    Button2->setText(ProgramText("Avbryt", "Cancel"));
    const bool line = Gnd.Linjeproduktion;
    Label6->setVisible(line);
    for (std::size_t i = 0; i < 3; ++i) {
        AreaLabels[i]->setVisible(line);
        Rows()[i]->setVisible(line);
    }
    if (!Request.Crop.IDK.isEmpty() && line) {
        for (std::size_t i = 0; i < 3; ++i)
            Rows()[i]->setText(Request.TemplateRows[i].trimmed());
        hamtaHVal_ = Request.TemplateHVal;
    }
    StatusBar1->setText(CropBatchCountText(Request.Batches));
    adjustSize();
    // The source field has the focus as the dialog opens: its list is filled.
    CopyFrom->setFocus();
    CopyFromEnter();

    HamtaOmgAnswer answer;
    answer.ok = ShowModal() == ModalResult::Ok;
    const int at = CopyFrom->findText(CopyFrom->currentText().trimmed());
    if (at >= 0)
        answer.Source = {CopyFrom->itemData(at).toString(), CopyFrom->itemText(at)};
    for (std::size_t i = 0; i < 3; ++i)
        answer.Rows[i] = Rows()[i]->text();
    answer.HVal = hamtaHVal_;
    return answer;
}

void THamtaOmgForm::CopyFromEnter()
{
    CopyFrom->clear();
    if (!MastData || !MastData->ADOConn.isOpen() || request_.Crop.IDK.isEmpty())
        return;
    for (const CropKey &k : HamtaSources(MastData->ADOConn, request_.Crop))
        CopyFrom->addItem(k.IDK, k.HGrupp);
    CopyFrom->setCurrentIndex(CopyFrom->count() - 1);
}

void THamtaOmgForm::CopyFromExit()
{
    const std::array<QString, 3> rows = ProposedHouseRows(
        Gnd.AktHusGrupp.str(), {MaskEdit4->text(), MaskEdit7->text(), MaskEdit10->text()});
    for (std::size_t i = 0; i < 3; ++i)
        Rows()[i]->setText(rows[i]);
}

void THamtaOmgForm::Button1Click()
{
    if (!request_.Crop.IDK.isEmpty() && Gnd.Linjeproduktion) {
        const TypedHouses typed =
            HousesFromRows({MaskEdit4->text(), MaskEdit7->text(), MaskEdit10->text()}, hamtaHVal_);
        hamtaHVal_ = typed.HVal;
        for (std::size_t i = 0; i < 3; ++i)
            Rows()[i]->setText(typed.Rows[i]);
    }
    SetModalResult(ModalResult::Ok);
}

} // namespace brumeo
