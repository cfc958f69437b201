// Reading the batch file of an old DOS plan at the model's limit of 12000
// batches (ten rows each, 200 crops, 110 houses), beside its floor: the
// same lines read and decoded plainly, into the same columns.
//
// - The import: "OmgF.TXT" read into the plan with its batch rows, and the
//   first and last row time of every batch set, inside a transaction that
//   is rolled back afterwards.
// - Its floor: the file read whole, each line's bytes decoded from code
//   page 850 (a table of the 256 characters, made once) and each record's
//   lines taken into the columns the import writes: texts without their
//   trailing blanks, numbers by strtod (whole numbers rounded, by the
//   columns' declared types), flags, period codes written as period texts,
//   the house choice and the house rows of the phases from the house slots
//   and the plan's house codes, the used slots; the columns the import
//   fills with empty values likewise. Each row is inserted by the import's
//   own INSERT statement, prepared once, then the same row-time UPDATE, in
//   a transaction rolled back afterwards. Before the pairs, one run of each
//   is compared: both must leave the same rows.
//
// The two run in pairs, the order turned each pair, each timed by the
// processor time it takes; the plan-load benchmark's table prints the
// least and median time of each side and the ratio of each pair (goal: the
// import within 2 x its floor).
#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "tests/core/bench/pairedtimes.h"
#include "tests/support/bench/openableplan.h"
#include "tests/support/benchfloor.h"
#include "tests/support/dosplanfiles.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brumeo {
namespace {

constexpr int kBatches = 12000;
constexpr int kCrops = 200;
constexpr int kHouses = 110;

struct DosPlan {
    test::TempDir dir;
    Connection conn;
    DosFolder Folder() const { return DosFolder(dir.file(QStringLiteral("GND.TXT"))); }
};

QString Crop(int k)
{
    return QStringLiteral("K%1").arg(k);
}

DosPlan &Plan()
{
    static std::unique_ptr<DosPlan> plan;
    if (plan)
        return *plan;
    plan = std::make_unique<DosPlan>();
    using test::DosLayout;
    using test::DosRecord;
    test::DosFile husf, kltf, omgf;
    for (int h = 1; h <= kHouses; ++h)
        husf.Add(DosRecord(DosLayout::House(), {{"ID", QString::number(h)},
                                                {"Namn", QStringLiteral("Hus %1").arg(h)}}));
    for (int k = 1; k <= kCrops; ++k)
        kltf.Add(test::DosCrop{DosRecord(DosLayout::Crop(), {{"IDK", Crop(k)}, {"Namn", Crop(k)}})}
                     .Lines());
    for (int b = 1; b <= kBatches; ++b) {
        const int start = 10 + b % 30;
        test::DosBatch batch{
            DosRecord(DosLayout::Batch(), {{"IDK", Crop(1 + b % kCrops)},
                                           {"ID", QString::number(b)},
                                           {"OmgNr", b},
                                           {"TmSStart", test::DosPeriod(2011, start)},
                                           {"TmSSlut", test::DosPeriod(2011, start + 20)},
                                           {"TmSDel1", test::DosPeriod(2011, start + 8)},
                                           {"Slot0", 1 + b % kHouses},
                                           {"Slot4", 1 + (b + 7) % kHouses},
                                           {"Till0", true},
                                           {"Antal", 1000 + b}})};
        for (int r = 1; r <= 10; ++r)
            batch.Rows.push_back(DosRecord(
                DosLayout::BatchRow(),
                {{"RadNr", r}, {"RefRad", r}, {"TmSTPkt", test::DosPeriod(2011, start + 2 * r)}}));
        omgf.Add(batch.Lines());
    }
    husf.Save(plan->dir.file(QStringLiteral("HUSF.TXT")));
    kltf.Save(plan->dir.file(QStringLiteral("KltF.TXT")));
    omgf.Save(plan->dir.file(QStringLiteral("OmgF.TXT")));
    plan->conn.open(plan->dir.file(QStringLiteral("dos.mdb")), Connection::OpenMode::Create);
    TDataModule2(plan->conn).CreateAllTables();
    Transaction tx(plan->conn);
    // A time axis holding every period the batches name (2011-001 ..
    // 2011-060), so that each batch is placed.
    for (int p = 1; p <= 60; ++p)
        plan->conn.execute(
            QStringLiteral("INSERT INTO TidAxel (W, TmSW, M, TmSM) VALUES (?, ?, 0, '')"),
            {test::DosPeriod(2011, p), DosPeriodText(test::DosPeriod(2011, p))});
    WriteHusF(plan->conn, plan->Folder());
    WriteKlt(plan->conn, plan->Folder());
    tx.commit();
    test::RequireUsableDatabase(plan->dir.file(QStringLiteral("dos.mdb")),
                                "the DOS import writes into");
    return *plan;
}

void ImportBatches(DosPlan &plan)
{
    QStringList skipped;
    WriteOmg(plan.conn, plan.Folder(), skipped);
    SetOmgUtv09(plan.conn);
}

// The statements one import writes: INSERT INTO Omg, INSERT INTO OmgRad,
// UPDATE Omg (the first and last row times).
std::vector<std::string> ImportStatements(DosPlan &plan)
{
    sqlite3 *db = plan.conn.handle();
    std::vector<std::string> sql;
    struct Trace {
        std::set<std::string> seen;
        std::vector<std::string> *sql;
    } trace{{}, &sql};
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *p, void *) {
            auto *t = static_cast<Trace *>(context);
            const std::string text = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
            if ((text.rfind("INSERT INTO Omg", 0) == 0 || text.rfind("UPDATE Omg", 0) == 0)
                && t->seen.insert(text).second)
                t->sql->push_back(text);
            return 0;
        },
        &trace);
    {
        Transaction tx(plan.conn);
        ImportBatches(plan);
    }
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return sql;
}

