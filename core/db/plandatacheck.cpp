#include "core/db/plandatacheck.h"

#include "core/db/emptykeycheck.h"
#include "core/db/foreignkeycheck.h"
#include "core/db/planschema.h"
#include "core/db/storedvaluecheck.h"
#include "core/db/uniquekeycheck.h"
#include "platform/db/connection.h"
#include "platform/db/readshares.h"
#include "platform/db/rowfunction.h"
#include "platform/db/sqlidentifier.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

// The name of the database function the read of a table calls on each row.
constexpr const char *kRowLookFunction = "brumeo_row_look";

// What the read looks at in one value of a row.
struct LookedAt {
    int column = -1;        // the checked column whose value it is (SuspectValue)
    bool key = false;       // a key column's (EmptyKey)
    bool pastIndex = false; // a key column's past the table's index (KeyValuePastIndex)
    bool textKey = false;   // of a text column
};

// What the read of one table looks at, made before any of its rows is
// read and then only read (by every share of the read).
struct TableLook {
    QString name;
    std::vector<CheckedColumn> columns;
    std::vector<LookedAt> values;
    QStringList passed; // the values' expressions
    // Whether the rows can be read in ranges of their row numbers: the
    // table has its own row numbers, named by no column of its own.
    bool byRowNumber = false;

    // The value of Column, looked at as a key: the value the columns pass
    // where they pass it as it stands.
    LookedAt &KeyValue(const QString &Column)
    {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].type != FieldType::Memo
                && columns[i].name.compare(Column, Qt::CaseInsensitive) == 0)
                return values[i];
        values.push_back({});
        passed << QuotedIdentifier(Column);
        return values.back();
    }
};

// One read of a table's rows: the look, and what the rows read showed.
struct TableRead {
    const TableLook *look = nullptr;
    bool keyPastIndex = false;
};

// brumeo_row_look(first, value1, value2, ...): 1 when a value of the row is
// suspect in its column or an empty key; notes a key past the table's
// index. The values are the table's from its value at First on
// (RowFunctionCalls).
void RowLookFunction(sqlite3_context *Context, int Count, sqlite3_value **Args)
{
    auto *read = static_cast<TableRead *>(sqlite3_user_data(Context));
    const TableLook &look = *read->look;
    const std::size_t first = static_cast<std::size_t>(sqlite3_value_int(Args[0]));
    for (int i = 1; i < Count && first + std::size_t(i - 1) < look.values.size(); ++i) {
        const LookedAt &at = look.values[first + std::size_t(i - 1)];
        if ((at.column >= 0 && SuspectValue(Args[i], look.columns[std::size_t(at.column)]))
            || (at.key && EmptyKey(Args[i]))) {
            sqlite3_result_int(Context, 1);
            return;
        }
        if (at.pastIndex && !read->keyPastIndex && KeyValuePastIndex(Args[i], at.textKey))
            read->keyPastIndex = true;
    }
    sqlite3_result_int(Context, 0);
}

bool Named(const std::vector<QString> &Present, const QString &Column)
{
    return std::any_of(Present.begin(), Present.end(), [&](const QString &p) {
        return p.compare(Column, Qt::CaseInsensitive) == 0;
    });
}

