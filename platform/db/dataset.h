#pragma once

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/memohead.h"
#include "platform/db/storedvalue.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_value;

namespace brumeo {

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// The state names shown by the mode labels, in the program's language:
// "Inte öppen", "Visar", "Ändrar", "Ny rad" ("Not active", "Browsing",
// "Editing", "Inserting"); an empty text for the internal states.
QString StateName(DatasetState state);

// A bookmark names a row by its Recnum.
using Bookmark = std::int64_t;

// Options of Locate.
enum LocateOption : unsigned {
    LocateDefault = 0,
    LocateCaseSensitive = 1, // texts compare without regard to case unless set
    LocatePartialKey = 2,    // a text matches when it begins with the value
};

namespace detail {
struct Row;
class MasterLink;
class RowArena;

// Frees a row made on the heap; a row of a snapshot lives in the snapshot's
// arena and goes with it.
struct RowDeleter {
    bool inArena = false;
    void operator()(Row *row) const;
};
using RowPtr = std::unique_ptr<Row, RowDeleter>;

} // namespace detail

// A query or table on the plan database with a snapshot of its rows (a static
// cursor): it sees what other statements change only after Requery or
// Close + Open. Its own Post and Delete go straight to the database, keyed by
// the Recnum column of the table named in the FROM clause.
//
// Navigation follows the classic rules: Bof is true after Open/First and after
// trying to move before the first row; Eof is true after Last and after trying
// to move past the last row; both are true on an empty set.
//
// Before-events refuse an operation with `throw SilentAbort{}`; the operation
// stops where it was (a rule that wants the row reverted calls Cancel() before
// throwing).
//
// Every way a pending insert or edit ends runs its events: Post and Cancel
// directly, CheckBrowseMode and Requery by posting a changed row and
// cancelling an untouched one, Close (a window closing, the plan closing, the
// program ending) by cancelling it with BeforeCancel and AfterCancel; the
// Close of a master ends the pending rows of its details in the same way.
//
// Changes that wait for the post: a rule that changes other rows before the
// user has finished the pending row (a before-insert rule that renumbers the
// rows after the new one to open a gap) calls HoldChangesUntilPost() before
// it writes. From then on everything written on the connection belongs to one
// transaction that the pending row holds. Post commits it once the row is
// stored; every other end rolls it back and re-reads the rows, keeping the
// cursor on its row: Cancel (also the cancel of an untouched row by
// CheckBrowseMode or Requery), Close, and a refusal by the insert's or edit's
// own before-events. Posts the rule makes on this dataset while it prepares
// the row (inside the before-event) stay inside the transaction. Other
// datasets that posted meanwhile keep their snapshots: a rule's AfterCancel
// re-reads those it knows of. The pending row must be settled before any
// transaction begun after it ends, and while it is pending every write on the
// connection (also from another window) shares its fate, so the row is
// settled when the user leaves its window (platform/ui/heldrowguard.h).
class Dataset {
public:
    explicit Dataset(Connection *conn = nullptr);
    virtual ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    // --- Set-up -----------------------------------------------------------
    void SetConnection(Connection *conn);
    Connection *GetConnection() const { return conn_; }
    // The statement and its bound values. Changing it closes the dataset.
    void SetSQL(const QString &sql, const SqlParams &params = {});
    const QString &SQL() const { return sql_; }
    const SqlParams &Params() const { return params_; }
    // The columns read of every row on opening (with the counter); the other
    // columns of a row are read, by its counter, the first time a value of
    // one of them is asked (a control or a rule reading the row, an edit),
    // so that a grid of thousands of rows reads the few columns it shows.
    // For a statement of every column of the table posts go to ("SELECT *
    // FROM table ..."); any other reads every column of every row. A name
    // that is no column of it (or a memo) throws DbError on opening. Empty:
    // every column of every row. Setting it closes the dataset.
    void SetColumnsReadWithEveryRow(const QStringList &Columns);
    // Table that posts go to; taken from the statement's FROM clause unless set.
    void SetTableName(const QString &table);
    QString TableName() const;
    // A name for messages (the dataset's name in the program, e.g. "TbHus").
    QString Name;

