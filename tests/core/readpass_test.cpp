/*
 * Checks that reading a batch with ReadOmgR leaves the same global state whatever was read before.
 * That state covers the current batch and its rows, the crop with lighting and work rows, the
 * price rows, the row counts and the cache keys. BuildPlan fills a FixturePlan whose crops,
 * batches and texts differ from one to the next, using texts from kTexts. Those texts include
 * multi-byte letters, blanks, empty strings and nulls. For each batch the test first reopens the
 * plan, reads that batch alone, keeps its ReadState as the reference and compares its texts with
 * plain SELECTs. It then reads the batches in several orders, inside a ReadPass and without one,
 * and compares every read with that batch's reference. Week, month and day axes that cross the new
 * year are each checked.
 */
#include "core/db/maindatamodule.h"
#include "core/db/recordcolumns.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/time/timeaxis.h"
#include "platform/db/connection.h"
#include "platform/db/statementrows.h"
#include "platform/db/transaction.h"
#include "tests/support/fixtureplan.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace brumeo {
namespace {

using test::BatchSpec;
using test::CropSpec;
using test::FixturePlan;
using test::WorkRowSpec;

// Texts that read differently from their neighbours in every way a reader
// of texts may get wrong: Swedish letters, a middle dot, a sign of three
// bytes, blanks around them, empty and null (nullptr).
const char *const kTexts[] = {"Rosé åäö", " ÅÄÖ ", "11·12", "10 € ", "", nullptr,
                              "  ab  ",   "x",     "Öl·€"};
// Nine entries.
constexpr int kTextCount = static_cast<int>(std::size(kTexts));

// The index wraps, so I = 9 gives entry 0. Entry 5 gives a null QVariant, which differs from the
// empty string of entry 4.
QVariant TextValue(int I)
{
    const char *t = kTexts[I % kTextCount];
    return t ? QVariant(QString::fromUtf8(t)) : QVariant();
}

std::string Shown(const QString &v)
{
    // Quotes make leading and trailing blanks visible and keep an empty text ('') apart from
    // <null> in failure output.
    return v.isNull() ? std::string("<null>") : "'" + v.toStdString() + "'";
}
std::string Shown(const CodedPeriod &v) { return Shown(v.Text()); }
std::string Shown(const QVariant &v) { return v.isNull() ? "<null>" : v.toString().toStdString(); }
// Seventeen significant digits show any difference between two doubles.
std::string Shown(double v) { return QString::number(v, 'g', 17).toStdString(); }
std::string Shown(float v) { return Shown(static_cast<double>(v)); }
// The fallback covers integer and other arithmetic members.
template <class T> std::string Shown(T v) { return std::to_string(v); }

// Every member of R that Table reads, as "What.column=value".
template <class Record, std::size_t N>
void Render(std::vector<std::string> &Out, const std::string &What, const Record &R,
            const ColumnMember<Record> (&Table)[N])
{
    // Each entry pairs a column name with a variant of member pointers, and std::visit calls the
    // Shown overload that matches the member's type.
    for (const ColumnMember<Record> &c : Table)
        Out.push_back(What + "." + std::string(c.column) + "="
                      + std::visit([&R](auto m) { return Shown(R.*m); }, c.member));
}

// What a read of a batch leaves: the batch with its slots and rows, its
// crop with its lighting and work rows, its product's prices, the counts.
std::vector<std::string> ReadState()
{
    std::vector<std::string> s;
    Render(s, "batch", CurrentBatch, BatchColumns);
    s.push_back("HVal=" + HouseChoiceText(CurrentBatch.HVal).toStdString());
    s.push_back("Till=" + UsedSlotsText(CurrentBatch.Till).toStdString());
    // The row counts are part of the state, so a read that keeps a previous batch's count differs
    // from the lone read.
    for (const int gn : {kGNBatchRows, kGNWorkRows, kGNPriceRows})
        s.push_back("GN" + std::to_string(gn) + "=" + std::to_string(Gnd.GN[gn].N));
    // Rows are 1-based and only the first N are rendered, so entries beyond N are not compared.
    for (int r = 1; r <= Gnd.GN[kGNBatchRows].N; ++r)
        Render(s, "row" + std::to_string(r), CurrentBatchRows[r], BatchRowColumns);
    Render(s, "crop", CurrentCrop, CropColumns);
    // Every lighting slot is rendered whatever the crop has, so lighting left over from an earlier
    // crop shows up.
    for (int l = 1; l <= MaxLightingRows; ++l)
        Render(s, "light" + std::to_string(l), CurrentCrop.Belysning[l], LightingColumns);
    for (int r = 1; r <= Gnd.GN[kGNWorkRows].N; ++r)
        Render(s, "work" + std::to_string(r), CurrentWorkRows[r], WorkRowColumns);
    for (int p = 1; p <= Gnd.GN[kGNPriceRows].N; ++p)
        Render(s, "price" + std::to_string(p), PriceRows[p], PriceColumns);
    // The cache keys must also end up as they do after a lone read.
    s.push_back("crop key=" + Shown(KltCacheKey));
    s.push_back("price key=" + Shown(PriceCacheKey));
    return s;
}

// Texts of the record as a plain statement reads the table's row (Where
// with Params picks it): each text column named, trimmed and cut as its
// kind and room say.
template <class Record, std::size_t N>
void ExpectPlainTexts(Connection &Conn, const Record &R, const ColumnMember<Record> (&Table)[N],
                      const QString &From, const SqlParams &Params,
                      std::initializer_list<std::string_view> Columns)
{
    // Only the listed columns are checked, and others in the table are skipped.
    for (const ColumnMember<Record> &c : Table) {
        if (std::find(Columns.begin(), Columns.end(), c.column) == Columns.end())
            continue;
        // From carries the WHERE clause that Params fills. The column name is built with an
        // explicit length because a string_view need not end in a null.
        Statement stmt = Conn.prepare(QStringLiteral("SELECT %1 FROM %2")
                                          .arg(QString::fromLatin1(c.column.data(),
                                                                   static_cast<qsizetype>(
                                                                       c.column.size())),
                                               From));
        stmt.bind(Params);
        StatementRows rows(stmt);
        ASSERT_TRUE(rows.Next()) << From.toStdString();
        QString expected = rows.At(0).AsString();
        // For example, " ÅÄÖ " in a trimmed column with capacity 2 is expected as "ÅÄ", while an
        // untrimmed column keeps its blanks before the cut.
        if (c.kind == ColumnKind::TrimmedText)
            expected = expected.trimmed();
        expected = expected.left(c.capacity);
        // The listed columns must be QString members, or std::get throws std::bad_variant_access.
        const QString &held = R.*std::get<QString Record::*>(c.member);
        EXPECT_EQ(Shown(held), Shown(expected)) << c.column;
    }
}

// perYear is the number of periods in a year, and year with first give the axis' starting period.
struct Kind {
    const char *name;
    int perYear, year, first;
};

// A plan of Kind over the new year 2026/27: two lanes that share crop codes
// ROS and TUL (each lane's crop its own names and rows, ROS of lane 2 with
// lighting), eight batches whose texts, rows and products differ from
// batch to batch.
void BuildPlan(FixturePlan &Plan, const Kind &K)
{
    // Fourteen periods from the start run past the year's end for each kind used below.
    constexpr int kPeriods = 14;
    Plan.AddTimeAxis(K.year, K.first, kPeriods, K.perYear, 2);
    // at is 1-based, and at[i] is the period text of axis period i.
    std::vector<QString> at(kPeriods + 1);
    for (int i = 1; i <= kPeriods; ++i)
        at[static_cast<std::size_t>(i)] = TimeAxis[i].TmSW;
    Plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 100, .YtaB = 110});
    Plan.AddHouse({.ID = QStringLiteral("B"), .YtaN = 200, .YtaB = 220});
    // t grows once per crop, so crop t takes Namn from kTexts[t], KrukTyp from t+1, RutRub1 from
    // t+2 and PlantSats from t+3, shifted from its neighbour.
    int t = 0;
    for (const char *lane : {"1", "2"}) {
        Plan.AddHouseGroup(QString::fromLatin1(lane));
        for (const char *code : {"ROS", "TUL"}) {
            Plan.AddCrop({.HGrupp = lane, .IDK = code, .Namn = "Kultur"});
            // Lane 1 crops have two work rows and lane 2 crops have four, so counts change when
            // reads move between lanes.
            const int rows = lane[0] == '1' ? 2 : 4;
            for (int r = 1; r <= rows; ++r)
                Plan.AddWorkRow({.HGrupp = lane, .IDK = code, .RadNr = r});
            Plan.Conn().execute(
                QStringLiteral("UPDATE Klt SET Namn = ?, KrukTyp = ?, RutRub1 = ?, PlantSats = ? "
                               "WHERE HGrupp = ? AND IDK = ?"),
                {TextValue(t), TextValue(t + 1), TextValue(t + 2), TextValue(t + 3),
                 QString::fromLatin1(lane), QString::fromLatin1(code)});
            // Work row r takes Mom from TextValue(t+r) and KostSats from TextValue(t+r+4).
            for (int r = 1; r <= rows; ++r)
                Plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Mom = ?, KostSats = ? WHERE "
                                                   "HGrupp = ? AND IDK = ? AND RadNr = ?"),
                                    {TextValue(t + r), TextValue(t + r + 4),
                                     QString::fromLatin1(lane), QString::fromLatin1(code), r});
            ++t;
        }
    }
    // Only ROS of lane 2 has lighting, so reads of the other crops must not show its rows.
    Plan.Insert(QStringLiteral("Belysn"),
                {{"HGrupp", "2"}, {"IDK", "ROS"}, {"Vecka", 3}, {"tim1", 6.5}, {"ppm2", 400}});
    Plan.AddProduct(QStringLiteral("P1"), QStringLiteral("Ros i kruka"));
    Plan.AddProduct(QStringLiteral("P2"));
    Plan.AddPrice(QStringLiteral("P1"), at[1], 10);
    Plan.AddPrice(QStringLiteral("P1"), at[13], 12, 3);
    Plan.AddPrice(QStringLiteral("P2"), at[2], 5);

    // Batches cycle through P1, P2, null, P1 padded with blanks, empty and P2.
    const QVariant products[] = {QStringLiteral("P1"), QStringLiteral("P2"), QVariant(),
                                 QStringLiteral(" P1 "), QString(""), QStringLiteral("P2")};
    // One Till text per batch, covering repeats, empty, null, padding and a single slot.
    const QVariant usedSlots[] = {QStringLiteral("0 1"), QStringLiteral("0 1"), QString(""),
                              QVariant(), QStringLiteral(" 0 1 "), QStringLiteral("3 15"),
                              QStringLiteral("3 15"), QStringLiteral("2")};
    for (int b = 0; b < 8; ++b) {
        // p(Offset) is axis period b+Offset. Batch 7 with offset 6 reaches period 13, still inside
        // the 14.
        const auto p = [&at, b](int Offset) { return at[static_cast<std::size_t>(b + Offset)]; };
        std::vector<QString> rowTimes = {p(1), p(3)};
        // Even batches get a third row time, so row counts alternate between 3 and 2.
        if (b % 2 == 0)
            rowTimes.push_back(p(6));
        // Even batches go to lane 1 and odd ones to lane 2. Batches 0, 3 and 6 grow TUL and the
        // rest grow ROS.
        Plan.AddBatch({.HGrupp = b % 2 == 0 ? "1" : "2",
                       .IDK = b % 3 == 0 ? "TUL" : "ROS",
                       .TmSStart = p(1),
                       .TmSSlut = p(6),
                       .HVal = b % 2 == 0 ? QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")
                                          : QStringLiteral("1 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
                       .RowTimes = rowTimes});
        // The batch is addressed as Rnum b+1, so the texts assume the batches are numbered 1 to 8
        // in the order added.
        Plan.Conn().execute(QStringLiteral("UPDATE Omg SET ModerMat = ?, HusVal2 = ?, TmSBel1b = "
                                           "?, IDP = ?, Till = ? WHERE Rnum = ?"),
                            {TextValue(b), TextValue(b + 3), TextValue(b + 5),
                             products[b % std::size(products)], usedSlots[b], b + 1});
    }
}

