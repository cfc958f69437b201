/*
 * Builds the widget-free decisions of the crop data form from plain texts and numbers: the SQL of
 * a batch filter, the names of work-step digits, the warnings for lighting fields and template
 * rows, the shading and cursor stepping of the batch grids, and the three phase rows of a batch or
 * template. Each function reads only its arguments and the period tables, except MoveCropInOrder,
 * which hands the move to the shared order-numbering code. Period texts are compared as texts
 * throughout.
 */
#include "crops/rules/cropformrules.h"

#include "core/rules/ordernumbers.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/text/typednumber.h"

#include <algorithm>
#include <iterator>

namespace brumeo {

namespace {

// A blank text or a lone "-" (after trimming) counts as no time point.
bool IsSet(const QString &Text)
{
    const QString t = Text.trimmed();
    return !t.isEmpty() && t != QLatin1String("-");
}

} // namespace

FilterStatement BatchFilterStatement(BatchFilter Filter, const QString &HouseGroup,
                                     const QString &PlanStart)
{
    // A house group of "0" adds no group condition, so every group's batches are selected.
    const QString g = HouseGroup.trimmed();
    FilterStatement s{QStringLiteral("SELECT * FROM Omg"), {}};
    QStringList where;
    if (g != QLatin1String("0")) {
        where << QStringLiteral("HGrupp = ?");
        s.Params.push_back(g);
    }
    // Current keeps batches that end on or after the plan start; Future keeps only those that
    // start on or after it; All adds no time condition.
    if (Filter == BatchFilter::Current) {
        where << QStringLiteral("TmSSlut >= ?");
        s.Params.push_back(PlanStart);
    } else if (Filter == BatchFilter::Future) {
        where << QStringLiteral("TmSStart >= ?");
        s.Params.push_back(PlanStart);
    }
    // With no condition the statement stays a plain select of the whole table.
    if (!where.isEmpty())
        s.Sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return s;
}

QString WorkStepText(const QString &Text, bool English, bool FieldVegetables, bool LineProduction)
{
    // Only the first character decides: "3x" gives the name of step 3 and the rest of the text is
    // dropped.
    if (Text.isEmpty() || !Text[0].isDigit())
        return Text;
    // Digit 0 maps to the empty first entry of each table, so "0" clears the text.
    const int digit = Text[0].digitValue();
    static const char16_t *const swedish[] = {u"",
                                              u"Start",
                                              u"Glesning",
                                              u"Inkrukning",
                                              u"Toppning",
                                              u"Uppbindning",
                                              u"Hopflyttning",
                                              u"Temperaturänd.",
                                              u"KD-behandling",
                                              u"Försäljning"};
    static const char16_t *const fieldCrops[] = {u"",
                                                 u"Soil treatment",
                                                 u"Sowing",
                                                 u"Irrigation",
                                                 u"Fertilization",
                                                 u"Hand hoeing",
                                                 u"Tractor hoeing",
                                                 u"Weed control",
                                                 u"Pest control",
                                                 u"Harvesting"};
    static const char16_t *const english[] = {
        u"",        u"Start",         u"Spacing",      u"Potting",      u"Trimming",
        u"Binding", u"Move together", u"Temp.change.", u"SD-treatment", u"Selling"};
    // Line production renames only step 9, and only in the Swedish texts.
    if (!English && digit == 9 && LineProduction)
        return QStringLiteral("Skörd");
    // Field vegetables get their own names only in English; in Swedish they share the greenhouse
    // names.
    const char16_t *const *names = !English ? swedish : FieldVegetables ? fieldCrops : english;
    return QString::fromUtf16(names[digit]);
}

QString CheckBatchLighting(const QString &Point, int Field, const BatchLighting &Batch)
{
    // Only the first 8 characters count, the length of a period text.
    const QString v = Point.trimmed().left(8);
    const bool set = IsSet(v);
    if (set && PeriodTextToCode(v) == 0)
        return QStringLiteral("Denna tidpunkt är ej definierad!");
    const QString outside = QStringLiteral("Belysningsstart måste ligga inom kulturperioden!");
    const QString noEnd = QStringLiteral("Belysningsslut måste anges!");
    const QString afterCrop = QStringLiteral("Belysningen kan ej sluta efter kulturslut!");
    const QString beforeOn = QStringLiteral("Belysningen kan ej sluta innan den satts på!");
    const QString overlap = QStringLiteral("Belysningsperioderna kan ej överlappa varandra!");
    const QString start = Batch.Start.trimmed(), end = Batch.End.trimmed();
    // Fields pair up: 1 and 2 give period 1, 3 and 4 period 2, 5 and 6 period 3.
    const int period = (Field + 1) / 2; // 1..3
    // Whether the point falls within the begin..stop span stored for period p, bounds included.
    const auto inPeriod = [&](int p) {
        const QString b = Batch.Begin[p - 1].trimmed(), s = Batch.Stop[p - 1].trimmed();
        return b <= v && v <= s;
    };
    // A blank start is always accepted; a set start must lie within the batch's start..end and
    // outside the previous period.
    if (Field % 2 == 1) { // a start
        if (set && (v < start || v > end))
            return outside;
        if (set && period > 1 && inPeriod(period - 1))
            return overlap;
        return {};
    }
    // An end is checked against the stored begin of its own period, not the one being typed.
    const QString begin = Batch.Begin[period - 1].trimmed();
    if (!set && IsSet(begin))
        return noEnd;
    if (!set)
        return {};
    // The checks run in this order, so an end after crop end is reported before an overlap or an
    // end before its begin.
    if (v > end)
        return afterCrop;
    if (period > 1 && inPeriod(period - 1))
        return overlap;
    if (v < begin)
        return beforeOn;
    return {};
}

QString CheckTemplateRow(const QString &Row, int Field, int Last,
                         const std::array<int, 5> &Programme)
{
    int n = 0;
    // Text that reads as no whole number, and "0", both count as no value.
    const bool value = ReadTypedWhole(Row, n) && n != 0;
    if (value && n > Last)
        return QStringLiteral("Radnr får ej vara större än antal arbetsrader!");
    // Rows count from 1: a batch timed by the template would find no time
    // point for a row below it (no start, end or lighting).
    if (value && n < 0)
        return QStringLiteral("Radnr får ej vara mindre än 1!");
    const QString noEnd = QStringLiteral("Belysningsslut måste anges!");
    const QString noStart = QStringLiteral("Belysningsstart måste anges!");
    const QString overlap = QStringLiteral("Belysningsperioderna kan ej överlappa varandra!");
    const QString beforeOn = QStringLiteral("Belysningen kan ej sluta innan den satts på!");
    // Only the begin of period 3 is held; the end of period 3 is checked against it and s2.
    const auto [b1, s1, b2, s2, b3] = Programme;
    // True when a value is set and lies below another field's number that is set (above 0); for
    // example end 1 = 4 with start 1 = 6 is refused as ending before it was switched on.
    const auto below = [&](int other) { return value && other > 0 && n < other; };
    switch (Field) {
    // Field 2 (end 1) must be given when start 1 is, and cannot be given without it.
    case 2:
        if (!value && b1 > 0)
            return noEnd;
        if (value && b1 <= 0)
            return noStart;
        break;
    // A later start below the previous end overlaps the previous period.
    case 3:
        if (below(s1))
            return overlap;
        break;
    case 4:
        if (!value && b2 > 0)
            return noEnd;
        if (below(s1))
            return overlap;
        if (below(b2))
            return beforeOn;
        break;
    case 5:
        if (below(s2))
            return overlap;
        break;
    case 6:
        if (!value && b3 > 0)
            return noEnd;
        if (below(s2))
            return overlap;
        if (below(b3))
            return beforeOn;
        break;
    // Fields 1 and 7..9 only get the range checks above.
    default:
        break;
    }
    return {};
}

BatchShade ShadeOfBatch(const QString &Start, const QString &End, const QString &PlanStart,
                        const QString &WindowEnd)
{
    const QString s = Start.trimmed(), e = End.trimmed();
    // Outside when the batch ends before the plan start or, with a known window end, starts after
    // it; Before when it starts before the plan start but still reaches into the plan.
    if (e < PlanStart || (!WindowEnd.isEmpty() && s > WindowEnd))
        return BatchShade::Outside;
    if (s < PlanStart)
        return BatchShade::Before;
    return BatchShade::Normal;
}

int BatchGridColumnStep(int Column, bool HasMove1, bool HasMove2, bool Clicked)
{
    // A clicked time column is kept even though stepping would skip it.
    if (Clicked && std::ranges::find(kBatchGridTimeColumns, Column) != std::end(kBatchGridTimeColumns))
        return Column;
    // Stepping skips the time columns and the columns before 4: entering 5 goes to 6, 7 to 8, 9 to
    // 10; a house row of a missing move goes to 11, for example 8 without move 1.
    int c = Column;
    if (c < 4)
        c = 4;
    if (c == 5)
        c = 6;
    if (c == 7)
        c = 8;
    if (c == 8 && !HasMove1)
        c = 11;
    if (c == 9)
        c = 10;
    if (c == 10 && !HasMove2)
        c = 11;
    if (Clicked)
        return c;
    // When not clicked, column 11 means the row is done, so -1 sends the cursor to the next batch.
    return c == 11 ? -1 : c;
}

PhaseRows BatchPhaseRows(const QString &First, const QString &Last,
                         const std::array<QString, 3> &Moves, int MaxMoves)
{
    // The period just before the move's place on the time axis; a move at index 1 or an unknown
    // text (index 0 or below) gives no end.
    const auto before = [](const QString &move) {
        const int i = PeriodTextToIndex(move);
        return i > 1 ? TimeAxis[i - 1].TmSW : QString();
    };
    const QString m1 = Moves[0].trimmed(), m2 = Moves[1].trimmed(), m3 = Moves[2].trimmed();
    const QString last = Last.trimmed();
    PhaseRows rows;
    rows.Start[0] = First.trimmed();
    // With no first move, phase 1 runs to the batch's last period.
    rows.End[0] = m1.isEmpty() ? last : before(m1);
    if (!m1.isEmpty()) {
        rows.Start[1] = m1;
        // A later move beyond MaxMoves is ignored, so the phase runs to the end.
        rows.End[1] = !m2.isEmpty() && MaxMoves > 1 ? before(m2) : last;
    }
    if (!m2.isEmpty()) {
        rows.Start[2] = m2;
        rows.End[2] = !m3.isEmpty() && MaxMoves > 2 ? before(m3) : last;
    }
    // A phase left in the period it begins (no days in the germination
    // room, say) holds no period of its own: it shows no end rather than
    // one before its start.
    for (int r = 0; r < 3; ++r)
        if (!rows.End[r].isEmpty() && rows.End[r] < rows.Start[r])
            rows.End[r].clear();
    // The comparison above runs on the full period texts; only the result is shortened.
    for (int r = 0; r < 3; ++r) {
        rows.Start[r] = rows.Start[r].isEmpty() ? QString() : PeriodTextToShort(rows.Start[r]);
        rows.End[r] = rows.End[r].isEmpty() ? QString() : PeriodTextToShort(rows.End[r]);
    }
    return rows;
}

PhaseRows TemplatePhaseRows(const std::array<int, 3> &Moves, int LastRow, int MaxMoves)
{
    const auto [d1, d2, d3] = Moves;
    PhaseRows rows;
    rows.Start[0] = QStringLiteral("1");
    // Row 1 ends the row before move 1, for example Del1 = 5 gives rows 1..4 and then 5 onwards;
    // with no move it ends at LastRow.
    rows.End[0] = QString::number(d1 > 0 ? d1 - 1 : LastRow);
    if (d1 > 0) {
        rows.Start[1] = QString::number(d1);
        rows.End[1] = QString::number(d2 > 0 && MaxMoves >= 2 ? d2 - 1 : LastRow);
    }
    if (d2 > 0) {
        rows.Start[2] = QString::number(d2);
        rows.End[2] = QString::number(d3 > 0 && MaxMoves > 2 ? d3 - 1 : LastRow);
    }
    return rows;
}

int MoveCropInOrder(Connection &Conn, int From, int To)
{
    return MoveInOrder(Conn, OrderTable::Crops, From, To);
}

} // namespace brumeo