// Every row of Table as text (each value quoted by its type), in Recnum
// order: what a run left, for comparing two runs.
std::string TableRows(sqlite3 *Db, const char *Table)
{
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(Db, (std::string("SELECT * FROM ") + Table + " ORDER BY Recnum").c_str(), -1,
                       &q, nullptr);
    std::string rows;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c) {
            const int type = sqlite3_column_type(q, c);
            const unsigned char *text = sqlite3_column_text(q, c);
            rows += char('0' + type);
            rows += text ? reinterpret_cast<const char *>(text) : "";
            rows += '\x1f';
        }
        rows += '\n';
    }
    sqlite3_finalize(q);
    return rows;
}

// The import's work done plainly (see the top of this file).
class PlainBatchImport {
public:
    PlainBatchImport(sqlite3 *Db, std::string File, const std::vector<std::string> &Sql)
        : db_(Db), file_(std::move(File)), omgSql_(Sql.at(0)), rowSql_(Sql.at(1)),
          updateSql_(Sql.at(2))
    {
        // Code page 850, each byte as UTF-8.
        for (int b = 0; b < 256; ++b)
            cp850_[std::size_t(b)] = FromOem850(QByteArray(1, char(b))).toUtf8().toStdString();
        omg_ = ColumnsOf("Omg", omgSql_);
        rows_ = ColumnsOf("OmgRad", rowSql_);
    }

    // One import: the rows written, as the import writes them.
    void Run()
    {
        const std::string bytes = test::ReadFileRaw(file_);
        std::vector<std::string> lines;
        lines.reserve(bytes.size() / 8);
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = bytes.find('\n', at);
            if (end == std::string::npos)
                end = bytes.size();
            std::string line;
            for (std::size_t i = at; i < end; ++i)
                if (bytes[i] != '\r')
                    line += cp850_[static_cast<unsigned char>(bytes[i])];
            lines.push_back(std::move(line));
            at = end + 1;
        }
        std::map<int, std::string> codes;
        sqlite3_stmt *houses = nullptr;
        sqlite3_prepare_v2(db_, "SELECT Nr, trim(ID) FROM Hus", -1, &houses, nullptr);
        while (sqlite3_step(houses) == SQLITE_ROW)
            codes[sqlite3_column_int(houses, 0)] =
                reinterpret_cast<const char *>(sqlite3_column_text(houses, 1));
        sqlite3_finalize(houses);
        sqlite3_stmt *rnumQuery = nullptr;
        sqlite3_prepare_v2(db_, "SELECT MAX(Rnum) FROM Omg", -1, &rnumQuery, nullptr);
        sqlite3_int64 rnum =
            sqlite3_step(rnumQuery) == SQLITE_ROW ? sqlite3_column_int64(rnumQuery, 0) : 0;
        sqlite3_finalize(rnumQuery);