    // --- Opening ----------------------------------------------------------
    // Runs the statement and keeps its rows; the cursor is on the first row.
    void Open();
    // Posts nothing: a pending edit is dropped (as on closing a form), and
    // so are the pending rows of the details linked to this dataset.
    void Close();
    // The memory closed snapshots keep for the next read of the command that
    // runs goes back to the system now: no command runs that could read
    // again (the program waits for the user between two commands).
    static void GiveBackClosedSnapshots();
    bool Active() const { return state_ != DatasetState::Inactive; }
    void SetActive(bool active);
    // Runs the statement as one that returns no rows (the dataset stays closed).
    void ExecSQL();
    // Settles a pending row (as CheckBrowseMode), then re-reads the rows;
    // cursor on the first row, with BeforeScroll and AfterScroll.
    void Requery();
    // Settles a pending row (as CheckBrowseMode), then re-reads the rows and
    // stays on the row it stood on (found again by Recnum; on the same
    // position when that row is gone). Fires no scroll events; the controls
    // are told to show everything again.
    void Refresh();
    // Re-reads one row, the one with counter Recnum, as its table now holds
    // it: what a post through another dataset of the same rows stored, at
    // the cost of one row however many the snapshot holds. The row keeps
    // its place (as a posted row does) unless a value it is shown by (master
    // key, filter) or sorted by (IndexFieldNames) changed; a row gone from
    // the table leaves the snapshot. The cursor stays on its
    // row; no scroll events. Does nothing and returns false when the
    // snapshot holds no such row, when its statement selects other than the
    // columns of its table, while a new row is typed, and while the row (or,
    // when its place may change, any row) is being edited: a pending edit
    // writes only the fields it changed.
    bool RefreshRow(Bookmark Recnum);

    // --- State ------------------------------------------------------------
    DatasetState State() const { return state_; }
    // True while a row is edited or inserted.
    bool Editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    QString StateName() const { return brumeo::StateName(state_); }
    // In insert state and in the insert events: true when the new row was
    // appended at the end, false when it was inserted in place.
    bool IsAppending() const { return appending_; }
    // The current record was changed since Edit/Insert.
    bool Modified() const { return modified_; }
    // In insert state: a value was given to the new row after its own
    // insert events (OnNewRecord, AfterInsert, AfterScroll) filled it, what
    // an open control editor holds taken first. A row begun and filled by
    // its rules alone, untouched since, gives false.
    bool NewRowTyped();
    bool ReadOnly = false;
    bool CanModify() const;

    // --- Navigation -------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    // Moves by distance rows; returns how many rows it actually moved.
    int MoveBy(int distance);
    // Inside OnCalcFields, Bof, Eof and RecNo describe the row being
    // calculated: Bof on the first visible row, Eof on the last.
    bool Bof() const;
    bool Eof() const;
    // 1-based number of the current row in the visible order; 0 when none.
    int RecNo() const;
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    // --- Editing ----------------------------------------------------------
    // Edit on an empty set inserts; when the insert's own events stored the
    // new row at once (a rule that makes a record together with rows of its
    // own), the edit goes on in that row, so that what the edit was asked
    // for goes into the new record. A failed post (DbError) leaves the state
    // and the typed values as they were. Delete in insert state cancels the
    // new row.
    void Edit();
    // A pending row is settled first; one its rules drop as they refuse it
    // (cancelled, then SilentAbort) does not stop the new row.
    void Insert(); // a new row before the current one
    void Append(); // a new row after the last one
    void Post();
    void Cancel();
    void Delete();
    // A row the insert's own events stored at once is still new to the
    // grower until an edit of it is stored. With DropsGivenUpNewRow set,
    // cancelling that edit (Escape, the navigator's cancel, No to storing
    // the window's edits) gives the new record up: it is deleted, with the
    // delete events, so that a new record given up leaves nothing behind. A
    // move to another row, a stored edit, a delete or anything else stored
    // through the connection meanwhile makes it an ordinary row; closing the
    // dataset cancels its edit and keeps it.
    bool DropsGivenUpNewRow = false;
    // In insert state, or editing a row its insert stored that a cancel
    // would drop (DropsGivenUpNewRow): the grower is typing a new record.
    bool EditingNewRow() const;

