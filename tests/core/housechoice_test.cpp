#include "core/model/housechoice.h"

#include "core/planfile/planheader.h"
#include "tests/support/swedishformat.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace brumeo {
namespace {

using Ranges = std::vector<std::pair<int, int>>;

Ranges RangesOf(const PhaseSlotsType &phaseSlots, int phases)
{
    Ranges out;
    for (int p = 1; p <= phases; ++p)
        out.emplace_back(phaseSlots[p].First, phaseSlots[p].Last);
    return out;
}

MovePoints Texts(std::initializer_list<const char *> dels)
{
    std::vector<QVariant> v;
    for (const char *d : dels)
        v.emplace_back(d ? QVariant(QString::fromLatin1(d)) : QVariant());
    v.resize(5);
    return {v[0], v[1], v[2], v[3], v[4]};
}

class HouseChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gnd = GndType{};
        Gnd.MaxFlytt = 5;
        const char *ids[] = {"A", "B", "C", "D", "E", "F", "G", "H", "BB"};
        int i = 0;
        for (const char *id : ids)
            Houses[++i].ID = QString::fromLatin1(id);
        Gnd.GN[kGNHouses].N = static_cast<std::uint16_t>(i);
    }
};

TEST_F(HouseChoiceTest, PhaseSlotsFollowTheHighestUsedMovePoint)
{
    const struct {
        MovePoints del;
        int maxFlytt;
        int phases;
        Ranges ranges;
    } cases[] = {
        {Texts({}), 5, 1, {{0, 7}}},
        {Texts({"2011-010"}), 5, 2, {{0, 3}, {4, 7}}},
        {Texts({"2011-010", "2011-012"}), 5, 3, {{0, 1}, {2, 3}, {4, 7}}},
        {Texts({"a", "b", "c"}), 5, 4, {{0, 0}, {1, 2}, {3, 4}, {5, 7}}},
        {Texts({"a", "b", "c", "d"}), 5, 5, {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {6, 7}}},
        {Texts({"a", "b", "c", "d", "e"}), 5, 6, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {6, 7}}},
        // Gaps below the highest point are ignored; the plan's move limit
        // decides whether Del3..Del5 count.
        {Texts({"a", nullptr, "c"}), 2, 2, {{0, 3}, {4, 7}}},
        {Texts({"a", nullptr, "c"}), 3, 4, {{0, 0}, {1, 2}, {3, 4}, {5, 7}}},
        {Texts({"a", "b", "c", "d", "e"}), 4, 5, {{0, 0}, {1, 1}, {2, 3}, {4, 5}, {6, 7}}},
        // Unused: blank text, the text "0", null, the number 0.
        {Texts({"  ", "0"}), 5, 1, {{0, 7}}},
        {MovePoints{QVariant(3), QVariant(0), QVariant(), QVariant(), QVariant()},
         5,
         2,
         {{0, 3}, {4, 7}}},
    };
    for (const auto &c : cases) {
        Gnd.MaxFlytt = static_cast<std::uint8_t>(c.maxFlytt);
        PhaseSlotsType phaseSlots;
        phaseSlots[6] = {9, 9};
        std::uint8_t phases = 0;
        PhaseSlots(phaseSlots, phases, c.del);
        EXPECT_EQ(phases, c.phases);
        EXPECT_EQ(RangesOf(phaseSlots, phases), c.ranges);
        for (int p = phases + 1; p <= 6; ++p)
            EXPECT_EQ(phaseSlots[p].First + phaseSlots[p].Last, 0) << "phase " << p;
    }
}