        sqlite3_stmt *omg = nullptr, *row = nullptr;
        sqlite3_prepare_v2(db_, omgSql_.c_str(), -1, &omg, nullptr);
        sqlite3_prepare_v2(db_, rowSql_.c_str(), -1, &row, nullptr);
        for (std::size_t at = 0; at + kRecordLines <= lines.size(); at += kRecordLines) {
            const std::string *r = &lines[at];
            if (r[0].empty())
                continue;
            std::map<std::string, Value> v;
            v["IDK"] = Text(TrimEnd(r[0]));
            v["ID"] = Text(Trim(r[1]));
            v["OmgNr"] = Number(r[2]);
            v["IDP"] = Text(TrimEnd(r[3]));
            v["KNr"] = Number(r[4]);
            const char *periods[] = {"TmSStart", "TmSSlut",  "TmSBel1b",
                                     "TmSBel1s", "TmSBel2b", "TmSBel2s"};
            for (int i = 0; i < 6; ++i)
                v[periods[i]] = Text(PeriodText(r[6 + i]));
            const long del1 = std::strtol(r[12].c_str(), nullptr, 10);
            const long del2 = std::strtol(r[13].c_str(), nullptr, 10);
            v["TmSDel1"] = Text(PeriodText(r[12]));
            v["TmSSdel1"] = Text(PeriodShort(del1));
            v["TmSDel2"] = Text(PeriodText(r[13]));
            v["TmSSdel2"] = Text(PeriodShort(del2));
            HouseColumns(r + 14, del1, del2, codes, v);
            const char *values[] = {"ArealSummaPer", "IntaktExt",        "NoSoldInPer",
                                    "ModerMat",      "AntalSticklingar", "ResSingle"};
            for (int i = 0; i < 6; ++i)
                v[values[i]] = i == 3 ? Text(TrimEnd(r[30 + i])) : Number(r[30 + i]);
            std::string till;
            for (int s = 0; s < 16; ++s)
                if (Trim(r[36 + s].substr(0, 8)) == "true")
                    till += (till.empty() ? "" : " ") + std::to_string(s);
            v["Till"] = Text(till);
            for (int i = 0; i < 40; ++i)
                v[kValueColumns[i]] = Number(r[52 + i]);
            v["Rnum"] = Value{SQLITE_INTEGER, double(++rnum), {}};
            v["HGrupp"] = Text("0");
            // What the import sets empty: texts, numbers and flags.
            for (const char *column : kEmptyTexts)
                v[column] = Text({});
            for (const char *column : kZeros)
                v[column] = Value{SQLITE_INTEGER, 0, {}};
            Insert(omg, omg_, v);
            const Value omgNr = v["OmgNr"];
            const Value idk = v["IDK"];
            const sqlite3_int64 recnum = sqlite3_last_insert_rowid(db_);
            for (std::size_t i = 0; i < kBatchRows; ++i) {
                const std::string *b = r + kBatchLines + i * kRowLines;
                if (std::strtod(b[1].c_str(), nullptr) <= 0)
                    continue;
                std::map<std::string, Value> w;
                w["OmgRnum"] = Value{SQLITE_INTEGER, double(recnum), {}};
                w["HGrupp"] = Text("0");
                w["IDK"] = idk;
                w["OmgNr"] = omgNr;
                w["RadNr"] = Number(b[1]);
                w["RefRad"] = Number(b[2]);
                w["TmSTPkt"] = Text(PeriodText(b[3]));
                for (const char *column : {"UTmSTPkt", "Husval", "UHusval", "Bild", "Kommentar"})
                    w[column] = Text({});
                for (const char *column :
                     {"UYta", "USkord", "UEttor", "UTimmar", "UPassning", "USkprest", "URutarb1",
                      "URutarb2", "URutarb3", "UMaskin1", "USvinn"})
                    w[column] = Value{SQLITE_INTEGER, 0, {}};
                Insert(row, rows_, w);
            }
        }
        sqlite3_finalize(omg);
        sqlite3_finalize(row);
        sqlite3_exec(db_, updateSql_.c_str(), nullptr, nullptr, nullptr);
    }