    // Posts a pending row that was changed and cancels one that was not (an
    // untouched new row is dropped); does nothing in browse state. Details
    // linked to this dataset are settled first.
    void CheckBrowseMode();

    // See "Changes that wait for the post" above. Called by a before-insert
    // or before-edit rule (or while a row is pending); calling it again while
    // holding does nothing.
    void HoldChangesUntilPost();
    bool HoldingChanges() const { return held_ != nullptr; }
    // The datasets holding changes at the moment, oldest first (the windows
    // settle them when the user goes to another window).
    static std::vector<Dataset *> Holding();

    // --- Fields -----------------------------------------------------------
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field &Fields(int index) const;
    // The current row's values in field order (calculated fields too).
    QVariantList RowValues() const;
    // Throws DbError when the open dataset has no such field.
    Field &FieldByName(const QString &name) const;
    Field *FindField(const QString &name) const;
    // Defines a data field before Open so that its attributes and handlers can
    // be set up front (a persistent field); Open binds it to the column.
    Field &DefineField(const QString &name);
    // Adds a calculated field (filled by OnCalcFields) or a lookup field. Must
    // be called while the dataset is closed.
    //
    // OnCalcFields runs for each row with that row as the current record
    // (its own RecNo, Bof and Eof). Calculated values are kept per row until
    // anything changes the order or the content of any dataset (open,
    // re-read, post, delete, insert, a typed value, sort, filter, master
    // move); a move calculates the new current row only when it is not
    // kept. RecalculateFields() asks for it when the calculation reads
    // something else (settings, values in memory, the current row of a
    // dataset other than its master).
    //
    // A lookup field searches the whole snapshot of its lookup dataset,
    // whatever rows that dataset shows at the moment (its master row and
    // filter play no part), so a lookup into a detail dataset finds the rows
    // of every master.
    Field &AddCalculatedField(const QString &name, FieldType type, int size = 0);
    Field &AddLookupField(const QString &name, FieldType type, const QString &keyFields,
                          Dataset *lookupDataSet, const QString &lookupKeyFields,
                          const QString &lookupResultField, int size = 0);
    void RecalculateFields();
    // Shortcut for FieldByName(name).Value().
    QVariant FieldValue(const QString &name) const { return FieldByName(name).Value(); }

    // Reads a field of any visible row without moving the cursor (grids).
    QVariant RowValue(int row, const Field &field) const;
    QString RowDisplayText(int row, const Field &field) const;
    // The visible row of the cursor, 0-based (-1 when empty). While inserting
    // this is the place of the new row.
    int CurrentRow() const { return cur_; }
    // A number that changes whenever the visible rows change (open, requery,
    // post, delete, filter, order): what was read from the rows still holds
    // while it stays the same.
    std::uint64_t ContentVersion() const { return version_; }

    // --- Master-detail ----------------------------------------------------
    // Shows only the rows whose detailFields equal the masterFields of the
    // master source's current row (names separated by ';'). The detail follows
    // the master's cursor and whatever dataset the source holds, also when
    // that changes at run time. New rows get the master's values.
    void SetMasterSource(DataSource *master, const QString &masterFields,
                         const QString &detailFields);
    DataSource *MasterSource() const;
    // A detail of a large table that reads only its master row's rows: its
    // statement runs with the master's key as a condition (the detail
    // fields equal to the master fields, a keyed look-up), again each time
    // the master moves to another key, instead of the detail keeping every
    // row of the table and showing the master's. Otherwise it behaves as
    // any detail; a lookup field into it finds only the master row's rows.
    void SetReadsMasterRowsOnly(bool on);
    // Brings a detail in step with its master's current row now. A detail
    // follows its master through the master's controls, so while the
    // master's controls are disabled it keeps the rows of the master row it
    // showed; a rule that moves a master inside DisableControls and then
    // reads the master's details (a copy, a test whether a row has details)
    // calls this on each detail first.
    void FollowMaster();

