// The sales import of a file of 12000 lines into a plan at the model's
// limit of 12000 batches (480 crops, every second with a growing template),
// as "Läs in försäljningsfil" runs it: the file read and parsed, the batches
// found, their sales columns cleared and written in one transaction, and
// the three error files written (240 lines name a crop the plan lacks, 360
// a batch it lacks). Beside it its floor: the same file read raw and its
// fields parsed with strtoll, the same selects stepped raw, the same
// updates bound and stepped raw in one transaction, and the same error
// lines written raw to files put in place after the commit. The two run in
// pairs (the first included); the table at the end of the economic
// benchmarks prints them side by side.
#include "core/db/schemamodule.h"
#include "core/planfile/planheader.h"
#include "economy/sales/salesfile.h"
#include "economy/sales/salesimport.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/boundedfile.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brumeo {
namespace {

constexpr int kSalesCrops = 480;
constexpr int kSalesBatchesPerCrop = 25;
constexpr int kSalesBatches = kSalesCrops * kSalesBatchesPerCrop;

// Week 25 of 2026: a batch from period e - 20 to e, e from 24 on, is named
// 26(e-20)·26e by the file's line (e, e - 20).
QDate SalesToday()
{
    return QDate(2026, 6, 15);
}

struct SalesPlan {
    test::TempDir dir;
    Connection conn;
    QString file;
};

SalesPlan &Plan()
{
    static std::unique_ptr<SalesPlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<SalesPlan>();
    Connection &c = plan->conn;
    c.open(plan->dir.file(QStringLiteral("sales.mdb")), Connection::OpenMode::Create);
    TDataModule2(c).CreateAllTables();
    Transaction tx(c);
    for (int k = 1; k <= kSalesCrops; ++k) {
        const QString crop = QStringLiteral("K%1").arg(k);
        c.execute(QStringLiteral("INSERT INTO Klt (HGrupp, IDK, Namn, Rnum) VALUES ('0', ?, ?, ?)"),
                  {crop, crop, k});
        if (k % 2 == 0)
            c.execute(QStringLiteral("INSERT INTO Odl (HGrupp, IDK, IDP) VALUES ('0', ?, 'P1')"),
                      {crop});
        for (int b = 0; b < kSalesBatchesPerCrop; ++b) {
            const int end = 24 + b;
            c.execute(QStringLiteral("INSERT INTO Omg (HGrupp, IDK, ID, Rnum, Antal) "
                                     "VALUES ('0', ?, ?, ?, 1)"),
                      {crop,
                       QStringLiteral("26%1·26%2")
                           .arg(end - 20, 3, 10, QLatin1Char('0'))
                           .arg(end, 3, 10, QLatin1Char('0')),
                       (k - 1) * kSalesBatchesPerCrop + b + 1});
        }
    }
    tx.commit();
    test::RequireUsableDatabase(plan->dir.file(QStringLiteral("sales.mdb")), "of the sales import");
    // One line a batch; every 50th names a crop the plan lacks, every 33rd
    // an end period no batch has.
    std::string text = "Kultur;Slut;Start;Order;Beställt;Plan;Sått;Sorterat;Krukat\r\n";
    for (int n = 0; n < kSalesBatches; ++n) {
        const int crop = 1 + n / kSalesBatchesPerCrop;
        const int end = 24 + n % kSalesBatchesPerCrop;
        char line[96];
        std::snprintf(line, sizeof line, "%s%d;%d;%d;%d;%d;%d;%d;%d;%d\r\n",
                      n % 50 == 0 ? "Z" : "K", crop, n % 33 == 0 ? 52 : end, end - 20,
                      1000 + n % 700, 900 + n % 500, n % 3 == 0 ? 0 : 950, n % 5 * 100,
                      n % 7 == 0 ? 0 : 800 + n % 90, n % 11 == 0 ? 750 : 0);
        text += line;
    }
    plan->file = plan->dir.file(QStringLiteral("sales.txt"));
    std::FILE *out = std::fopen(plan->file.toLocal8Bit().constData(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return *plan;
}

// ---- The floor ----

std::string UpperAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string ColumnText(sqlite3_stmt *stmt, int column)
{
    const unsigned char *text = sqlite3_column_text(stmt, column);
    return text ? reinterpret_cast<const char *>(text) : std::string();
}

struct RawSalesLine {
    std::string crop;
    int end = 0, start = 0;
    std::array<long long, 6> quantity{}; // order, ordered, planned, sown, sorted, potted
};

// The file's lines after the heading, blank ones passed over.
std::vector<RawSalesLine> ParseRaw(const std::string &text)
{
    std::vector<RawSalesLine> lines;
    std::size_t at = text.find('\n');
    while (at != std::string::npos && at + 1 < text.size()) {
        const std::size_t from = at + 1;
        at = text.find('\n', from);
        std::string line = text.substr(from, (at == std::string::npos ? text.size() : at) - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        RawSalesLine l;
        const std::size_t semi = line.find(';');
        l.crop = line.substr(0, semi);
        const char *p = line.c_str() + semi + 1;
        char *next = nullptr;
        l.end = int(std::strtol(p, &next, 10));
        l.start = int(std::strtol(next + 1, &next, 10));
        for (long long &q : l.quantity)
            q = std::strtoll(next + 1, &next, 10);
        lines.push_back(std::move(l));
    }
    return lines;
}

// The error file's text, staged beside its name.
bool StageRaw(const std::string &path, const std::string &heading,
              const std::vector<std::string> &lines)
{
    std::string text = heading + "\r\n";
    for (const std::string &line : lines)
        text += line + "\r\n";
    std::FILE *out = std::fopen((path + ".new").c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

// The import, in pairs with its floor.
void BM_SalesImport(benchmark::State &state)
{
    SalesPlan &plan = Plan();
    SalesImportResult result;
    Gnd.PeriodsPerYear = 53; // a plan of weeks: today is a week
    const auto program = [&] {
        QByteArray bytes;
        QString problem;
        if (!ReadBoundedFile(plan.file, kSalesFileLimit, bytes, problem))
            state.SkipWithError("the file was not read");
        const SalesFileContent content = ParseSalesFile(bytes, 53); // a plan of weeks
        result = ImportSales(plan.conn, content.Lines, SalesToday(), plan.dir.path());
    };
    sqlite3 *db = plan.conn.handle();
    const std::string file = plan.file.toStdString();
    const std::string folder = plan.dir.path().toStdString() + "/";
    const std::string names[3] = {folder + "Klt-Fel.raw", folder + "Omg-Fel.raw",
                                  folder + "Odl-Fel.raw"};
    const std::string headings[3] = {"Kulturkoder som saknas i Quorvel",
                                     "Omg\xe5ngar som saknas i Quorvel",
                                     "Odlingsprogram som saknas i Quorvel"};
    sqlite3_stmt *crops = nullptr, *templates = nullptr, *batches = nullptr, *update = nullptr;
    sqlite3_prepare_v2(db, "SELECT IDK FROM Klt", -1, &crops, nullptr);
    sqlite3_prepare_v2(db, "SELECT IDK FROM Odl", -1, &templates, nullptr);
    sqlite3_prepare_v2(db, "SELECT Recnum, IDK, ID FROM Omg ORDER BY IDK, ID, Recnum", -1, &batches,
                       nullptr);
    sqlite3_prepare_v2(db, "UPDATE Omg SET ResR4=?, ResR5=?, ResStr1=? WHERE Recnum=?", -1, &update,
                       nullptr);
    // The file's two-digit years for today (week 25: h = 24).
    const int h = SalesToday().weekNumber() - 1, yy = SalesToday().year() - 2000;
    int updated = 0;
    const auto floor = [&] {
        const std::vector<RawSalesLine> lines = ParseRaw(test::ReadFileRaw(file));
        std::unordered_set<std::string> cropSet, templateSet;
        while (sqlite3_step(crops) == SQLITE_ROW)
            cropSet.insert(UpperAscii(ColumnText(crops, 0)));
        sqlite3_reset(crops);
        while (sqlite3_step(templates) == SQLITE_ROW)
            templateSet.insert(UpperAscii(ColumnText(templates, 0)));
        sqlite3_reset(templates);
        std::unordered_map<std::string, sqlite3_int64> batchOf;
        while (sqlite3_step(batches) == SQLITE_ROW)
            batchOf.emplace(UpperAscii(ColumnText(batches, 1)) + '\x1f' + ColumnText(batches, 2),
                            sqlite3_column_int64(batches, 0));
        sqlite3_reset(batches);

        std::vector<std::string> missing[3];
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "UPDATE Omg SET ResR4 = 0, ResR5 = 0", nullptr, nullptr, nullptr);
        updated = 0;
        for (const RawSalesLine &l : lines) {
            const std::string crop = UpperAscii(l.crop);
            if (!cropSet.contains(crop)) {
                if (missing[0].empty() || missing[0].back() != l.crop)
                    missing[0].push_back(l.crop);
                continue;
            }
            const bool within = l.end > l.start;
            const int endYear = within ? (l.end < h ? yy + 1 : yy) : (l.end <= h ? yy + 1 : yy);
            const int startYear = within ? endYear : endYear - 1;
            char id[32];
            std::snprintf(id, sizeof id, "%02d%03d\xc2\xb7%02d%03d", startYear % 100, l.start,
                          endYear % 100, l.end);
            const auto batch = batchOf.find(crop + '\x1f' + id);
            if (batch == batchOf.end()) {
                missing[1].push_back(l.crop + id + " saknas i planen");
                if (!templateSet.contains(crop)
                    && (missing[2].empty() || missing[2].back() != l.crop))
                    missing[2].push_back(l.crop);
                continue;
            }
            const auto &[order, ordered, planned, sown, sorted, potted] = l.quantity;
            long long grown = sorted != 0 ? sorted : sown != 0 ? sown : order;
            const char *status = sorted != 0 ? "Sorterat" : sown != 0 ? "S\xc3\xa5tt" : "OrderSF";
            if (potted != 0) {
                grown = potted;
                status = "FVkrukat";
            } else if (planned != 0) {
                grown = planned;
                status = "FVplan";
            }
            sqlite3_bind_double(update, 1, double(grown) / 1000);
            sqlite3_bind_double(update, 2, double(ordered) / 1000);
            sqlite3_bind_text(update, 3, status, -1, SQLITE_STATIC);
            sqlite3_bind_int64(update, 4, batch->second);
            sqlite3_step(update);
            sqlite3_reset(update);
            ++updated;
        }
        bool staged = true;
        for (int f = 0; f < 3; ++f)
            staged = StageRaw(names[f], headings[f], missing[f]) && staged;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        for (const std::string &name : names)
            staged = std::rename((name + ".new").c_str(), name.c_str()) == 0 && staged;
        if (!staged)
            state.SkipWithError("an error file was not written");
    };
    test::RunInPairs(state, test::PairedFigures()["SalesImport"], program, floor);
    for (sqlite3_stmt *stmt : {crops, templates, batches, update})
        sqlite3_finalize(stmt);
    state.counters["updated"] = result.Updated;
    state.counters["missing"] = double(result.MissingCrops.size() + result.MissingBatches.size());
    state.counters["floor updated"] = updated;
}
BENCHMARK(BM_SalesImport)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

} // namespace
} // namespace brumeo
