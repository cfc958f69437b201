/*
 * Holds the grid decisions of the planning forms as plain functions of column numbers and row
 * texts. The column clamps and key-field lookups map a grid column to where the cursor may stand
 * and which field a key command changes. TrayStep steps a quantity in whole trays.
 * PlanningCellShade picks a cell's shade from the row's texts and the lane's short time points.
 */
#include "devplan/rules/planninggrid.h"

#include "core/time/period.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace brumeo {

// Example: kPlanRnum (1) goes to kPlanAntal (6), and kPlanSlutdat (10) goes to kPlanLPBrickor (9).
// kPlanOrgAntal (16) goes to kPlanMaxBrickor (15), or to kPlanMarknMax (14) in line production.
int PlanningColumnClamp(int Column, bool LineProduction)
{
    if (Column < kPlanAntal)
        return kPlanAntal;
    if (Column == kPlanSlutdat || Column == kPlanSlutdag)
        return kPlanLPBrickor;
    const int last = LineProduction ? kPlanMarknMax : kPlanMaxBrickor;
    return Column > last ? last : Column;
}

// A quantity column and its tray column change the same field, so both keys step one value.
QString PlanningKeyField(int Column)
{
    switch (Column) {
    case kPlanAntal:
    case kPlanBrickor:
        return QStringLiteral("Antal");
    case kPlanMarknMin:
    case kPlanMinBrickor:
        return QStringLiteral("MarknMin");
    case kPlanMarknMax:
    case kPlanMaxBrickor:
        return QStringLiteral("MarknMax");
    default:
        return QString();
    }
}

// Columns 0, 7, 8 and 9 send the cursor to 1, and column 5 sends it to 6. Every other column stays
// as given.
int DevRowColumnClamp(int Column)
{
    switch (Column) {
    case 0:
    case 7:
    case 8:
    case 9:
        return 1;
    case 5:
        return 6;
    default:
        return Column;
    }
}

QString DevRowKeyField(int Column)
{
    switch (Column) {
    case 1:
        return QStringLiteral("UtvTid");
    case 2:
        return QStringLiteral("UtvTidUtfall");
    case 3:
        return QStringLiteral("UtvInnanRannor");
    case 4:
        return QStringLiteral("PlanteringUtfall");
    case 6:
        return QStringLiteral("TidIGro");
    default:
        return QString();
    }
}

bool DevRowStepsInColumn(int Column)
{
    return Column == 1 || Column == 3 || Column == 6;
}

std::optional<double> TrayStep(double Value, double PerTray, bool Up)
{
    // The PerTray test is written as !(PerTray > 0), so a NaN PerTray is also refused.
    if (!(PerTray > 0) || !std::isfinite(Value))
        return std::nullopt;
    // Value is in thousands, so one tray is PerTray/1000. Example: PerTray 250 gives a tray of
    // 0.25 and Value 1.0 gives 4 trays.
    const double tray = PerTray / 1000;
    const double trays = Value * 1000 / PerTray;
    // A whole count moves exactly one tray. Example: 4 trays up gives 1.0 + 0.25 = 1.25.
    if (std::abs(trays - std::trunc(trays)) <= 0.0001)
        return Up ? Value + tray : Value - tray;
    // Example: Value 1.15 with PerTray 250 is 4.6 trays. Up rounds 4.6 to 5, giving 1.25.
    if (Up)
        return static_cast<double>(Round(trays)) * tray;
    // Down rounds one tray less. Example: (1150 - 250) / 250 = 3.6 rounds to 4, giving 1.0.
    return static_cast<double>(Round((Value * 1000 - PerTray) / PerTray)) * tray;
}

namespace {

// The week number at the end of a "weekday-week" text ("mån-6", "fre-12").
std::optional<int> EndWeekNumber(const QString &Slutdag)
{
    // The second-to-last character decides the width. "mån-6" has '-' there and reads "6";
    // "fre-12" reads "12".
    if (Slutdag.size() < 2)
        return std::nullopt;
    const QString digits = Slutdag.at(Slutdag.size() - 2) == QLatin1Char('-')
                               ? Slutdag.right(1)
                               : Slutdag.right(2);
    bool ok = false;
    const int week = digits.trimmed().toInt(&ok);
    return ok ? std::optional<int>(week) : std::nullopt;
}

std::optional<int> WholeNumber(const QString &Text)
{
    bool ok = false;
    const int v = Text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The first day of the plan's period that the five-digit part of a batch
// identifier from From names (YYPPP).
Day IdentifierDay(const QString &ID, int From)
{
    // Five characters from From are read as a short period text of the plan's period kind.
    return Period::FromShortText(PlanPeriodKind(), QStringView(ID).mid(From, 5)).FirstDay();
}

} // namespace

// The start period is characters 0..4 and the end period characters 6..10. An invalid day on
// either side gives none.
std::optional<int> IdentifierDays(const QString &ID)
{
    const Day start = IdentifierDay(ID, 0);
    const Day end = IdentifierDay(ID, 6);
    if (!start.IsValid() || !end.IsValid())
        return std::nullopt;
    return end - start;
}

// The checks run in order and later ones override earlier ones. A column that matches several
// checks takes the last one's shade.
CellShade PlanningCellShade(int Column, const PlanningRowTexts &Row, const LanePointsShort &Lane,
                            bool LineProduction)
{
    CellShade shade = CellShade::Column;
    const QString start = Row.ID.left(5);
    if (Column == kPlanLPBrickor)
        shade = Row.LPBrickor == Row.Brickor ? CellShade::Fuchsia : CellShade::Red;
    if (LineProduction && Column == kPlanLPAntal) {
        // YYPPP texts of equal width compare as strings in time order.
        const bool beforeLock = Lane.Lock > start;
        const bool afterLock = !Lane.AfterLockFrom.isEmpty() && start >= Lane.AfterLockFrom;
        shade = beforeLock || afterLock ? CellShade::Silver : CellShade::Window;
    }
    if (!LineProduction && (Column == kPlanAntal || Column == kPlanLPAntal))
        shade = Row.ID.left(6) > Lane.Lock ? CellShade::Window : CellShade::Silver;
    // Odd end weeks shade Silver and even ones InactiveCaptionText. A Slutdag without a readable
    // week leaves the earlier shade.
    if ((Column <= kPlanStartdag || Column == kPlanSlutdag || Column == kPlanMallTid) &&
        !Row.Slutdag.trimmed().isEmpty())
        if (const std::optional<int> week = EndWeekNumber(Row.Slutdag.trimmed()))
            shade = *week % 2 != 0 ? CellShade::Silver : CellShade::InactiveCaptionText;
    // Yellow, for template time differing from the identifier's days, replaces Orange, for
    // differing tray times, when both apply.
    if (Column == kPlanID) {
        if (LineProduction && WholeNumber(Row.BkTid) != WholeNumber(Row.BkMall))
            shade = CellShade::Orange;
        const std::optional<int> days = IdentifierDays(Row.ID);
        const std::optional<int> mall = WholeNumber(Row.MallTid);
        if (days && mall && *mall != *days)
            shade = CellShade::Yellow;
    }
    if (LineProduction && Column == kPlanRad)
        shade = Row.ID.left(6).trimmed() < Lane.AfterPlanTill.trimmed() ? CellShade::Lime
                                                                         : CellShade::Silver;
    return shade;
}

} // namespace brumeo
