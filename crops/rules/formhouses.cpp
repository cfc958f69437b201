/*
 * Keeps the house choice of the crop form's batch or template in a CropFormHouses. ReadFormHouses
 * fills it from stored text and move points, TakeHouseRow takes one typed row into it, and
 * FollowPhases relays its houses when the move points change. Each of these three ends with
 * H.Moves set to the move points it used, so the next FollowPhases compares against them. The
 * other functions check typed rows against the plan's loaded houses and the phase count of given
 * move points, and return or show messages in Swedish or English without touching a house choice.
 */
#include "crops/rules/formhouses.h"

#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace brumeo {

namespace {

// Copies entries 1..3 of the texts HouseRowTexts builds into the three house-row fields, so the
// fields follow HVal and the phase count after they change.
void BuildRows(CropFormHouses &H)
{
    HouseRowTexts(H.HR, H.HVal, H.Phases);
    for (int r = 0; r < 3; ++r)
        H.HouseRowText[static_cast<std::size_t>(r)] = H.HR[r + 1];
}

} // namespace

void ReadFormHouses(CropFormHouses &H, const QString &HValText, const MovePoints &Del)
{
    // The choice starts empty with one phase, so whatever the text does not fill stays empty; an
    // empty HValText gives no houses.
    H.HVal = {};
    H.Slots = {};
    H.Phases = 1;
    HValFromText(HValText, H.HVal, H.Slots, H.Phases, Del);
    // The slots and phase count are then set from Del, the same move points the text was read
    // with.
    PhaseSlots(H.Slots, H.Phases, Del);
    H.Moves = Del;
    BuildRows(H);
    // The rows built here are kept as the texts on entry; HouseRowText is what later edits change.
    H.HouseRowEntry = H.HouseRowText;
}

namespace {

// The names of a typed house row (apart by blanks, commas, points or
// underscores).
QStringList RowNames(const QString &Text)
{
    // Each separator becomes a blank: "A1, B2._C3" splits into A1, B2 and C3. SkipEmptyParts drops
    // the pieces between adjacent separators, so an empty text or one of separators only gives no
    // names.
    QString text = Text;
    text.replace(u',', u' ').replace(u'.', u' ').replace(u'_', u' ');
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A name is read as its first four characters, as a house ID is.
bool IsHouse(const QString &Name)
{
    // A longer name is tested by its start, so "Hus12" is looked up as "Hus1"; a name found gives
    // a nonzero house number.
    return FindHouseByName(Name.left(4)) != 0;
}

// "husen: A, B" or "inga hus finns".
QString KnownHousesText(bool English)
{
    QStringList houses;
    // The loaded-house count is held to 0..MaxHouses before it indexes Houses, whose entries are
    // used from 1.
    const int loaded = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int h = 1; h <= loaded; ++h)
        houses << Houses[h].ID.trimmed();
    return houses.isEmpty() ? (English ? QStringLiteral("there are no houses")
                                       : QStringLiteral("inga hus finns"))
                            : (English ? QStringLiteral("houses: ") : QStringLiteral("husen: "))
                                  + houses.join(QStringLiteral(", "));
}

} // namespace

QString UnknownHousesProblem(const QString &Text, bool English)
{
    // Names are checked in typed order and the first unknown one ends the loop; a text with no
    // names gives an empty result.
    for (const QString &name : RowNames(Text)) {
        if (IsHouse(name))
            continue;
        return (English ? QStringLiteral("Unknown house \"%1\". Areas takes house IDs "
                                         "separated by blanks (%2).")
                        : QStringLiteral("Okänt hus \"%1\". Ytor tar husens ID åtskilda med "
                                         "mellanslag (%2)."))
            .arg(name, KnownHousesText(English));
    }
    return {};
}

QStringList UnknownHouseNames(const QStringList &Rows)
{
    QStringList unknown;
    // A name unknown in several rows is listed once, at its first place: rows "X Y" and "Y Z"
    // naming no houses give X, Y, Z.
    for (const QString &row : Rows)
        for (const QString &name : RowNames(row))
            if (!IsHouse(name) && !unknown.contains(name))
                unknown << name;
    return unknown;
}

