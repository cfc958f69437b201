/*
 * Finds the plan's batches whose stored moves differ from what the rule of time points lets them
 * keep, and writes the kept moves back with their houses relaid. BatchMovesToMend reads each Omg
 * row, computes its kept moves with MendedMoves and lists only the batches that differ.
 * WriteMendedMoves writes one listed batch: first the moves and their short forms, then the house
 * fields where the phases' houses move. BatchMovesMend hands both to the opening mend, together
 * with the grower's headings and one line per batch, worded as mended or as left standing.
 */
#include "core/rules/batchtimesmend.h"

#include "core/db/sharedcodelane.h"
#include "core/model/housechoice.h"
#include "core/rules/batchtimes.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/text/keytext.h"
#include "platform/text/language.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace brumeo {

namespace {

// The moves a batch keeps: those that are periods of the axis within its
// start and end (each bound where it is a period text), in time order,
// each once, closed up.
std::array<QString, 5> MendedMoves(const QString &Start, const std::array<QString, 5> &Moves,
                                   const QString &End)
{
    // A bound that does not parse gives 0, which drops that bound: every move on the axis is then
    // kept on that side.
    const int start = ParsePeriodText(Start);
    const int end = ParsePeriodText(End);
    std::vector<int> kept;
    for (const QString &move : Moves) {
        const int code = ParsePeriodText(move);
        // OnPlanAxis refuses code 0, so empty and unreadable moves fall away with those off the
        // axis or outside the bounds.
        if (OnPlanAxis(code) && (start == 0 || code >= start) && (end == 0 || code <= end))
            kept.push_back(code);
    }
    std::sort(kept.begin(), kept.end());
    // Sorting and then unique leaves each period once, in time order. At most five codes come in,
    // so they fit the array, and its remaining places stay empty. Moves 2011-020, 2011-015,
    // 2011-020 with an end of 2011-018 keep only 2011-015.
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    std::array<QString, 5> mended;
    for (std::size_t i = 0; i < kept.size(); ++i)
        mended[i] = PeriodCodeToText(kept[i]);
    return mended;
}

MovePoints MovePointsOfTexts(const std::array<QString, 5> &Moves)
{
    return {Moves[0], Moves[1], Moves[2], Moves[3], Moves[4]};
}

QString MovesText(const std::array<QString, 5> &Moves)
{
    // Trailing empty moves are left out and inner ones shown as empty: {A, empty, B, empty, empty}
    // reads "A, empty, B", and all empty reads "none".
    int last = 5;
    while (last > 0 && Moves[std::size_t(last - 1)].isEmpty())
        --last;
    if (last == 0)
        return TextInLanguage("inga", "none");
    QStringList shown;
    for (int i = 0; i < last; ++i)
        shown << (Moves[std::size_t(i)].isEmpty() ? TextInLanguage("tom", "empty")
                                                  : Moves[std::size_t(i)]);
    return shown.join(QStringLiteral(", "));
}

} // namespace

std::vector<BatchMovesMended> BatchMovesToMend(Connection &Conn)
{
    std::vector<BatchMovesMended> batches;
    QSet<QString> shared;
    // The lanes' shared codes are read once, at the first batch that needs mending, so a plan with
    // nothing to mend runs no such query.
    bool sharedRead = false;
    Statement q = Conn.prepare(
        QStringLiteral("SELECT Recnum, HGrupp, IDK, ID, TmSStart, TmSDel1, TmSDel2, TmSDel3, "
                       "TmSDel4, TmSDel5, TmSSlut FROM Omg ORDER BY Rnum, Recnum"));
    while (q.step()) {
        // Column 0 is Recnum, 1..3 the name's HGrupp, IDK and ID, 4 the start, 5..9 the moves and
        // 10 the end; null reads as empty and values are trimmed.
        const auto text = [&q](int Column) {
            return q.isNull(Column) ? QString() : q.columnText(Column).trimmed();
        };
        BatchMovesMended b;
        b.Start = text(4);
        b.End = text(10);
        for (int i = 0; i < 5; ++i)
            b.Before[std::size_t(i)] = text(5 + i);
        b.After = MendedMoves(b.Start, b.Before, b.End);
        // Batches whose moves are already as kept are not listed.
        if (b.After == b.Before)
            continue;
        if (!sharedRead) {
            shared = CodesOfSeveralLanes(Conn);
            sharedRead = true;
        }
        b.Recnum = static_cast<int>(q.columnInt(0));
        // The code is looked up in the shared set as ComparedKeyText gives it.
        b.Batch = BatchNamed(text(1), text(2), text(3), shared.contains(ComparedKeyText(text(2))));
        batches.push_back(std::move(b));
    }
    return batches;
}