    // --- Filter, sort, search ---------------------------------------------
    // Rows for which the predicate returns false are hidden. The predicate
    // reads the candidate row through the fields. Setting it goes to First.
    void SetFilter(std::function<bool(Dataset &)> predicate);
    void ClearFilter();
    bool Filtered() const { return static_cast<bool>(filter_); }
    // Client-side order by fields separated by ';' (ascending); empty gives
    // the statement's order. The cursor stays on its row.
    void SetIndexFieldNames(const QString &fields);
    const QString &IndexFieldNames() const { return indexFields_; }
    // Moves to the first visible row whose fields equal values; false (cursor
    // unchanged) when none. Texts compare trimmed. A pending row is settled
    // first. Finding a row fires BeforeScroll and AfterScroll (also when it
    // is the current row), so the scroll rules see every move; finding none
    // fires neither, so whatever a BeforeScroll rule resets or remembers
    // (a time adjustment still possible, the time of the row left) stays as
    // it was for the row the cursor still stands on.
    bool Locate(const QString &fields, const std::vector<QVariant> &values,
                unsigned options = LocateDefault);
    bool Locate(const QString &field, const QVariant &value, unsigned options = LocateDefault)
    {
        return Locate(field, std::vector<QVariant>{value}, options);
    }
    // Value of resultFields (a QVariantList when several) in the first
    // visible row matching; a null QVariant when none. The cursor stays.
    QVariant Lookup(const QString &fields, const std::vector<QVariant> &values,
                    const QString &resultFields) const;

    // --- Bookmarks and controls -------------------------------------------
    // The current row's Recnum (0 when there is none).
    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark bookmark) const;
    // Moves to the row; false (cursor unchanged) when it is not visible.
    bool GotoBookmark(Bookmark bookmark);
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- Events -----------------------------------------------------------
    using Event = std::function<void(Dataset &)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    // How a post stores its row: given the write of the row (its INSERT or
    // UPDATE, which it runs once), a rule that stores more with the row
    // (values of the plan header, say) runs the write inside its own change,
    // so that both are stored or neither. The changes held for the row
    // (HoldChangesUntilPost) commit after it. Unset, the write runs alone.
    std::function<void(Dataset &, const std::function<void()> &Write)> PostWrite;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnCalcFields;

    // Data sources attached to this dataset (maintained by DataSource).
    const std::vector<DataSource *> &DataSources() const { return sources_; }

private:
    friend class Field;
    friend class DataSource;
    friend class detail::MasterLink;