TEST_F(HouseChoiceTest, HouseChoiceTextIsReadSlotBySlot)
{
    const struct {
        const char *text;
        ValWeekNY expected;
    } cases[] = {
        {"1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", {1, 2, 3}},
        {"5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 9 ", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}},
        // No trailing blank: the last number lands in slot 15.
        {"4 7", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
        // A word that is not a number gives 0 and stays in the text.
        {"x 2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Numbers up to 65535, with leading zeros or a sign; a larger one is
        // no house number.
        {"65535 007 +4 0 0 0 0 0 0 0 0 0 0 0 0 65536", {65535, 7, 4}},
    };
    for (const auto &c : cases) {
        ValWeekNY hval{};
        hval.fill(99);
        PhaseSlotsType phaseSlots;
        std::uint8_t phases = 0;
        HValFromText(QString::fromLatin1(c.text), hval, phaseSlots, phases, Texts({"a"}));
        EXPECT_EQ(hval, c.expected) << c.text;
        EXPECT_EQ(phases, 2);
    }

    // An empty text changes nothing at all.
    ValWeekNY hval{};
    hval[0] = 7;
    PhaseSlotsType phaseSlots;
    std::uint8_t phases = 42;
    HValFromText(QString(), hval, phaseSlots, phases, Texts({"a"}));
    EXPECT_EQ(hval[0], 7);
    EXPECT_EQ(phases, 42);

    // The loader's reading refuses a word that is not a house number.
    ValWeekNY strict{};
    EXPECT_THROW(ReadHouseChoiceText(QStringLiteral("1 x 3 0 0 0 0 0 0 0 0 0 0 0 0 0 "), strict),
                 ModelError);
    EXPECT_THROW(
        ReadHouseChoiceText(QStringLiteral("1 70000 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "), strict),
        ModelError);
    ReadHouseChoiceText(QStringLiteral("1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 "), strict);
    EXPECT_EQ(HouseChoiceText(strict), QStringLiteral("1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 "));
}


// The loader reads the stored form from its bytes: wherever it says it read
// the text, it got what the reading of the text gets, and it leaves every
// other text (and every fault) to that reading.
TEST_F(HouseChoiceTest, StoredBytesReadAsTheTextReads)
{
    const struct {
        const char *text;
        bool read;
    } cases[] = {
        {"1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", true},
        {"65535 7 0 0 0 0 0 0 0 0 0 0 0 0 0 12", true}, // no last blank
        {"", false},                                    // other forms: the text reading
        {"4 7", false},
        {" 1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false},
        {"1  2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false},
        {"1 2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 9 ", false},  // seventeen
        {"1 007000 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false},
        {"1 65536 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false}, // no house number: a fault
        {"1 x 3 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false},
        {"+4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ", false},
    };
    for (const auto &c : cases) {
        ValWeekNY fromBytes{};
        EXPECT_EQ(ReadPlainHouseChoice(QByteArrayView(c.text), fromBytes), c.read) << c.text;
        if (!c.read)
            continue;
        ValWeekNY fromText{};
        ReadHouseChoiceText(QString::fromLatin1(c.text), fromText);
        EXPECT_EQ(fromBytes, fromText) << c.text;
    }
    // Every text the program writes reads from its bytes.
    const ValWeekNY written{1, 110, 0, 65535, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 9};
    ValWeekNY read{};
    ASSERT_TRUE(ReadPlainHouseChoice(HouseChoiceText(written).toLatin1(), read));
    EXPECT_EQ(read, written);
}

TEST_F(HouseChoiceTest, UsedSlots)
{
    EXPECT_EQ(UsedSlotsFromText(QStringLiteral("0 3 17")).word(), (1u << 0) | (1u << 3));
    EXPECT_TRUE(UsedSlotsFromText(QString()).empty());
    // Slots 8..15 never count, whatever the phases.
    ValWeekNY hval{};
    hval[0] = 3;
    hval[1] = 7;
    hval[8] = 9;
    EXPECT_EQ(UsedSlots(hval).word(), 0b11u);
}

TEST_F(HouseChoiceTest, HouseRowsShowEachPhasesHousesInItsWidth)
{
    const struct {
        ValWeekNY hval;
        int phases;
        std::vector<const char *> rows;
    } cases[] = {
        // House 3 twice in phase 1 (phaseSlots 0..3) is shown once.
        {{3, 3, 0, 0, 1, 2}, 2, {"C               ", "A   B           "}},
        // One phase: eight houses cut to 21 characters.
        {{1, 2, 3, 4, 5, 6, 7, 8}, 1, {"A   B   C   D   E   F"}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 3, {"A   B   ", "C   D   ", "E   F   G   H   "}},
        {{9, 1, 2, 3, 4, 5, 6, 7}, 4, {"BB  ", "A   B   ", "C   D   ", "E   F   G   "}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 6, {"A   ", "B   ", "C   ", "D   ", "E   F   ", "G   H   "}},
        // A number that names no loaded house is skipped.
        {{1, 200, 0, 0, 0, 0, 0, 0}, 2, {"A               ", "                "}},
    };
    for (const auto &c : cases) {
        HRType hr;
        hr[6] = QStringLiteral("old");
        HouseRowTexts(hr, c.hval, static_cast<std::uint8_t>(c.phases));
        for (int p = 1; p <= 6; ++p) {
            const QString expected = p <= static_cast<int>(c.rows.size())
                                         ? QString::fromLatin1(c.rows[p - 1])
                                         : QString();
            EXPECT_EQ(hr[p], expected) << "phases " << c.phases << " row " << p;
        }
    }
}

TEST_F(HouseChoiceTest, TypedHousesGoIntoTheirPhasesSlots)
{
    const struct {
        int edit;
        const char *text;
        ValWeekNY expected;
    } cases[] = {
        // Phase 1 of two owns phaseSlots 0..3.
        {6, "A,B.C_D", {1, 2, 3, 4}},
        // Phase 2 (phaseSlots 4..7); an unknown house and a missing word give 0.
        {7, "  B  X", {0, 0, 0, 0, 2, 0, 0, 0}},
        // An edit beyond the last phase means the last phase.
        {11, "H", {0, 0, 0, 0, 8, 0, 0, 0}},
        // Words are cut to four characters: "BBXYZ" names no house.
        {6, "BBXYZ BB", {0, 9, 0, 0}},
    };
    for (const auto &c : cases) {
        ValWeekNY hval{};
        PhaseSlotsType phaseSlots;
        std::uint8_t phases = 0;
        HousesFromPhaseText(phases, phaseSlots, hval, c.edit, QString::fromLatin1(c.text),
                            Texts({"a"}));
        EXPECT_EQ(hval, c.expected) << c.text;
        EXPECT_EQ(phases, 2);
    }
}

TEST_F(HouseChoiceTest, FindHouseByNameTakesTheLastMatch)
{
    Houses[5].ID = QStringLiteral("B");
    EXPECT_EQ(FindHouseByName(QStringLiteral("B")), 5);
    EXPECT_EQ(FindHouseByName(QStringLiteral("A")), 1);
    EXPECT_EQ(FindHouseByName(QStringLiteral("Q")), 0);
}

TEST(TextHelpers, BatchIdentifierAndTexts)
{
    EXPECT_EQ(MakeOmgID(QStringLiteral("2011-005"), QStringLiteral("2012-030")),
              QString::fromUtf8("11005·12030"));
    EXPECT_EQ(RepeatChar(u'-', 3), QStringLiteral("---"));

    const struct {
        QString got;
        const char *expected;
    } cases[] = {
        {TrimDash(QStringLiteral(" - ")), ""},
        {TrimDash(QStringLiteral("--")), "--"},
        {PadRight(QStringLiteral("abcdef"), 3), "abc"},
        {PadRight(QStringLiteral("ab"), 4), "ab  "},
        {Centre(QStringLiteral(" ab "), 5), "  ab   "},
        {ReplaceChar(u'.', u',', QStringLiteral(" 1.5  ")), "1,5   "},
        {ReplaceChar(u'x', u'x', QStringLiteral("axa")), "axa"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, QString::fromLatin1(c.expected));
}

TEST(TextHelpers, FormatFixedGroupsDigitsWithBlanks)
{
    test::SwedishFormatGuard swedish;
    const struct {
        int width, decimals;
        double x;
        const char *expected;
    } cases[] = {
        {12, 2, 1234567.891, "1 234 567,89"},
        {10, 2, -123.45, "   -123,45"},
        {8, 0, 1234567, "1234 567"}, // grouped only while shorter than the width
        {4, 0, 123456, "123456"},    // never cut
        {12, 1, -1234567.0, "-1 234 567,0"},
        {6, 0, 5, "     5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.width, c.decimals, c.x), QString::fromLatin1(c.expected)) << c.x;
}

} // namespace
} // namespace brumeo