// The look of every table of the layout that the database has.
std::vector<TableLook> TableLooks(Connection &Conn)
{
    std::vector<TableLook> looks;
    for (const TableLayout &table : PlanTables()) {
        TableLook look;
        look.name = QString::fromLatin1(table.Name);
        look.columns = ColumnsToCheck(Conn, table);
        if (look.columns.empty())
            continue;
        for (std::size_t i = 0; i < look.columns.size(); ++i) {
            look.values.push_back({.column = int(i)});
            look.passed << ValueArgument(look.columns[i]);
        }
        const std::vector<QString> present = Conn.tableColumns(look.name);
        for (const QString &column :
             QString::fromLatin1(table.Key).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (Named(present, column))
                look.KeyValue(column).key = true;
        QString kinds;
        const QStringList pastIndex = KeyColumnsPastIndex(Conn, table, &kinds);
        for (qsizetype i = 0; i < pastIndex.size(); ++i) {
            LookedAt &at = look.KeyValue(pastIndex[i]);
            at.pastIndex = true;
            at.textKey = kinds[i] == QLatin1Char('t');
        }
        look.byRowNumber =
            !Named(present, QStringLiteral("rowid"))
            && Conn.queryValue(
                       QStringLiteral("SELECT type = 'table' AND NOT wr FROM pragma_table_list(?)"),
                       {look.name})
                       .toInt()
                   == 1;
        looks.push_back(std::move(look));
    }
    return looks;
}

// The rows of one table that one share reads: every row, or those whose
// row numbers are past After (when given) and up to UpTo (when given).
struct TablePiece {
    explicit TablePiece(const TableLook *Look) : look(Look) {}
    const TableLook *look;
    std::optional<std::int64_t> after, upTo;
};

// Reads the rows of Piece: false when one holds a suspect value or an
// empty key; otherwise true, with KeyPastIndex telling whether one holds
// a key past the table's index.
bool PieceLooksSound(Connection &Conn, const TablePiece &Piece, bool *KeyPastIndex)
{
    TableRead read{Piece.look};
    const ScopedRowFunction look(Conn, kRowLookFunction, RowLookFunction, &read);
    QString where = RowFunctionCalls(kRowLookFunction, Piece.look->passed);
    SqlParams bounds;
    if (Piece.after || Piece.upTo) {
        // The range first, so that only its rows are looked at.
        QStringList range;
        if (Piece.after) {
            range << QStringLiteral("rowid > ?");
            bounds.push_back(*Piece.after);
        }
        if (Piece.upTo) {
            range << QStringLiteral("rowid <= ?");
            bounds.push_back(*Piece.upTo);
        }
        where = QStringLiteral("%1 AND (%2)").arg(range.join(QStringLiteral(" AND ")), where);
    }
    Statement rows = Conn.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                                      .arg(QuotedIdentifier(Piece.look->name), where));
    rows.bind(bounds);
    if (rows.step())
        return false;
    *KeyPastIndex = read.keyPastIndex;
    return true;
}

// The rows of Look as its row numbers span them (Last < First when none),
// and how many they count at most.
struct RowSpan {
    std::int64_t first = 0, last = -1;
    std::int64_t Rows() const { return last - first + 1; }
};

