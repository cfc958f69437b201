#pragma once

// Long texts read by their start. A dataset reads at most kMemoHeadLength
// characters of each value of a memo column of the table it posts to, and
// the size of the whole value, without the database loading the rest: a
// memo of hundreds of megabytes (from a plan made elsewhere) would
// otherwise be read whole, and held, by every dataset that selects it.
// Such a value keeps its start in the dataset and cannot be changed
// through it (Field::WholeTextBytes).
//
// A dataset's statement that selects every column of its table ("SELECT *
// FROM table ...", as the datasets that show memos do) is read with its
// columns listed, and for each memo column only the value's kind when it
// is a text or a blob (the database then reads no byte of it); the start
// is read by the value's row id, through the database's incremental
// reading of blobs, which reads only the pages it is asked for. Any other
// statement reads its memos whole, as before.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_blob;

namespace brumeo {

class Connection;

// The most characters (UTF-16 units, as QString counts them) a dataset
// reads of a memo's value.
inline constexpr qsizetype kMemoHeadLength = 1 << 16;

namespace detail {

// How a dataset reads its statement Sql, which posts to PostTable.
struct MemoHeadPlan {
    QString sql;                // the statement to run; empty: Sql as it stands
    std::vector<int> columns;   // result columns read by their start
    std::vector<QString> names; // their names in the table
    QString database;           // of the table
    QString table;
};

// The plan for Sql: the memo columns of PostTable, read by their start
// when Sql selects every column of that table alone, its counter (the row
// id) among them. The plans of the statements asked last are kept while
// the connection's opening and its schema's version stay the same (a
// changed table moves the version and the plan is made afresh); the version
// is asked once each time, with no other statement outside a transaction.
MemoHeadPlan PlanMemoHeads(Connection &Conn, const QString &Sql, const QString &PostTable);

// The bytes of the first MaxUnits characters of the UTF-8 text Data (Size
// bytes), never cutting a character.
std::size_t Utf8HeadBytes(const char *Data, std::size_t Size, qsizetype MaxUnits);

// Reads the start of one column's values by row id.
class MemoHeadReader {
public:
    MemoHeadReader(sqlite3 *Db, QString Database, QString Table, QString Column);
    ~MemoHeadReader();
    MemoHeadReader(MemoHeadReader &&other) noexcept;
    MemoHeadReader(const MemoHeadReader &) = delete;
    MemoHeadReader &operator=(const MemoHeadReader &) = delete;
    MemoHeadReader &operator=(MemoHeadReader &&) = delete;

    // The value of row RowId: its first kMemoHeadLength characters (all of
    // it when it is not longer) into Head, and the size of the whole value
    // in bytes into Whole. Throws DbError.
    void Read(std::int64_t RowId, std::string &Head, std::int64_t &Whole);

private:
    sqlite3 *db_;
    QByteArray database_;
    QByteArray table_;
    QByteArray column_;
    sqlite3_blob *blob_ = nullptr;
};

} // namespace detail
} // namespace brumeo
