#include "devplan/kopieratillform.h"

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

LaneCopyDialog::Outcome TKopieraTillForm::Run(Connection &Conn, const LaneCopyRequest &Request)
{
    const BatchesToLanesResult result = KopieraOmgangarTill(Conn, Request);
    return {result.Skipped, result.Done};
}

} // namespace brumeo