    void checkActive() const;
    void checkCanModify() const;
    void bindFields(Statement &stmt);
    void indexFieldNames();
    void loadRow(Statement &stmt, detail::Row &row);
    void loadRows();
    void rebuildView();
    void refill(bool reload);
    void applyOrder();
    void masterChanged(bool force);
    bool masterKey(std::vector<QVariant> &values) const;
    void moveTo(int row, bool atStart, bool atEnd);
    void setState(DatasetState state);
    void beginInsert(bool append);
    void discardInsert();
    // Cancel; GivingUp: the grower gives the row up (Cancel), rather than
    // an untouched edit being settled or the dataset closing.
    void cancelRow(bool GivingUp);
    void updateRecord();
    void writeInsert();
    void writeUpdate();
    void bindCell(Statement &stmt, int index, const detail::Row &row, int column) const;
    void calcRow(detail::Row &row) const;
    void calcCurrent();
    // After a move: the current row calculated unless it already was in
    // this generation of content (a move changes none).
    void calcMovedTo();
    int calcPosition() const;
    const detail::Row *findInSnapshot(const std::vector<Field *> &fields,
                                      const std::vector<QVariant> &values) const;
    void reread();
    void endHeldChanges(bool commit);
    std::exception_ptr cancelForClose();
    void dropPendingRow();
    QVariant lookupValue(const detail::Row &row, const Field &field) const;
    int findRow(const std::vector<Field *> &fields, const std::vector<QVariant> &values,
                unsigned options) const;
    bool rowMatches(const detail::Row &row, const std::vector<Field *> &fields,
                    const std::vector<QVariant> &values, unsigned options) const;
    std::vector<Field *> fieldList(const QString &names) const;
    // The fields of names (separated by ';'), null for a name not found;
    // kept by the names until the fields change.
    const std::vector<Field *> &findFields(const QString &names) const;
    QVariant cellValue(const detail::Row &row, const Field &field) const;
    detail::StoredValue storedValue(const detail::Row &row, const Field &field) const;
    // The field's value in the current record (the QVariant-free path of
    // fieldValue).
    detail::StoredValue storedFieldValue(const Field &field) const;
    void setCellValue(detail::Row &row, const Field &field, const QVariant &value);
    detail::Row *activeRow() const;
    QVariant fieldValue(const Field &field) const;
    QVariant oldFieldValue(const Field &field) const;
    void setFieldValue(Field &field, const QVariant &value);
    std::int64_t wholeTextBytes(const Field &field) const;
    void readMemoHeads(detail::Row &row);
    // The result columns SetColumnsReadWithEveryRow names (the counter
    // first), in their order; empty when every column is read.
    std::vector<int> columnsReadWithEveryRow() const;
    void loadColumns(Statement &stmt, detail::Row &row, const std::vector<int> &Columns);
    // The statement reading one row of the table whole by its Recnum (bound
    // as its one parameter), its memo columns by their heads as Heads plans.
    Statement prepareRowByRecnum(detail::MemoHeadPlan &Heads) const;
    // Reads the columns of Row not read with it; nothing when it is whole.
    void readWholeRow(const detail::Row &row) const;
    void notifySources(void (DataSource::*notify)());
    void fireDataSetChanged();
    void fireScrolled();
    void fireRecord(Field *field);
    void fireEditing();
    void fireActive();

    Connection *conn_;
    QString sql_;
    SqlParams params_;
    QString tableName_; // where posts go (resolved at Open)
    QString explicitTable_;
    bool hasRecnum_ = false;
    int recnumColumn_ = -1;
    std::vector<bool> inTable_;           // per result column: a column of tableName_
    std::vector<QString> originNames_;    // per result column: its name in tableName_
    std::vector<sqlite3_value *> values_; // scratch of loadRow
    QStringList columnsOfEveryRow_;       // SetColumnsReadWithEveryRow
    std::vector<std::uint8_t> readLater_; // per data column: 1 when read on demand
    // Memo columns read by their start (platform/db/memohead.h) while the
    // rows load: per result column 1 when it is one, and their readers.
    std::vector<std::uint8_t> headColumns_;
    std::vector<std::pair<int, detail::MemoHeadReader>> headReaders_;
    class MemoHeadsLoading;

    DatasetState state_ = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> ownedFields_; // never shrinks
    std::vector<Field *> fields_; // data columns, then calculated and lookup fields
    std::unordered_map<QString, Field *> fieldsByName_; // as written and lower-case
    // findFields' lists by their names; emptied with fieldsByName_.
    mutable std::unordered_map<QString, std::vector<Field *>> fieldLists_;
    int dataColumns_ = 0;
    int cellCount_ = 0; // data columns + calculated fields
    bool hasCalcFields_ = false;
    // The binding of the fields to the columns last read, kept while the
    // statement read is the same compiled one (Statement::columnsStamp: not
    // prepared anew after a change of the schema), posts to the same table
    // and no field was defined since; a detail reads again at every move of
    // its master. Closing forgets it.
    struct BoundColumns {
        Statement::ColumnsStamp stamp;
        QString table;
        std::size_t ownedFields = 0;
        std::vector<std::pair<FieldType, int>> declared; // per data column: type, size
        std::vector<bool> inTable;
        std::vector<QString> originNames;
    };
    BoundColumns bound_;

