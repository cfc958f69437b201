/*
 * Computes a batch's tray count from its plant count and its crop's plants per tray, and gathers
 * the crops that have no tray size into one list, each crop named once in the order met, which is
 * shown as a single message only when it is not empty.
 */
#include "print/lineprod/trays.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"

namespace brumeo {

bool HasTraySize(const QVariant &AntPerBratt)
{
    return !AntPerBratt.isNull() && AntPerBratt.toDouble() > 0;
}

double BatchTrays(const QVariant &Antal, const QVariant &AntPerBratt)
{
    if (!HasTraySize(AntPerBratt) || Antal.isNull())
        return 0;
    // Antal is in thousands of plants, so 12.5 with 250 plants per tray gives 12.5 × 1000 / 250 =
    // 50 trays.
    return Antal.toDouble() * 1000.0 / AntPerBratt.toDouble();
}

void CropsWithoutTraySize::Add(const QString &crop)
{
    if (!crops_.contains(crop))
        crops_ << crop;
}

void CropsWithoutTraySize::Tell() const
{
    if (crops_.isEmpty())
        return;
    ShowInfoText(ProgramText("Antal per bricka saknas för dessa kulturer; deras omgångar står "
                             "tomma i utskriften:\n",
                             "These crops have no number of plants per tray; their batches are "
                             "left blank in the printout:\n")
                 + crops_.join(QStringLiteral(", ")));
}

} // namespace brumeo
