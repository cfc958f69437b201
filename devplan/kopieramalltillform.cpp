/*
 * Specialises LaneCopyDialog for copying development-time rows to other lanes. The base runs the
 * dialog with LaneCommand::DevRowsToLanes, and this class supplies its texts and the command.
 */
#include "devplan/kopieramalltillform.h"

#include "devplan/rules/devrowstolanes.h"

namespace brumeo {

FormInstance<TKopieraMallTillForm> KopieraMallTillForm;

TKopieraMallTillForm::TKopieraMallTillForm(QWidget *parent) : LaneCopyDialog(LaneCommand::DevRowsToLanes, parent)
{
    setObjectName(QStringLiteral("KopieraMallTillForm"));
}

LaneCopyDialog::Texts TKopieraMallTillForm::DialogTexts() const
{
    return {{"Kopiera Mall till andra banor", "Copy template to other lanes"},
            {"Kopiera från ", "Copy from "},
            {"Fr.o.m slutvecka", "From end week"},
            {"T.o.m slutvecka", "To end week"},
            {"Banor där aktuell vecka finns ", "Lanes whose template holds the current"},
            {"i odlingsmallen är markerade.", " week are checked."}};
}

bool TKopieraMallTillForm::Run(Connection &Conn, const LaneCopyRequest &Request)
{
    // Run always reports that the command ran, so OK closes once KopieraMallTill returns. If it
    // throws a DbError, the base catches it and the dialog stays open.
    KopieraMallTill(Conn, Request);
    return true;
}

} // namespace brumeo