QString UnknownHouseRowsText(const QStringList &Rows, HouseRowsPlace Place)
{
    const QStringList unknown = UnknownHouseNames(Rows);
    if (unknown.isEmpty())
        return {};
    const bool english = GlobSettings.EngelskText;
    QStringList shown;
    // Each row is shown with its blanks simplified, and the rows are joined by " | ".
    for (const QString &row : Rows)
        shown << row.simplified();
    const QString where =
        Place == HouseRowsPlace::Template
            ? (english ? QStringLiteral("on the page Crop data")
                       : QStringLiteral("på sidan Kulturdata"))
            : (english ? QStringLiteral("on the page Batch") : QStringLiteral("på sidan Omgång"));
    return (english ? QStringLiteral("The house rows %1 name houses the plan does not have: %2 "
                                     "(%3). Nothing is booked in them: type the houses' IDs in "
                                     "the Houses fields under Phases %4.")
                    : QStringLiteral("Husraderna %1 namnger hus som inte finns i planen: %2 (%3). "
                                     "Inget bokas i dem: skriv in husens ID i fälten Hus under "
                                     "Faser %4."))
        .arg(shown.join(QStringLiteral(" | ")), unknown.join(QStringLiteral(", ")),
             KnownHousesText(english), where);
}

QString MissingPhaseProblem(int Phase, const QString &Text, const MovePoints &Del,
                            const QString &MoveTitle, bool English, HouseRowsPlace Place)
{
    // No houses typed need no phase, whatever Del holds.
    if (Text.trimmed().isEmpty())
        return {};
    // The phase count is taken from Del alone with scratch slots, so nothing of the form's house
    // choice changes.
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    PhaseSlots(phaseSlots, phases, Del);
    // When Del gives two phases, phase 2 passes and phase 3 gets the refusal naming MoveTitle.
    if (Phase <= phases)
        return {};
    if (Place == HouseRowsPlace::Template)
        return (English ? QStringLiteral("The growing template has no %1, so it has no phase for "
                                         "these houses. %1 is changed on the page Patterns.")
                        : QStringLiteral("Odlingsmallen har ingen %1 och därmed ingen fas för "
                                         "dessa hus. %1 ändras på sidan Odlingsmall."))
            .arg(MoveTitle);
    return (English ? QStringLiteral("The batch has no %1, so it has no phase for these houses. "
                                     "%1 is changed on the page Batch.")
                    : QStringLiteral("Omgången har ingen %1 och därmed ingen fas för dessa hus. "
                                     "%1 ändras på sidan Omgång."))
        .arg(MoveTitle);
}

bool HouseNamesKnown(const QString &Text)
{
    const QString problem = UnknownHousesProblem(Text, GlobSettings.EngelskText);
    if (!problem.isEmpty())
        ShowWarning(problem);
    return problem.isEmpty();
}

bool HouseRowHasPhase(int Row, const QString &Text, const MovePoints &Del, HouseRowsPlace Place,
                      const QString &MoveTitle)
{
    if (Row < 1)
        return true; // every batch and template has its first phase
    const bool english = GlobSettings.EngelskText;
    // Row r checks phase r + 1. With no title given, row 2 is named "Move 2" ("Flytt 2") and its
    // refusal is shown as "Areas 3: ...".
    const QString move =
        !MoveTitle.isEmpty()
            ? MoveTitle
            : (english ? QStringLiteral("Move %1") : QStringLiteral("Flytt %1")).arg(Row);
    const QString problem = MissingPhaseProblem(Row + 1, Text, Del, move, english, Place);
    if (problem.isEmpty())
        return true;
    ShowWarning((english ? QStringLiteral("Areas %1: ") : QStringLiteral("Ytor %1: ")).arg(Row + 1)
                + problem);
    return false;
}