private:
    static constexpr std::size_t kBatchLines = 92, kBatchRows = 10, kRowLines = 4;
    static constexpr std::size_t kRecordLines = kBatchLines + kBatchRows * kRowLines;
    static constexpr const char *kValueColumns[40] = {
        "Prev",        "NextX",       "Antal",        "Utfall",      "Plantor",     "Pris1",
        "Pris2",       "Proc1",       "Intakt",       "Arbete",      "BransleKost", "BelysKost",
        "CO2Kost",     "MaskinKost",  "DrKapKost",    "EmbKost",     "FraktKost",   "DivforsKost",
        "ForsKost",    "TB",          "NettoTB",      "BruttoTB",    "IngLager",    "UtgLager",
        "ArealSummaN", "ArbetsSumma", "BransleSumma", "RelAvk",      "BelysnKWH",   "MarknMin",
        "MarknMax",    "LPAntal",     "Reduced_cost", "ArealSummaB", "StartAnt",    "PrisOK",
        "Changed",     "EgnaPlant",   "IntSell",      "ArealOK"};

    static constexpr const char *kEmptyTexts[] = {
        "TmSUtv0",    "TmSUtv9",   "TmSBel3b",   "TmSBel3s",  "TmSDel3",   "TmSSdel3",
        "TmSDel4",    "TmSSdel4",  "TmSDel5",    "TmSSdel5",  "PlantSats", "RoyaltySats",
        "OmgDivSats", "ResStr1",   "ResStr2",    "ResStr3",   "ResStr4",   "ResStr5",
        "Bild",       "Kommentar", "LKommentar", "MKommentar"};
    static constexpr const char *kZeros[] = {
        "FPos",         "Status",      "UAntal",       "UUtfall",      "MSvinn",      "LSvinn",
        "Royalty",      "OmgDiv",      "Bransle2Kost", "PlantKost",    "RoyaltyKost", "KrukKost",
        "JordKost",     "GodselKost",  "KemikalKost",  "RetardKost",   "BioBekKost",  "UppbindKost",
        "AnnatmatKost", "EtikettKost", "PasKost",      "OmgspecKost",  "OrgAntal",    "Skapad",
        "Uppdat",       "ResI1",       "ResI2",        "ResI3",        "Planterade",  "SimAntal",
        "ResR3",        "ResR4",       "ResR5",        "NoSoldTotalt", "ResB1",       "ResB2",
        "ResB3"};

    // A value as read: a text, or a number (converted by the column's
    // declared type when bound).
    struct Value {
        int type = SQLITE_NULL;
        double number = 0;
        std::string text;
    };
    static Value Text(std::string T) { return {SQLITE_TEXT, 0, std::move(T)}; }
    static Value Number(const std::string &Line)
    {
        const std::string t = Trim(Line);
        if (t == "true" || t == "false")
            return {SQLITE_INTEGER, t == "true" ? 1.0 : 0.0, {}};
        return {SQLITE_FLOAT, std::strtod(t.c_str(), nullptr), {}};
    }
    static std::string TrimEnd(std::string T)
    {
        while (!T.empty() && (T.back() == ' ' || T.back() == '\t'))
            T.pop_back();
        return T;
    }
    static std::string Trim(const std::string &T)
    {
        const std::size_t first = T.find_first_not_of(" \t");
        return first == std::string::npos ? std::string() : TrimEnd(T.substr(first));
    }
    static std::string PeriodText(const std::string &Line)
    {
        const long code = std::strtol(Line.c_str(), nullptr, 10);
        if (code == 0)
            return {};
        char text[32];
        std::snprintf(text, sizeof text, "%04ld-%03ld", code >> 16, code & 0xFFFF);
        return text;
    }
    static std::string PeriodShort(long Code)
    {
        if (Code == 0)
            return {};
        char text[32];
        std::snprintf(text, sizeof text, "%02ld%03ld", (Code >> 16) % 100, Code & 0xFFFF);
        return text;
    }
    // The house choice (the 16 slots' texts) and the house rows of the
    // phases (the codes of each phase's houses, a house once a phase).
    static void HouseColumns(const std::string *Slots, long Del1, long Del2,
                             const std::map<int, std::string> &Codes,
                             std::map<std::string, Value> &V)
    {
        std::string hval;
        int house[16] = {};
        for (int s = 0; s < 16; ++s) {
            const std::string text = Trim(Slots[s].substr(0, 8));
            hval += (s ? " " : "") + text;
            house[s] = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
        }
        V["HVal"] = Text(Trim(hval));
        static constexpr int ranges[4][3][2] = {
            {}, {{0, 7}}, {{0, 3}, {4, 7}}, {{0, 1}, {2, 3}, {4, 7}}};
        static constexpr std::size_t widths[4][3] = {{}, {21}, {16, 16}, {8, 8, 16}};
        const int phases = Del2 > 0 ? 3 : Del1 > 0 ? 2 : 1;
        std::string rows[6];
        for (int p = 0; p < phases; ++p) {
            const int first = ranges[phases][p][0];
            for (int s = first + 1; s <= ranges[phases][p][1]; ++s)
                for (int e = first; e < s; ++e)
                    if (house[s] != 0 && house[s] == house[e]) {
                        house[s] = 0;
                        break;
                    }
        }
        int p = 0;
        for (int s = 0; s <= 7; ++s) {
            if (house[s] != 0) {
                const auto code = Codes.find(house[s]);
                rows[p] = (rows[p] + (code == Codes.end() ? "" : code->second) + ' ').substr(0, 28);
            }
            if (p + 1 < phases && s == ranges[phases][p][1])
                ++p;
        }
        for (int q = 0; q < 6; ++q)
            V["HusVal" + std::to_string(q)] =
                Text(q < phases ? Trim(rows[q].substr(0, widths[phases][q])) : std::string());
    }

    // The columns an INSERT names, each with its declared kind: 'i' whole
    // number, 'r' real, 'b' flag, 't' text.
    struct Column {
        std::string name;
        char kind;
    };
    std::vector<Column> ColumnsOf(const char *Table, const std::string &Insert) const
    {
        std::map<std::string, char> declared;
        sqlite3_stmt *info = nullptr;
        sqlite3_prepare_v2(db_, (std::string("PRAGMA table_info(") + Table + ")").c_str(), -1,
                           &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            std::string type = reinterpret_cast<const char *>(sqlite3_column_text(info, 2));
            for (char &c : type)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            const char kind = type.rfind("SMALLINT", 0) == 0 || type.rfind("INTEGER", 0) == 0
                                      || type.rfind("COUNTER", 0) == 0
                                  ? 'i'
                              : type.rfind("REAL", 0) == 0 || type.rfind("FLOAT", 0) == 0 ? 'r'
                              : type.rfind("BIT", 0) == 0                                 ? 'b'
                                                                                          : 't';
            declared[reinterpret_cast<const char *>(sqlite3_column_text(info, 1))] = kind;
        }
        sqlite3_finalize(info);
        std::vector<Column> columns;
        const std::size_t open = Insert.find('(');
        std::string list = Insert.substr(open + 1, Insert.find(')') - open - 1);
        for (std::size_t at = 0; at <= list.size();) {
            std::size_t comma = list.find(',', at);
            if (comma == std::string::npos)
                comma = list.size();
            const std::string name = Trim(list.substr(at, comma - at));
            columns.push_back({name, declared.count(name) ? declared[name] : 't'});
            at = comma + 1;
        }
        return columns;
    }
    // The row's values bound by the columns' kinds (a column not read is
    // empty: a blank text, 0 or false) and the row inserted.
    static void Insert(sqlite3_stmt *Stmt, const std::vector<Column> &Columns,
                       const std::map<std::string, Value> &V)
    {
        for (std::size_t c = 0; c < Columns.size(); ++c) {
            const int n = static_cast<int>(c + 1);
            const auto v = V.find(Columns[c].name);
            const char kind = Columns[c].kind;
            if (v == V.end()) {
                if (kind == 't')
                    sqlite3_bind_text(Stmt, n, "", 0, SQLITE_STATIC);
                else
                    sqlite3_bind_int(Stmt, n, 0);
            } else if (v->second.type == SQLITE_TEXT) {
                sqlite3_bind_text(Stmt, n, v->second.text.c_str(), int(v->second.text.size()),
                                  SQLITE_TRANSIENT);
            } else if (kind == 'r' || (kind == 't' && v->second.type == SQLITE_FLOAT)) {
                sqlite3_bind_double(Stmt, n, v->second.number);
            } else if (kind == 'b') {
                sqlite3_bind_int(Stmt, n, v->second.number != 0);
            } else {
                sqlite3_bind_int64(Stmt, n, std::llrint(v->second.number));
            }
        }
        sqlite3_step(Stmt);
        sqlite3_reset(Stmt);
    }

    sqlite3 *db_;
    std::string file_, omgSql_, rowSql_, updateSql_;
    std::array<std::string, 256> cp850_;
    std::vector<Column> omg_, rows_;
};