// Order is pasted into the SQL as it stands.
std::vector<int> BatchesInOrder(Connection &Conn, const char *Order)
{
    Statement stmt =
        Conn.prepare(QStringLiteral("SELECT Rnum FROM Omg ORDER BY ") + QString::fromLatin1(Order));
    StatementRows rows(stmt);
    std::vector<int> out;
    while (rows.Next())
        out.push_back(rows.At(0).AsInteger());
    return out;
}

// Whatever batch was read before, in a pass or not, in time order, by
// lane and crop or against time, a batch's read leaves what a read of it
// alone in a freshly opened plan leaves, and its texts are those a plain
// statement reads: on week, month and day plans across the new year.
TEST(ReadPassTest, EachBatchReadsAsItsOwnRowsWhateverWasReadBefore)
{
    // For the month kind, the axis starts at period 9 of 2026, and 14 months run to period 10 of
    // 2027.
    const Kind kinds[] = {{"week", 53, 2026, 48}, {"month", 12, 2026, 9}, {"day", 366, 2026, 358}};
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        FixturePlan plan;
        BuildPlan(plan, k);
        TDataModule3 &dm = *DataModule3;
        const std::vector<int> batches = BatchesInOrder(plan.Conn(), "Rnum");
        ASSERT_EQ(batches.size(), 8u);
        // Indexed by Rnum, with slot 0 unused.
        std::vector<std::vector<std::string>> alone(batches.size() + 1);
        for (const int b : batches) {
            // Reopening and rereading access data before each lone read keeps earlier reads from
            // colouring the reference.
            plan.Mast().OpenConn(plan.DatabasePath());
            dm.ReadAccessData();
            ASSERT_TRUE(dm.ReadOmgR(b));
            alone[static_cast<std::size_t>(b)] = ReadState();
            SCOPED_TRACE(b);
            Connection &conn = plan.Conn();
            ExpectPlainTexts(conn, CurrentBatch, BatchColumns, QStringLiteral("Omg WHERE Rnum = ?"),
                             {b}, {"ID", "IDP", "ModerMat", "HusVal2", "TmSBel1b", "Till"});
            ExpectPlainTexts(conn, CurrentCrop, CropColumns,
                             QStringLiteral("Klt WHERE HGrupp = ? AND IDK = ?"),
                             {CurrentBatch.HGrupp, CurrentBatch.IDK},
                             {"Namn", "KrukTyp", "RutRub1", "PlantSats"});
            for (int r = 1; r <= Gnd.GN[kGNWorkRows].N; ++r)
                ExpectPlainTexts(conn, CurrentWorkRows[r], WorkRowColumns,
                                 QStringLiteral("ArbRad WHERE HGrupp = ? AND IDK = ? AND RadNr = ?"),
                                 {CurrentBatch.HGrupp, CurrentBatch.IDK, r}, {"Mom", "KostSats"});
        }
        // From here on the plan is not reopened, so anything one read leaves behind reaches the
        // next.
        plan.Mast().OpenConn(plan.DatabasePath());
        dm.ReadAccessData();
        std::vector<std::vector<int>> orders;
        for (const char *order : {"TmSStart, Rnum", "HGrupp, IDK, Rnum", "TmSStart DESC, Rnum"})
            orders.push_back(BatchesInOrder(plan.Conn(), order));
        // The hand-made order reads batch 1 twice in a row, comes back to 8 and ends on 1 again.
        orders.push_back({1, 1, 8, 2, 8, 5, 3, 6, 4, 7, 1});
        for (const bool inPass : {true, false})
            for (const std::vector<int> &order : orders) {
                // Each order gets its own pass, ended when the optional goes out of scope.
                std::optional<ReadPass> pass;
                if (inPass)
                    pass.emplace(plan.Conn());
                for (std::size_t i = 0; i < order.size(); ++i) {
                    SCOPED_TRACE(testing::Message() << "pass " << inPass << " read " << i
                                                    << " of batch " << order[i]);
                    ASSERT_TRUE(dm.ReadOmgR(order[i]));
                    EXPECT_EQ(ReadState(), alone[static_cast<std::size_t>(order[i])]);
                }
            }
    }
}

} // namespace
} // namespace brumeo
