// Closing the houses window after a house that every batch uses got
// another code, on the plan at the model's limits
// (tests/economy/bench/limitplan.h: 12000 batches, 110 houses), in both of
// its orders, beside its floor: the same batches read and their house-row
// texts written by key in plain SQL on a connection of its own.
//
// Each pair starts from the same plan: house 1 (which every batch uses
// first) has its new code stored and the batches still hold the texts of
// its old one. The program's side closes the window, which reloads the
// houses and writes the texts anew (and the plan header); the floor's side
// reads the batches' house choices and texts in their order and writes the
// new texts of every batch by its key, in one transaction. Both leave the
// same texts, which is checked. The code changes from pair to pair.
//
// Then the post of house 1's new code, which stores the house and writes
// the plan header with it as one change, beside its floor: the code written
// by its key and the header's record written whole beside its file,
// flushed and renamed into place.
//
// The table gives each side's processor time (least and median), the ratio
// of the pairs and the goal (under 1000 ms).
//
//   bench_shell --houses-close [--runs N] [--limit-order=grouped|time]
#include "core/db/maindatamodule.h"
#include "core/rules/houserules.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "shell/housesform.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/shell/bench/windowsbench.h"
#include "tests/support/benchfloor.h"
#include "tests/support/tempdir.h"

#include <QApplication>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace brumeo::test {

