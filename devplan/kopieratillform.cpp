/*
 * Specialises LaneCopyDialog for copying batches to other lanes. It supplies the texts, a question
 * naming the checked lanes that have no batch, and the command, whose Done result decides whether
 * OK closes the dialog.
 */
#include "devplan/kopieratillform.h"

#include "core/planfile/globsettings.h"
#include "devplan/rules/batchestolanes.h"

namespace brumeo {

FormInstance<TKopieraTillForm> KopieraTillForm;

TKopieraTillForm::TKopieraTillForm(QWidget *parent) : LaneCopyDialog(LaneCommand::BatchesToLanes, parent)
{
    setObjectName(QStringLiteral("KopieraTillForm"));
}

LaneCopyDialog::Texts TKopieraTillForm::DialogTexts() const
{
    return {{"Kopiera omgångar till andra banor", "Copy batches to other lanes"},
            {"Kopiera från ", "Copy from "},
            {"Fr.o.m slutdag", "From end day"},
            {"T.o.m slutdag", "To end day"},
            {"Banor där första omgången ", "Lanes where the first batch "},
            {"saknas är markerade.", "is missing are checked."}};
}

QString TKopieraTillForm::PassedOverQuestion(Connection &Conn, const LaneCopyRequest &Request)
{
    const QStringList lanes = LanesWithoutBatches(Conn, Request);
    // With no such lanes there is no question, and Button1Click runs the copy without asking.
    if (lanes.isEmpty())
        return {};
    return PassedOverText(
        ProgramText("Dessa banor har ingen omgång och hoppas över (minst en omgång måste ligga på "
                    "målkulturen för att kopiering ska kunna ske):",
                    "These lanes have no batch and are passed over (there must be at least one "
                    "batch on the target crop for the copy to be made):"),
        lanes);
}

bool TKopieraTillForm::Run(Connection &Conn, const LaneCopyRequest &Request)
{
    // A Done of false keeps the dialog open, with the range and check marks as the grower left
    // them.
    return KopieraOmgangarTill(Conn, Request).Done;
}

} // namespace brumeo