// The rows of OmgRad after a run, which both sides check.
bool AllRowsWritten(DosPlan &plan)
{
    return plan.conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM OmgRad")).toInt()
           == kBatches * 10;
}

// The import and its floor in pairs, the order turned each pair; before
// them, one run of each, compared.
void DosBatchImport(benchmark::State &state)
{
    DosPlan &plan = Plan();
    const std::vector<std::string> sql = ImportStatements(plan);
    if (sql.size() != 3) {
        state.SkipWithError("the import did not run the three statements");
        return;
    }
    sqlite3 *db = plan.conn.handle();
    PlainBatchImport plain(db, plan.dir.file(QStringLiteral("OmgF.TXT")).toStdString(), sql);
    const auto program = [&] {
        Transaction tx(plan.conn);
        ImportBatches(plan);
        return AllRowsWritten(plan);
    };
    const auto floor = [&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        plain.Run();
        const bool written = AllRowsWritten(plan);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return written;
    };
    // Both sides leave the same rows.
    std::string rows[2];
    {
        Transaction tx(plan.conn);
        ImportBatches(plan);
        rows[0] = TableRows(db, "Omg") + TableRows(db, "OmgRad");
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    plain.Run();
    rows[1] = TableRows(db, "Omg") + TableRows(db, "OmgRad");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rows[0] != rows[1] || rows[0].empty()) {
        state.SkipWithError("the floor wrote other rows than the import");
        return;
    }
    state.counters["rows compared"] =
        static_cast<double>(std::count(rows[0].begin(), rows[0].end(), '\n'));
    std::vector<double> &programMs = test::PairedMs()["DosBatchImport"];
    std::vector<double> &floorMs = test::PairedMs()["DosBatchImportFloor"];
    bool programFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool isProgram = (turn == 0) == programFirst;
            const double start = test::ProcessCpuMs();
            const bool written = isProgram ? program() : floor();
            (isProgram ? programMs : floorMs).push_back(test::ProcessCpuMs() - start);
            if (!written)
                state.SkipWithError("the batch rows were not all written");
        }
        programFirst = !programFirst;
    }
}

BENCHMARK(DosBatchImport)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
} // namespace brumeo
