/*
 * Finds the area types 1 to 5 that free batches' work rows take up in model periods where no
 * growing area of the house group has that type and no spill area may take it. For each such type,
 * a line in the language the program is set to names the crops. A closing line of advice follows.
 * The result is an empty string when there are no such types.
 */
#include "lp/model/lpareatypes.h"

#include "core/planfile/globsettings.h"

#include <QStringList>

#include <array>

namespace brumeo {

namespace {

// The area type's rows can take a spill area.
bool SpillTakes(const LpModel &M, int T)
{
    // Spill takes type T only when spill areas are on (LPVal[6]), spill is allowed for T
    // (LPVal[T]), and some spill house's area types, gathered into S, include T.
    return M.Options.LPVal[6] && M.Options.LPVal[static_cast<std::size_t>(T)]
           && M.S.contains(QChar(u'0' + T));
}

} // namespace

QString MissingAreaTypesProblem(const LpModel &M)
{
    std::array<QStringList, 6> crops; // by area type 1..5
    for (const LpBatch &b : M.Batches) {
        // Only free batches count; fixed ones are skipped.
        if (b.Fixed)
            continue;
        // c runs in time-axis indexes from the later of the batch's first row and the plan start,
        // and c - RowsFirst indexes AreaTypes.
        for (int c = std::max(b.RowsFirst, M.Base); c <= b.RowsLast; ++c) {
            // A period outside the model, or one where the batch has no positive area, adds no
            // area type.
            if (M.ModelPeriodOf(c) == 0 || !(b.Area.At(c) > 0))
                continue;
            // Bit t set means the work row in effect there stands on area type t: bits 0b0110 are
            // types 1 and 2. Each crop is listed once per type.
            const std::uint8_t bits = b.AreaTypes[static_cast<std::size_t>(c - b.RowsFirst)];
            for (int t = 1; t <= 5; ++t)
                if ((bits & (1u << t)) && !(M.T[static_cast<std::size_t>(t)] > 0)
                    && !SpillTakes(M, t) && !crops[static_cast<std::size_t>(t)].contains(b.IDK))
                    crops[static_cast<std::size_t>(t)] << b.IDK;
        }
    }
    const bool english = GlobSettings.EngelskText;
    QStringList lines;
    for (int t = 1; t <= 5; ++t) {
        const QStringList &names = crops[static_cast<std::size_t>(t)];
        if (names.isEmpty())
            continue;
        lines << (english ? QStringLiteral("No growing area of the house group has area type %1, "
                                           "which work rows of %2 stand on.")
                          : QStringLiteral("Ingen odlingsyta i husgruppen har yttyp %1, som "
                                           "arbetsrader i %2 står på."))
                     .arg(t)
                     .arg(names.join(QStringLiteral(", ")));
    }
    // An empty string means that no area type is missing.
    if (lines.isEmpty())
        return {};
    lines << (english ? QStringLiteral("The LP model would give those batches no area and plan "
                                       "nothing for them. Give the houses the area type (Houses, "
                                       "field \"Area type\") or change the area type of the "
                                       "work rows (column ArealTyp).")
                      : QStringLiteral("LP-modellen skulle inte ge de omgångarna någon yta och "
                                       "planerar då inget för dem. Ange yttypen på husen (Hus, "
                                       "fältet \"Arealtyp\") eller ändra arbetsradernas yttyp "
                                       "(kolumnen ArealTyp)."));
    return lines.join(QLatin1Char('\n'));
}

} // namespace brumeo
