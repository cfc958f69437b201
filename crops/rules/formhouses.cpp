#include "crops/rules/formhouses.h"

#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"

#include <QStringList>
#include <algorithm>

namespace brumeo {

namespace {

void BuildRows(CropFormHouses &H)
{
    HouseRowTexts(H.HR, H.HVal, H.Phases);
    for (int r = 0; r < 3; ++r)
        H.HouseRowText[static_cast<std::size_t>(r)] = H.HR[r + 1];
}

} // namespace

void ReadFormHouses(CropFormHouses &H, const QString &HValText, const MovePoints &Del)
{
    H.HVal = {};
    H.Slots = {};
    H.Phases = 1;
    HValFromText(HValText, H.HVal, H.Slots, H.Phases, Del);
    PhaseSlots(H.Slots, H.Phases, Del);
    H.Moves = Del;
    BuildRows(H);
    H.HouseRowEntry = H.HouseRowText;
}

namespace {

// The names of a typed house row (apart by blanks, commas, points or
// underscores).
QStringList RowNames(const QString &Text)
{
    QString text = Text;
    text.replace(u',', u' ').replace(u'.', u' ').replace(u'_', u' ');
    return text.split(u' ', Qt::SkipEmptyParts);
}

// A name is read as its first four characters, as a house ID is.
bool IsHouse(const QString &Name)
{
    return FindHouseByName(Name.left(4)) != 0;
}

// "husen: A, B" or "inga hus finns".
QString KnownHousesText(bool English)
{
    QStringList houses;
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
    if (Text.trimmed().isEmpty())
        return {};
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    PhaseSlots(phaseSlots, phases, Del);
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

QString FollowPhases(CropFormHouses &H, const MovePoints &Del, bool English)
{
    const std::vector<HouseLeftOut> leftOut = RelayPhaseHouses(H.HVal, H.Moves, Del);
    const std::uint8_t before = H.Phases;
    PhaseSlots(H.Slots, H.Phases, Del);
    H.Moves = Del;
    if (H.Phases != before)
        BuildRows(H);
    QStringList lines;
    for (std::size_t i = 0; i < leftOut.size();) {
        const int phase = leftOut[i].Phase;
        QStringList ids;
        for (; i < leftOut.size() && leftOut[i].Phase == phase; ++i) {
            const int h = leftOut[i].House;
            ids << (h <= std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses)
                        ? Houses[h].ID.trimmed()
                        : QString::number(h));
        }
        const PhaseSlotRange range = PhaseSlotRangeOf(H.Phases, phase);
        lines << (English ? QStringLiteral("Phase %1 now has room for %2 houses. Taken out of "
                                           "the phase: %3.")
                          : QStringLiteral("Fas %1 har nu plats för %2 hus. Togs bort ur fasen: "
                                           "%3."))
                     .arg(phase)
                     .arg(range.Last - range.First + 1)
                     .arg(ids.join(QStringLiteral(", ")));
    }
    return lines.join(u'\n');
}

void TakeHouseRow(CropFormHouses &H, int Row, const QString &Text, const MovePoints &Del)
{
    HousesFromPhaseText(H.Phases, H.Slots, H.HVal, 6 + Row, Text, Del);
    H.Moves = Del;
    BuildRows(H);
}

} // namespace brumeo
