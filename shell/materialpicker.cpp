/*
 * Material-article picker: a CodePicker over MastData->MatArtSrc listing the Kod and Namn fields,
 * with its column headings set in Swedish or English from GlobSettings.EngelskText.
 */
#include "shell/materialpicker.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/dbgrid.h"

namespace brumeo {

// TMatForm::PickClick shows this instance.
FormInstance<TValjMat> ValjMat;

TValjMat::TValjMat(QWidget *parent)
    : CodePicker(parent, &MastData->MatArtSrc, QStringLiteral("Kod"), QStringLiteral("Namn"))
{
    setObjectName(QStringLiteral("ValjMat"));
    FormActivate();
    resize(380, 420);
}

void TValjMat::FormActivate()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(QStringLiteral("Material"));
    DBGrid1->SetColumnTitle(0, english ? QStringLiteral("Material code")
                                       : QStringLiteral("MaterialKod"));
    DBGrid1->SetColumnTitle(1, english ? QStringLiteral("Name") : QStringLiteral("Benämning"));
}

} // namespace brumeo
