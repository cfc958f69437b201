/*
 * Material-set picker: a CodePicker over MastData->MatSatsSrc that also records the chosen set's
 * code in PickedCode before the base click handling runs.
 */
#include "shell/materialsetpicker.h"

#include "core/db/maindatamodule.h"
#include "platform/text/language.h"
#include "platform/ui/dbgrid.h"

namespace brumeo {

FormInstance<TValjSats> ValjSats;

TValjSats::TValjSats(QWidget *parent)
    : CodePicker(parent, &MastData->MatSatsSrc, QStringLiteral("Kod"), QStringLiteral("Namn"))
{
    setObjectName(QStringLiteral("ValjSats"));
    FormActivate();
    resize(380, 420);
}

void TValjSats::DBGrid1CellClick()
{
    Dataset &sats = MastData->TbMatSats;
    // Empty when the set table is closed or has no rows; taken before the base call so that it
    // reflects the clicked row.
    PickedCode = sats.Active() && !sats.IsEmpty()
                     ? sats.FieldByName(QStringLiteral("Kod")).AsString().trimmed()
                     : QString();
    CodePicker::DBGrid1CellClick();
}

void TValjSats::FormActivate()
{
    setWindowTitle(TextInLanguage("MaterialSats", "Material set"));
    DBGrid1->SetColumnTitle(0, TextInLanguage("SatsKod", "Set code"));
    DBGrid1->SetColumnTitle(1, TextInLanguage("Benämning", "Name"));
}

} // namespace brumeo
