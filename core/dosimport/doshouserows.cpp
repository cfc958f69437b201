#include "core/dosimport/doshouserows.h"

#include "core/model/housechoice.h"
#include "core/model/planmodel.h"
#include "platform/text/language.h"

#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace brumeo {

namespace {

// Each slot or flag line is read as a text of at most 8 characters.
constexpr int kSlotTextLength = 8;

// Slot ranges and row widths by phase count (1..3; row 0 unused).
constexpr int kRanges[4][3][2] = {{}, {{0, 7}}, {{0, 3}, {4, 7}}, {{0, 1}, {2, 3}, {4, 7}}};
constexpr int kWidths[4][3] = {{}, {21}, {16, 16}, {8, 8, 16}};
constexpr int kRowLength = 28;

} // namespace

DosHouseColumns DosHouseRows(const DosSlotLines &SlotLines, double Del1, double Del2,
                             const DosHouseCode &HouseCode)
{
    DosHouseColumns out;
    QStringList texts;
    for (const QString &line : SlotLines)
        texts << line.left(kSlotTextLength).trimmed();
    out.HVal = texts.join(u' ').trimmed();

    // Slots 0..14 take the text up to the next blank, which goes with its
    // blank; a piece that is no whole number gives 0 and stays, so the
    // following house see it too. Slot 15 takes the rest.
    std::array<std::uint16_t, 16> house{};
    QStringView rest = out.HVal;
    for (int s = 0; s < 15; ++s) {
        const int blank = rest.indexOf(u' ');
        if (blank >= 0 && WordFromText(rest.left(blank), house[s]))
            rest = rest.mid(blank + 1);
        else
            house[s] = 0;
    }
    rest = rest.trimmed();
    if (!rest.isEmpty() && !WordFromText(rest, house[15])) {
        out.FaultSlot = 15;
        out.Fault = QStringLiteral("\"%1\" är inget husnummer").arg(rest.toString());
        return out;
    }
    for (int s = 0; s <= 7; ++s)
        if (house[s] > MaxHouses) {
            out.FaultSlot = s;
            out.Fault = TextInLanguage("Hus %1 finns inte (högst %2)",
                                       "House %1 does not exist (at most %2)")
                            .arg(house[s])
                            .arg(MaxHouses);
            return out;
        }

    const int phases = Del2 > 0 ? 3 : Del1 > 0 ? 2 : 1;
    for (int p = 0; p < phases; ++p) {
        const int first = kRanges[phases][p][0];
        for (int s = first + 1; s <= kRanges[phases][p][1]; ++s)
            for (int e = first; e < s; ++e)
                if (house[s] != 0 && house[s] == house[e]) {
                    house[s] = 0;
                    break;
                }
    }
    int p = 0;
    for (int s = 0; s <= 7; ++s) {
        if (house[s] != 0)
            out.HusVal[p] = (out.HusVal[p] + HouseCode(house[s]) + u' ').left(kRowLength);
        if (p + 1 < phases && s == kRanges[phases][p][1])
            ++p;
    }
    for (int q = 0; q < phases; ++q)
        out.HusVal[q] = out.HusVal[q].left(kWidths[phases][q]).trimmed();
    return out;
}

QString DosUsedSlots(const DosSlotLines &FlagLines)
{
    QStringList used;
    for (int s = 0; s < 16; ++s)
        if (FlagLines[s].left(kSlotTextLength).trimmed() == u"true")
            used << QString::number(s);
    return used.join(u' ');
}

} // namespace brumeo
