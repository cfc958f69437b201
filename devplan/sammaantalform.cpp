/*
 * Supplies the three overrides that the lane-copy dialog uses for the command SameQuantity: the
 * two-language texts, the question about days that would be passed over, and the run step.
 * PassedOverQuestion only plans the copy with PlanSameQuantity to read its Missing list, while Run
 * performs it with LaggSammaAntal.
 */
#include "devplan/sammaantalform.h"

#include "core/planfile/globsettings.h"
#include "devplan/rules/samequantity.h"

namespace brumeo {

FormInstance<TSammaAntalForm> SammaAntalForm;

TSammaAntalForm::TSammaAntalForm(QWidget *parent) : LaneCopyDialog(LaneCommand::SameQuantity, parent)
{
    setObjectName(QStringLiteral("SammaAntalForm"));
}

LaneCopyDialog::Texts TSammaAntalForm::DialogTexts() const
{
    return {{"Lägg samma antal på andra banor", "Same quantity on other lanes"},
            {"Kopiera antal från ", "Copy quantity from "},
            {"Fr.o.m startdag", "From start day"},
            {"T.o.m startdag", "To start day"},
            {"Banor där första omgången ", "Lanes where the first batch "},
            {"saknas är markerade.", "is missing are checked."}};
}

QString TSammaAntalForm::PassedOverQuestion(Connection &Conn, const LaneCopyRequest &Request)
{
    // The plan is made only to read its Missing list. An empty list gives an empty text, so no
    // passed-over question is asked.
    const QStringList missing = PlanSameQuantity(Conn, Request).Missing;
    if (missing.isEmpty())
        return {};
    return PassedOverText(ProgramText("Banan saknar en omgång som startar samma dag, och inget "
                                      "antal läggs där för:",
                                      "The lane has no batch starting on the same day, and no "
                                      "quantity is put there for:"),
                          missing);
}

bool TSammaAntalForm::Run(Connection &Conn, const LaneCopyRequest &Request)
{
    // Returns true whatever LaggSammaAntal does; no result from it is checked here.
    LaggSammaAntal(Conn, Request);
    return true;
}

} // namespace brumeo