    std::unique_ptr<detail::RowArena> arena_; // memory of the snapshot
    std::vector<detail::RowPtr> rows_;        // the snapshot
    std::vector<detail::Row *> view_;         // visible rows in order
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    // Editing.
    detail::RowPtr editBuf_;
    bool appending_ = false;
    bool modified_ = false;
    bool newRowTyped_ = false;   // see NewRowTyped
    bool newRowFilling_ = false; // the new row's own insert events are running
    // The row the last insert's own events stored, until it is left or an
    // edit of it is stored (0: none).
    Bookmark newRowStored_ = 0;
    Bookmark insertPosted_ = 0; // the row the last post of an insert stored
    // The connection's writes when newRowStored_ was set: anything stored
    // since (the new record's own rows typed in another grid) makes the
    // record the grower's, kept when its edit is cancelled.
    std::int64_t writesAtNewRow_ = 0;
    int insertSavedRow_ = -1; // cursor before an insert (restored by Cancel)
    bool insertSavedBof_ = false;
    bool insertSavedEof_ = false;

    // The row the fields read while calculating or filtering, and where it
    // stands in the view when the caller knows (-1: look it up).
    mutable detail::Row *calcRow_ = nullptr;
    mutable int calcPos_ = -1;

    // Changes that wait for the post of the pending row.
    std::unique_ptr<Transaction> held_;
    int heldDepth_ = 0;
    bool heldByRow_ = false;   // the pending row exists and owns held_
    bool startingRow_ = false; // inside BeforeInsert or BeforeEdit

    std::function<bool(Dataset &)> filter_;
    QString indexFields_;
    std::unique_ptr<detail::MasterLink> master_;
    std::vector<QVariant> masterKey_;
    bool masterValid_ = false;
    // SetReadsMasterRowsOnly: the master key the rows were read for.
    bool readsMasterRowsOnly_ = false;
    std::vector<QVariant> readKey_;
    bool readKeyValid_ = false;
    // The statement that reads the master row's rows of Sql, its values
    // appended to Params.
    QString masterRowsSql(const QString &Sql, SqlParams &Params);

    int disableCount_ = 0;
    std::vector<DataSource *> sources_;
    std::uint64_t version_ = 0;     // bumps on every change of the visible rows
    std::uint64_t rowsVersion_ = 0; // bumps on every change of the snapshot
    std::uint64_t detailIndexVersion_ = ~0ULL;
    std::unordered_map<QString, std::vector<detail::Row *>> detailIndex_;
    // The key of a row in detailIndex_.
    QString detailKey(const detail::Row &row, const std::vector<Field *> &detailFields) const;
    struct KeyIndex {
        std::uint64_t version = ~0ULL;
        std::vector<Field *> fields;                  // the searched fields
        std::unordered_map<std::uint64_t, int> first; // key hash -> first visible row
    };
    // The key indexes current before an edit of the current row that stay
    // current after its post: those by fields whose key it did not change.
    std::vector<KeyIndex *> keyIndexesKeptBy(const detail::Row &Edited) const;
    // Those that stay current when visible row Stored becomes Edited in place.
    std::vector<KeyIndex *> keyIndexesKeptBy(const detail::Row &Stored,
                                             const detail::Row &Edited) const;
    mutable std::unordered_map<std::string, KeyIndex> keyIndexes_; // by the searched fields
    struct SnapshotIndex {
        std::uint64_t version = ~0ULL;
        std::unordered_map<std::uint64_t, const detail::Row *>
            first; // key hash -> first stored row
    };
    mutable std::unordered_map<std::string, SnapshotIndex> snapshotIndexes_; // for lookup fields
};

} // namespace brumeo
