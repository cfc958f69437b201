/*
 * Picks the lane for a lane production: Choose refills the box from LanesOfProduct, preselects the
 * first lane, runs the dialog modally and returns the OK flag with the chosen key.
 */
#include "devplan/prognosis/hamtabanprod.h"

#include "devplan/prognosis/calc/weekproduction.h"
#include "platform/ui/keyeditems.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace brumeo {

FormInstance<THamtaBanProd> HamtaBanProd;

THamtaBanProd::THamtaBanProd(QWidget *parent) : ComboChoiceDialog(parent)
{
    setObjectName(QStringLiteral("HamtaBanProd"));
    setWindowTitle(QStringLiteral("Välj bana att hämta banproduktion från"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(ComboBox1);
    Grid->addWidget(Label1, 0, 0, 1, 2);
    PlaceControls(1, 2);
    resize(360, 120);
}

LaneChoice THamtaBanProd::Choose(Connection &Conn, const QString &IDP)
{
    Label1->setText(QStringLiteral("Banor där ") + IDP.trimmed() + QStringLiteral(" odlas"));
    // Kept before the refill, so a product grown in no lane still shows the previous text.
    const QString shown = ComboBox1->currentText();
    const QStringList lanes = LanesOfProduct(Conn, IDP);
    // Each item carries its lane.
    SetKeyedItems(*ComboBox1, lanes, lanes);
    ChooseKey(*ComboBox1, lanes.isEmpty() ? shown : lanes.first());
    LaneChoice choice;
    choice.ok = Run();
    // Read even after Cancel; the caller checks ok and an empty lane before computing anything.
    choice.Lane = ChosenKey(*ComboBox1);
    return choice;
}

} // namespace brumeo
