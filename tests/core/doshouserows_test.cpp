#include "core/dosimport/doshouserows.h"

#include <QString>
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

namespace brumeo {
namespace {

DosSlotLines Lines(std::initializer_list<const char *> texts, const char *fill = "0")
{
    DosSlotLines lines;
    lines.fill(QString::fromLatin1(fill));
    int s = 0;
    for (const char *t : texts)
        lines[s++] = QString::fromLatin1(t);
    return lines;
}

QString Name(int nr)
{
    static const std::map<int, QString> names = {{1, QStringLiteral("Glas1")},
                                                 {3, QStringLiteral("Norrhus")},
                                                 {5, QStringLiteral("Sydhuset")}};
    const auto it = names.find(nr);
    return it == names.end() ? QString() : it->second;
}

TEST(DosHouseRowsTest, RowsFollowThePhasesDropRepeatsAndKeepTheirWidths)
{
    const struct {
        const char *what;
        DosSlotLines houses;
        double del1, del2;
        std::array<const char *, 6> rows;
    } cases[] = {
        // One move point: phases 0-3 and 4-7 of 16 characters each; the
        // second 3 in phase 1 is a repeat.
        {"two phases",
         Lines({"1", "3", "3", "5", "1"}),
         201101,
         0,
         {"Glas1 Norrhus Sy", "Glas1", "", "", "", ""}},
        // No move point: one row of 21 characters over houses 0-7; houses 8-15
        // never reach a row.
        {"one phase",
         Lines({"1", "3", "1", "5", "0", "0", "0", "0", "3", "5"}),
         0,
         0,
         {"Glas1 Norrhus Sydhuse", "", "", "", "", ""}},
        // Two move points: 0-1, 2-3, 4-7 cut to 8, 8 and 16; a house may
        // come back in a later phase.
        {"three phases",
         Lines({"3", "5", "1", "1", "3", "5"}),
         201101,
         201105,
         {"Norrhus", "Glas1", "Norrhus Sydhuset", "", "", ""}},
        // A house number with no imported house adds only its blank.
        {"unknown house", Lines({"7", "1"}), 0, 0, {"Glas1", "", "", "", "", ""}},
    };
    for (const auto &c : cases) {
        const DosHouseColumns got = DosHouseRows(c.houses, c.del1, c.del2, Name);
        EXPECT_EQ(got.FaultSlot, -1) << c.what;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(got.HusVal[r], QString::fromLatin1(c.rows[r])) << c.what << " row " << r;
    }
}

TEST(DosHouseRowsTest, HValJoinsTheTrimmedSlotTexts)
{
    const DosHouseColumns got =
        DosHouseRows(Lines({" 3", "12 ", "5", "", "123456789"}), 0, 0, Name);
    EXPECT_EQ(got.HVal, QStringLiteral("3 12 5  12345678 0 0 0 0 0 0 0 0 0 0 0"));
}

TEST(DosHouseRowsTest, BadSlotsAreReportedWithTheirSlot)
{
    const struct {
        const char *what;
        DosSlotLines houses;
        int faultSlot;
    } cases[] = {
        {"house 111 in a phase slot", Lines({"1", "0", "0", "0", "0", "0", "111"}), 6},
        {"house 110 is the last one", Lines({"110"}), -1},
        {"house 111 beyond slot 7 reaches no row",
         Lines({"0", "0", "0", "0", "0", "0", "0", "0", "111", "111"}), -1},
        {"last slot not a number",
         Lines({"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "x"}),
         15},
        // A piece that is no number stays for the following houses, so the
        // last slot takes the rest of the text.
        {"middle slot not a number", Lines({"1", "x"}), 15},
    };
    for (const auto &c : cases) {
        const DosHouseColumns got = DosHouseRows(c.houses, 0, 0, Name);
        EXPECT_EQ(got.FaultSlot, c.faultSlot) << c.what;
        EXPECT_EQ(got.Fault.isEmpty(), c.faultSlot < 0) << c.what;
    }
}

TEST(DosHouseRowsTest, UsedSlotsAreTheTrueFlagLines)
{
    EXPECT_EQ(DosUsedSlots(Lines({}, "false")), QString());
    EXPECT_EQ(DosUsedSlots(Lines({"true", "false", "TRUE", "true", "", "yes"}, "false")),
              QStringLiteral("0 3"));
    DosSlotLines last = Lines({}, "false");
    last[15] = QStringLiteral("true");
    EXPECT_EQ(DosUsedSlots(last), QStringLiteral("15"));
}

} // namespace
} // namespace brumeo