namespace {

void WriteMendedMoves(Connection &Conn, const BatchMovesMended &b)
{
    SqlParams params;
    // Parameters follow the placeholders: the five moves, then their five short forms (an empty
    // move gets none), then Recnum.
    for (const QString &move : b.After)
        params.emplace_back(move);
    for (const QString &move : b.After)
        params.emplace_back(move.isEmpty() ? QString() : PeriodTextToShort(move));
    params.emplace_back(b.Recnum);
    Conn.execute(QStringLiteral("UPDATE Omg SET TmSDel1=?, TmSDel2=?, TmSDel3=?, TmSDel4=?, "
                                "TmSDel5=?, TmSSdel1=?, TmSSdel2=?, TmSSdel3=?, TmSSdel4=?, "
                                "TmSSdel5=? WHERE Recnum=?"),
                 params);

    // Where the number of phases changes, each phase keeps its houses.
    const QString choice =
        Conn.queryValue(QStringLiteral("SELECT HVal FROM Omg WHERE Recnum=?"), {b.Recnum})
            .toString()
            .trimmed();
    // A batch without a house choice has nothing more to write.
    if (choice.isEmpty())
        return;
    ValWeekNY hval{};
    PhaseSlotsType ranges{};
    std::uint8_t phases = 1;
    // The stored choice is read against the old moves, since its slots were laid out for them.
    HValFromText(choice, hval, ranges, phases, MovePointsOfTexts(b.Before));
    const ValWeekNY before = hval;
    RelayPhaseHouses(hval, MovePointsOfTexts(b.Before), MovePointsOfTexts(b.After));
    // When relaying leaves the choice as it was (the number of phases kept), the house fields stay
    // untouched.
    if (hval == before)
        return;
    // Slots and phase count are worked out again from the new moves before the house rows are
    // built.
    PhaseSlots(ranges, phases, MovePointsOfTexts(b.After));
    HRType rows{};
    HouseRowTexts(rows, hval, phases);
    // rows[1]..rows[6] fill HusVal0..HusVal5, HVal takes HouseChoiceText without its last
    // character, and Till is rebuilt from the slots the new choice uses.
    Conn.execute(QStringLiteral("UPDATE Omg SET HVal=?, HusVal0=?, HusVal1=?, HusVal2=?, "
                                "HusVal3=?, HusVal4=?, HusVal5=?, Till=? WHERE Recnum=?"),
                 {HouseChoiceText(hval).chopped(1), rows[1].trimmed(), rows[2].trimmed(),
                  rows[3].trimmed(), rows[4].trimmed(), rows[5].trimmed(), rows[6].trimmed(),
                  UsedSlotsText(UsedSlots(hval)), b.Recnum});
}

} // namespace

BatchMendShape<BatchMovesMended> BatchMovesMend()
{
    BatchMendShape<BatchMovesMended> shape;
    shape.Find = BatchMovesToMend;
    shape.WriteOne = WriteMendedMoves;
    shape.MendedHead = [] {
        return TextInLanguage(
            "Planen hade omgångar vars flyttpunkter inte låg inom omgången, i tidsordning och "
            "utan lucka, så att ytplaneringen skulle boka samma perioder två gånger. De har "
            "rättats:",
            "The plan held batches whose move points did not lie within the batch, in time "
            "order and without a gap, so that the area planning would book the same periods "
            "twice. They have been mended:");
    };
    shape.LeftHead = [] {
        return TextInLanguage(
            "Planen har omgångar vars flyttpunkter inte ligger inom omgången, i tidsordning och "
            "utan lucka. Planen kan inte skrivas, och de står kvar som de är:",
            "The plan holds batches whose move points do not lie within the batch, in time "
            "order and without a gap. The plan cannot be written, and they stand as they are:");
    };
    // Written chooses between the wording of a mended batch and of one left standing; both show
    // name, start, end and the moves before and after.
    shape.Line = [](const BatchMovesMended &b, bool Written) {
        return (Written ? TextInLanguage("%1 (%2 - %3): flyttar %4 blev %5",
                                         "%1 (%2 - %3): moves %4 became %5")
                        : TextInLanguage("%1 (%2 - %3): flyttar %4 (rättade: %5)",
                                         "%1 (%2 - %3): moves %4 (mended: %5)"))
            .arg(b.Batch, b.Start, b.End, MovesText(b.Before), MovesText(b.After));
    };
    return shape;
}

} // namespace brumeo
