/*
 * Builds the texts of a work-list line from one batch and one work row: the harvest quantity and
 * its hours, the start row's quantity, the house names over a range of phases, the chosen
 * task-type set and CSV fields. The functions are independent of one another and keep nothing
 * between calls. The two caps below fix the width of the harvest and house columns.
 */
#include "print/work/worktexts.h"

#include "core/model/croptypes.h"
#include "core/model/housechoice.h"
#include "core/model/quantitytext.h"
#include "core/planfile/globsettings.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brumeo {

namespace {

// Longer texts are cut with left(); shorter ones are not padded.
constexpr int kHarvestTextLength = 28;
constexpr int kHouseTextLength = 40;

} // namespace

QString HarvestNumberText(double Quantity)
{
    // Round gives the whole quantity and the %.0n format adds no decimals; rightJustified only
    // pads and never cuts, so 7 becomes "  7" and a wider number is kept whole.
    return Format(QStringLiteral("%.0n"), {static_cast<double>(Round(Quantity))})
        .rightJustified(3, QLatin1Char(' '));
}

HarvestFigures CalcHarvestText(const WorkRowType &Row, const OmgType &Batch, int KulturTyp)
{
    HarvestFigures h;
    // Skord 0 or less, a crop type outside 1..8 or a RelAvk of 0 returns empty text and 0 hours;
    // the RelAvk check also keeps the division in q from being by zero.
    if (Row.Skord <= 0 || KulturTyp < 1 || KulturTyp > 8 || Batch.RelAvk == 0)
        return h;
    // Crop type 5 counts 100 per unit instead of the batch's Utfall.
    const double perUnit = KulturTyp == 5 ? 100.0 : Batch.Utfall;
    // Example: Antal 2, Utfall 50, Skord 3, factor 1000 and RelAvk 10 give 2*50*1000*3/(1000*10) =
    // 30.
    const double q = Batch.Antal * perUnit * 1000 * Row.Skord
                     / (TypeUnitFactor[static_cast<std::size_t>(KulturTyp)] * Batch.RelAvk);
    // A SkPrest of 0 gives 0 hours rather than a division by zero; 30 at SkPrest 6 is 5 hours.
    h.Hours = Row.SkPrest != 0 ? q / Row.SkPrest : 0;
    // A long unit text is cut off at the 28-character cap.
    h.Text = (QLatin1Char(' ') + HarvestNumberText(q) + QLatin1Char(' ')
              + TypeCountUnitText(KulturTyp))
                 .left(kHarvestTextLength);
    return h;
}

QString StartQuantityText(double Antal, int KulturTyp)
{
    return QLatin1Char(' ') + BatchQuantityText(Antal, KulturTyp, QuantityScale::Units).Number();
}

QString StartRowText(const QString &Mom, double Antal, int KulturTyp)
{
    // Mom is trimmed so its padding stays out of the line; BatchQuantityText is asked again for
    // the unit.
    return Mom.trimmed() + StartQuantityText(Antal, KulturTyp) + QLatin1Char(' ')
           + BatchQuantityText(Antal, KulturTyp, QuantityScale::Units).Unit;
}

QString BatchHouseNames(const OmgType &Batch, int FirstPhase, int LastPhase)
{
    // PhaseSlots works on ranges and phases from the batch's move points; the loop reads only
    // phases, which goes in as 1.
    PhaseSlotsType ranges{};
    std::uint8_t phases = 1;
    PhaseSlots(ranges, phases, MovePointsOf(Batch));
    std::vector<int> named;
    QString t;
    // FirstPhase 0, LastPhase 5 with 3 phases walks phases 1, 2 and 3.
    for (int p = std::max(1, FirstPhase); p <= LastPhase && p <= phases; ++p)
        for (const int house : HousesOfPhase(Batch.HVal, Batch.Till, phases, p))
            if (house <= MaxHouses && std::find(named.begin(), named.end(), house) == named.end()) {
                // A house used by several phases is named once; house numbers above MaxHouses are
                // passed over.
                named.push_back(house);
                t += Houses[house].Namn.trimmed() + QLatin1Char(' ');
            }
    // The cut can split a name; a shorter text keeps its trailing blank.
    return t.left(kHouseTextLength);
}

bool ParseTaskTypes(const QString &Text, TaskTypeSet &Types, QString *BadPiece)
{
    // Cleared first, so an empty text gives an empty set and no earlier choice survives.
    Types.reset();
    const QStringList pieces = Text.split(QLatin1Char(','));
    for (const QString &raw : pieces) {
        const QString piece = raw.trimmed();
        // Pieces left empty by ",," or a trailing comma are skipped, not refused.
        if (piece.isEmpty())
            continue;
        bool ok = false;
        // Read as a base-10 whole number, so "3a" or "1.5" fails.
        const qlonglong n = piece.toLongLong(&ok);
        if (!ok) {
            if (BadPiece)
                *BadPiece = piece;
            // Cleared again, so a failed parse never hands back some types chosen.
            Types.reset();
            return false;
        }
        // A number that reads but lies outside 0..255, such as 300 or -1, is dropped and parsing
        // goes on.
        if (n >= 0 && n <= 255)
            Types.set(static_cast<std::size_t>(n));
    }
    return true;
}

QString NotATaskTypeText(const QString &Piece)
{
    return ProgramText("\"%1\" är inte ett heltal. Skriv arbetsmomenttyperna som tal "
                       "åtskilda med komma, t.ex 1,3,4.",
                       "\"%1\" is not a whole number. Type the task types as numbers "
                       "separated by commas, e.g. 1,3,4.")
        .arg(Piece);
}

QString CsvField(const QString &Field)
{
    // Any of these four characters forces the field into quotes.
    static const QString special = QStringLiteral(";\"\r\n");
    bool quote = false;
    for (const QChar c : Field)
        quote = quote || special.contains(c);
    if (!quote)
        return Field;
    QString t = Field;
    // Example: a"b becomes "a""b".
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace brumeo