namespace {

constexpr double kGoalMs = 1000;

// The house-row texts of every batch, by Recnum.
struct BatchTexts {
    std::vector<std::int64_t> recnums;
    std::vector<std::array<std::string, 3>> texts;
    bool operator==(const BatchTexts &) const = default;
};

BatchTexts ReadTexts(sqlite3 *Db)
{
    BatchTexts t;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(Db, "SELECT Recnum, HusVal0, HusVal1, HusVal2 FROM Omg ORDER BY Recnum", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        t.recnums.push_back(sqlite3_column_int64(stmt, 0));
        std::array<std::string, 3> row;
        for (int c = 0; c < 3; ++c)
            if (const auto *text = sqlite3_column_text(stmt, c + 1))
                row[std::size_t(c)] = reinterpret_cast<const char *>(text);
        t.texts.push_back(row);
    }
    sqlite3_finalize(stmt);
    return t;
}

// Writes the texts of every batch by its key, in one transaction; with
// Read, the batches' house choices and texts are first read in their
// planning order, as the close reads them. The sum of what was read.
std::int64_t WriteTexts(sqlite3 *Db, const BatchTexts &Texts, bool Read)
{
    std::int64_t sum = 0;
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    if (Read) {
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(Db,
                           "SELECT Recnum, IDK, ID, HVal, TmSDel1, TmSDel2, TmSDel3, TmSDel4, "
                           "TmSDel5, HusVal0, HusVal1, HusVal2 FROM Omg ORDER BY Rnum",
                           -1, &read, nullptr);
        sum += StepAll(read);
        sqlite3_finalize(read);
    }
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(Db, "UPDATE Omg SET HusVal0 = ?, HusVal1 = ?, HusVal2 = ? WHERE Recnum = ?",
                       -1, &update, nullptr);
    for (std::size_t i = 0; i < Texts.recnums.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            const std::string &text = Texts.texts[i][std::size_t(c)];
            sqlite3_bind_text(update, c + 1, text.data(), int(text.size()), SQLITE_STATIC);
        }
        sqlite3_bind_int64(update, 4, Texts.recnums[i]);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
    return sum;
}

// The houses window shown with house 1 given Code, not yet stored.
void TypeHouseOneCode(TYtor &Ytor, const QString &Code)
{
    Ytor.show();
    Dataset &hus = MastData->TbHus;
    hus.Locate(QStringLiteral("Nr"), 1);
    hus.Edit();
    hus.FieldByName(QStringLiteral("ID")).SetValue(Code);
}

// The same, stored.
void RenameHouseOne(TYtor &Ytor, const QString &Code)
{
    TypeHouseOneCode(Ytor, Code);
    MastData->TbHus.Post();
}

// The post's floor: house 1's code written by its key in a transaction,
// and the plan header's record written whole beside the header file,
// flushed to the disk and renamed into its place.
void StoreCodeAndHeader(sqlite3 *Db, const std::string &Code, const QByteArray &Record,
                        const std::string &HeaderPath)
{
    sqlite3_exec(Db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(Db, "UPDATE Hus SET ID = ? WHERE Nr = 1", -1, &update, nullptr);
    sqlite3_bind_text(update, 1, Code.data(), int(Code.size()), SQLITE_STATIC);
    sqlite3_step(update);
    sqlite3_finalize(update);
    const std::string side = HeaderPath + ".floor";
    if (std::FILE *file = std::fopen(side.c_str(), "wb")) {
        std::fwrite(Record.constData(), 1, std::size_t(Record.size()), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        std::rename(side.c_str(), HeaderPath.c_str());
    }
    sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr);
}

std::string HouseOneCode(sqlite3 *Db)
{
    sqlite3_stmt *read = nullptr;
    sqlite3_prepare_v2(Db, "SELECT ID FROM Hus WHERE Nr = 1", -1, &read, nullptr);
    std::string code;
    if (sqlite3_step(read) == SQLITE_ROW)
        code = reinterpret_cast<const char *>(sqlite3_column_text(read, 0));
    sqlite3_finalize(read);
    return code;
}

// The figures of the plan in the current order: the pairs of the close
// and of the post of the new code, and whether every pair left the same
// texts (the same code) on both sides.
bool MeasureClose(int Runs, PairedTimes &Times, PairedTimes &PostTimes)
{
    FixturePlan &plan = LimitPlan();
    Connection &conn = plan.Conn();
    // Every batch stands in house 1 in its first phase.
    conn.execute(QStringLiteral("UPDATE Omg SET HVal = '1' || substr(HVal, instr(HVal, ' '))"));
    AttachHouseRules(plan.Mast());
    sqlite3 *floorDb = nullptr;
    if (sqlite3_open_v2(plan.DatabasePath().toUtf8().constData(), &floorDb, SQLITE_OPEN_READWRITE,
                        nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(floorDb, 5000);
    TYtor ytor;
    // The texts each code gives, from a close of the window with it.
    const std::array<QString, 2> codes = {QStringLiteral("A"), QStringLiteral("B")};
    std::array<BatchTexts, 2> texts;
    for (std::size_t c = 0; c < codes.size(); ++c) {
        RenameHouseOne(ytor, codes[c]);
        ytor.close();
        texts[c] = ReadTexts(floorDb);
    }
    if (texts[0] == texts[1])
        return false; // the code is in no text: nothing would be measured
    bool same = true;
    for (int run = 0; run < Runs; ++run) {
        const std::size_t to = std::size_t(run % 2);
        const std::size_t from = 1 - to;
        // Each side's texts are checked once it has run: by the other
        // side's preparation, or after the pair.
        int sidesRun = 0;
        const auto checkSideBefore = [&] {
            if (sidesRun++ == 1)
                same = same && ReadTexts(floorDb) == texts[to];
        };
        // Both sides start from the plan with the new code stored and the
        // texts of the old one.
        RunPair(
            Times, [&] { ytor.close(); }, [&] { WriteTexts(floorDb, texts[to], true); },
            [&] {
                checkSideBefore();
                RenameHouseOne(ytor, codes[to]);
                WriteTexts(floorDb, texts[from], false);
            },
            [&] {
                checkSideBefore();
                WriteTexts(floorDb, texts[from], false);
            });
        same = same && ReadTexts(floorDb) == texts[to];
    }
    // The post of a house's new code stores the house and the plan header
    // with it as one change.
    const QByteArray record = FileBytes(plan.HeaderPath());
    const std::string headerPath = plan.HeaderPath().toStdString();
    for (int run = 0; run < Runs; ++run) {
        const QString code = codes[std::size_t(run % 2)];
        RunPair(
            PostTimes, [&] { MastData->TbHus.Post(); },
            [&] { StoreCodeAndHeader(floorDb, code.toStdString(), record, headerPath); },
            [&] { TypeHouseOneCode(ytor, code); }, [&] {});
        same = same && HouseOneCode(floorDb) == code.toStdString();
    }
    ytor.close();
    sqlite3_close(floorDb);
    return same;
}

} // namespace

int RunHousesCloseBenchmark(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto rounds = LimitOrderRounds(argc, argv);
    Application app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::clamp(std::atoi(argv[i + 1]), 1, 100);
    struct Figure {
        std::string name;
        PairedTimes times;
        bool same = false;
    };
    std::vector<Figure> figures;
    rounds([&] {
        Figure close{LimitFigure("houses window close"), {}, false};
        Figure post{LimitFigure("house post with its header"), {}, false};
        close.same = post.same = MeasureClose(runs, close.times, post.times);
        figures.push_back(std::move(close));
        figures.push_back(std::move(post));
    });
    std::printf("\n%-40s %17s %17s %13s %7s %s\n", "figure (cpu ms, pairs)", "min/median",
                "floor min/median", "pair ratio", "goal ms", "same texts");
    bool ok = true;
    for (const Figure &f : figures) {
        const MinMedian program = MinAndMedian(f.times.program);
        const MinMedian floor = MinAndMedian(f.times.floor);
        const MinMedian ratio = PairRatios(f.times.program, f.times.floor);
        std::printf("%-40s %8.1f/%-8.1f %8.1f/%-8.1f %6.2f/%-6.2f %7.0f %s\n",
                    (f.name + " (" + std::to_string(f.times.program.size()) + ")").c_str(),
                    program.min, program.median, floor.min, floor.median, ratio.min, ratio.median,
                    kGoalMs, f.same ? "yes" : "NO");
        ok = ok && f.same;
    }
    return ok ? 0 : 1;
}

} // namespace brumeo::test
