#include "devplan/prognosis/hamtabanprod.h"

#include "core/planfile/globsettings.h"
#include "devplan/prognosis/calc/weekproduction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

THamtaBanProd *HamtaBanProd = nullptr;

THamtaBanProd::THamtaBanProd(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("HamtaBanProd"));
    setWindowTitle(QStringLiteral("Välj bana att hämta banproduktion från"));
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label1->setBuddy(ComboBox1);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetButtonResult(OkButton, ModalResult::Ok);
    SetButtonResult(CancelButton, ModalResult::Cancel);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(ComboBox1, 1, 0, 1, 2);
    layout->addWidget(OkButton, 2, 0);
    layout->addWidget(CancelButton, 2, 1);
    resize(360, 120);
}

LaneChoice THamtaBanProd::Choose(Connection &Conn, const QString &IDP)
{
    Label1->setText(QStringLiteral("Banor där ") + IDP.trimmed() + QStringLiteral(" odlas"));
    CancelButton->setText(ProgramText("Avbryt", "Cancel"));
    const QString shown = ComboBox1->currentText();
    const QStringList lanes = LanesOfProduct(Conn, IDP);
    ComboBox1->clear();
    ComboBox1->addItems(lanes);
    ComboBox1->setEditText(lanes.isEmpty() ? shown : lanes.first());
    LaneChoice choice;
    choice.ok = ShowModal() == ModalResult::Ok;
    choice.Lane = ComboBox1->currentText().trimmed();
    return choice;
}

} // namespace brumeo