RowSpan SpanOf(Connection &Conn, const TableLook &Look)
{
    const QString table = QuotedIdentifier(Look.name);
    if (!Look.byRowNumber)
        return {0,
                Conn.queryValue(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong()
                    - 1};
    // Each alone, so that each is found by the table's tree without a scan.
    const QVariant first = Conn.queryValue(QStringLiteral("SELECT min(rowid) FROM %1").arg(table));
    const QVariant last = Conn.queryValue(QStringLiteral("SELECT max(rowid) FROM %1").arg(table));
    if (first.isNull() || last.isNull())
        return {};
    return {first.toLongLong(), last.toLongLong()};
}

// The read of every table in shares of about as many values each, the large tables cut by ranges of
// their row numbers; none when the plan is too small to be worth sharing or cannot be shared.
std::vector<std::vector<TablePiece>> ShareOut(Connection &Conn, const std::vector<TableLook> &Looks,
                                              const PlanReadSharing &Sharing)
{
    const int shares = Sharing.Shares > 0 ? Sharing.Shares : ReadSharesOnThisMachine(3);
    if (shares < 2 || !CanShareReads(Conn))
        return {};
    std::vector<RowSpan> spans;
    std::int64_t rows = 0;
    double values = 0;
    for (const TableLook &look : Looks) {
        spans.push_back(SpanOf(Conn, look));
        rows += std::max<std::int64_t>(0, spans.back().Rows());
        values +=
            double(std::max<std::int64_t>(0, spans.back().Rows())) * double(look.values.size());
    }
    if (rows < Sharing.RowsToShare)
        return {};
    std::vector<std::vector<TablePiece>> out(std::size_t(shares), std::vector<TablePiece>{});
    const double each = values / shares;
    std::size_t share = 0;
    double room = each;
    for (std::size_t t = 0; t < Looks.size(); ++t) {
        const TableLook &look = Looks[t];
        const double perRow = double(look.values.size());
        TablePiece piece(&look);
        std::int64_t next = spans[t].first; // the first row number left
        // Cut where the share is full, at a row number as far into the
        // table as the share has room for; the last share takes the rest.
        while (look.byRowNumber && share + 1 < out.size()
               && double(spans[t].last - next + 1) * perRow > room) {
            const std::int64_t taken = std::max<std::int64_t>(1, std::int64_t(room / perRow));
            piece.upTo = next + taken - 1;
            out[share++].push_back(piece);
            piece.after = piece.upTo;
            piece.upTo.reset();
            next += taken;
            room = each;
        }
        out[share].push_back(piece);
        room -= double(std::max<std::int64_t>(0, spans[t].last - next + 1)) * perRow;
        if (room <= 0 && share + 1 < out.size()) {
            ++share;
            room += each;
        }
    }
    std::erase_if(out, [](const std::vector<TablePiece> &pieces) { return pieces.empty(); });
    return out;
}

// Reads every row of every table once: false when a row holds a suspect
// value or an empty key; otherwise true, with the tables that hold a key
// past their index added to PastIndex. A large plan is read in shares at
// once; where a share fails, the plan is read again as one.
bool EveryRowLooksSound(Connection &Conn, QSet<QString> *PastIndex, const PlanReadSharing &Sharing)
{
    const std::vector<TableLook> looks = TableLooks(Conn);
    const std::vector<std::vector<TablePiece>> pieces = ShareOut(Conn, looks, Sharing);
    if (!pieces.empty()) {
        std::atomic<bool> suspect = false;
        std::vector<QSet<QString>> pastIndex(pieces.size());
        std::vector<ReadShare> shares;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            shares.push_back([&, i](Connection &Own) {
                for (const TablePiece &piece : pieces[i]) {
                    if (suspect)
                        return;
                    bool past = false;
                    if (!PieceLooksSound(Own, piece, &past))
                        suspect = true;
                    else if (past)
                        pastIndex[i] << piece.look->name;
                }
            });
        if (RunReadShares(Conn, shares)) {
            if (suspect)
                return false;
            for (const QSet<QString> &tables : pastIndex)
                *PastIndex += tables;
            return true;
        }
    }
    for (const TableLook &look : looks) {
        bool past = false;
        if (!PieceLooksSound(Conn, TablePiece(&look), &past))
            return false;
        if (past)
            *PastIndex << look.name;
    }
    return true;
}

} // namespace

QString UnusablePlanRows(Connection &Conn, bool *OldPeriodTexts, QStringList *ToBeMade,
                         const PlanReadSharing &Sharing)
{
    if (OldPeriodTexts)
        *OldPeriodTexts = false;
    QString unusable;
    QSet<QString> pastIndex;
    if (EveryRowLooksSound(Conn, &pastIndex, Sharing)) {
        unusable = RepeatedKeyValue(Conn, &pastIndex);
    } else {
        // A row worth a closer look: each check reads for itself and names
        // what it finds.
        unusable = UnusableStoredValue(Conn, OldPeriodTexts);
        if (unusable.isEmpty())
            unusable = EmptyKeyValue(Conn);
        if (unusable.isEmpty())
            unusable = RepeatedKeyValue(Conn);
    }
    // Keys that repeat are named by their value before a missing index is:
    // the index is missing because nothing kept them apart.
    if (unusable.isEmpty())
        unusable = KeyWithoutItsIndex(Conn, ToBeMade);
    // A row is judged by the row it belongs to once keys and row counters
    // are sound.
    if (unusable.isEmpty())
        unusable = RowWithoutItsOwner(Conn);
    return unusable;
}

} // namespace brumeo
