#include "devplan/sammaantalform.h"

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

LaneCopyDialog::Outcome TSammaAntalForm::Run(Connection &Conn, const LaneCopyRequest &Request)
{
    return {LaggSammaAntal(Conn, Request).Missing};
}

} // namespace brumeo