namespace {

// The move that starts each phase 2..6 of the move points Del (empty for
// a phase Del has not, as for a move empty or 0), trimmed.
std::array<QString, 7> PhaseStarts(const MovePoints &Del, int Phases)
{
    // Phase p starts at move p - 1: phase 2 at Del1 up to phase 6 at Del5, so Phases must be at
    // most 6. The result is indexed by phase; entries 0 and 1 stay empty.
    const QVariant *moves[] = {&Del.Del1, &Del.Del2, &Del.Del3, &Del.Del4, &Del.Del5};
    std::array<QString, 7> starts;
    for (int p = 2; p <= Phases; ++p) {
        const QVariant &move = *moves[p - 2];
        const QString text = move.isNull() ? QString() : move.toString().trimmed();
        // A move "0" counts as no move, as an empty one does.
        if (!text.isEmpty() && text != u"0")
            starts[static_cast<std::size_t>(p)] = text;
    }
    return starts;
}

// A phase of the move points From that the move points To have not: the
// move that started it went (a move field emptied). Its houses go with it
// (RelayPhaseHouses lays only the phases both have).
struct PhaseGone {
    int Phase = 0;
    QString Start;
    std::vector<int> Houses;
};
std::vector<PhaseGone> PhasesGone(const ValWeekNY &HVal, const MovePoints &From,
                                  const MovePoints &To)
{
    // ranges is only scratch for PhaseSlots; just the two phase counts are used.
    PhaseSlotsType ranges{};
    std::uint8_t fromPhases = 1, toPhases = 1;
    PhaseSlots(ranges, fromPhases, From);
    PhaseSlots(ranges, toPhases, To);
    std::vector<PhaseGone> gone;
    // Only a change in the phase count is read as a phase gone; with equal counts nothing is
    // reported.
    if (fromPhases == toPhases)
        return gone;
    const std::array<QString, 7> fromStart = PhaseStarts(From, fromPhases);
    const std::array<QString, 7> toStart = PhaseStarts(To, toPhases);
    // Phase 1 has no start move and is never gone. A phase is gone when its start is not among
    // To's starts 2..toPhases: with From starting phases at rows 5 and 9 and To only at 9, phase 2
    // ("5") is gone and phase 3 is not.
    for (int q = 2; q <= fromPhases; ++q) {
        const QString &start = fromStart[static_cast<std::size_t>(q)];
        if (start.isEmpty()
            || std::find(toStart.begin() + 2, toStart.begin() + toPhases + 1, start)
                   != toStart.begin() + toPhases + 1)
            continue;
        PhaseGone phase{q, start, {}};
        const PhaseSlotRange r = PhaseSlotRangeOf(fromPhases, q);
        // Its houses are the distinct nonzero ones in its slot range under From; a phase with none
        // is not reported.
        for (int s = r.First; s <= r.Last; ++s) {
            const int h = HVal[static_cast<std::size_t>(s)];
            if (h != 0 && std::find(phase.Houses.begin(), phase.Houses.end(), h)
                              == phase.Houses.end())
                phase.Houses.push_back(h);
        }
        if (!phase.Houses.empty())
            gone.push_back(std::move(phase));
    }
    return gone;
}

QString HouseIdOf(int House)
{
    // A number past the loaded houses is shown as the number itself.
    return House <= std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses)
               ? Houses[House].ID.trimmed()
               : QString::number(House);
}

} // namespace

QString FollowPhases(CropFormHouses &H, const MovePoints &Del, bool English)
{
    QStringList lines;
    // Gone phases are read against H.Moves before it is replaced below, and RelayPhaseHouses takes
    // the old move points before PhaseSlots changes H.Slots and H.Phases; in another order the new
    // move points would be compared with themselves.
    for (const PhaseGone &phase : PhasesGone(H.HVal, H.Moves, Del)) {
        QStringList ids;
        for (const int h : phase.Houses)
            ids << HouseIdOf(h);
        // A template's move is a row number, a batch's a period.
        bool row = false;
        // A start that reads as a whole number is shown as "row 9" ("rad 9"); any other start as
        // typed.
        phase.Start.toInt(&row);
        const QString from = row ? (English ? QStringLiteral("row ") : QStringLiteral("rad "))
                                       + phase.Start
                                 : phase.Start;
        lines << (English ? QStringLiteral("Phase %1 (from %2) went with its move, and its "
                                           "houses with it: %3.")
                          : QStringLiteral("Fas %1 (från %2) togs bort med sin flytt, och dess "
                                           "hus med den: %3."))
                     .arg(phase.Phase)
                     .arg(from, ids.join(QStringLiteral(", ")));
    }
    const std::vector<HouseLeftOut> leftOut = RelayPhaseHouses(H.HVal, H.Moves, Del);
    const std::uint8_t before = H.Phases;
    PhaseSlots(H.Slots, H.Phases, Del);
    H.Moves = Del;
    if (H.Phases != before)
        BuildRows(H);
    // Each run of adjacent entries with the same Phase gives one line. The room is the size of the
    // phase's new slot range: First 3 and Last 4 give room for 2 houses.
    for (std::size_t i = 0; i < leftOut.size();) {
        const int phase = leftOut[i].Phase;
        QStringList ids;
        for (; i < leftOut.size() && leftOut[i].Phase == phase; ++i)
            ids << HouseIdOf(leftOut[i].House);
        const PhaseSlotRange range = PhaseSlotRangeOf(H.Phases, phase);
        lines << (English ? QStringLiteral("Phase %1 now has room for %2 houses. Taken out of "
                                           "the phase: %3.")
                          : QStringLiteral("Fas %1 har nu plats för %2 hus. Togs bort ur fasen: "
                                           "%3."))
                     .arg(phase)
                     .arg(range.Last - range.First + 1)
                     .arg(ids.join(QStringLiteral(", ")));
    }
    // Empty when no phase went and no house was left out.
    return lines.join(u'\n');
}

void TakeHouseRow(CropFormHouses &H, int Row, const QString &Text, const MovePoints &Del)
{
    HousesFromPhaseText(H.Phases, H.Slots, H.HVal, 6 + Row, Text, Del);
    // Moves follows Del, so the next FollowPhases starts from these move points.
    H.Moves = Del;
    BuildRows(H);
}

} // namespace brumeo
