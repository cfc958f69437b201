#pragma once

#include "platform/db/dataset.h"

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brumeo {

// One column of a DbGrid.
struct DbGridColumn {
    QString FieldName;
    QString Title; // empty: the field's label
    QString Hint;  // shown over the column's title; empty: none
    bool ReadOnly = false;
    bool Visible = true;
    QStringList PickList;    // texts offered in a drop-down while editing
    bool EditButton = false; // an ellipsis button in the cell editor
    bool CheckBox = false;   // a Boolean field shown and set as a check box
    // A lookup field chosen from the rows of its list in a drop-down: the
    // choice is stored in the dataset's key field (one key field only).
    bool ChooseLookup = false;
    int Width = 0;           // pixels; 0 keeps the default
    QColor Color;            // cell background; invalid = the grid's
    // The column's own check of a typed text, after the field's: why the
    // text is refused (a sentence naming the column), empty when it is taken.
    std::function<QString(const QString &Text)> Check;
};

// Colours of one cell, filled in by the grid and open to a callback.
struct DbGridCellColors {
    QColor background;
    QColor foreground;
};

// A grid over the rows of a data source's dataset: one row per record, the
// current row follows the dataset's cursor and the other way round. Moving
// to another row posts a pending edit first (the dataset's events run);
// when the post is refused, the grid stays on the row.
//
// Keys: typing edits the cell, Enter confirms it, Tab moves right and from
// a row's last cell to the next row's first (from the grid's last cell out
// of the grid), Escape cancels the cell and then the record and goes no
// further (a grid that only shows rows leaves it to its window), Insert inserts
// a record, Ctrl+Delete deletes (after a confirmation when ConfirmDelete),
// Down on the last row appends one, and typing into a grid without rows
// begins its first; a record begun in the grid is typed from its first cell
// that takes typing. A typed value the field or the column's
// check cannot take (not a number, longer than the column, no house) is
// refused with a message naming the column's title: the cell keeps the
// focus and shows its stored value again, exactly as stored, its editor
// closed (what is typed next is a new value), and the key or click that
// would have left it is refused with the text (what was typed after it is
// used nowhere, platform/ui/typeahead.h). A post asked for while the cell
// holds such a text stops there, the cell showing its stored value.
// Entering the grid on a cell that takes no typing moves on to the row's
// first one that does; typing on a cell that takes none changes nothing and
// shows the column's hint, once, when it has one (what was typed on while
// the hint came up goes nowhere, as after a refusal). An arrow key moves
// within the grid.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);
    ~DbGrid() override;

    void SetDataSource(DataSource *source);
    DataSource *GetDataSource() const;
    Dataset *DataSet() const;

    // The columns; an empty list shows every visible field of the dataset.
    void SetColumns(std::vector<DbGridColumn> columns);
    int ColumnCount() const;
    const DbGridColumn &Column(int column) const;
    void SetColumnTitle(int column, const QString &title);
    void SetColumnVisible(int column, bool visible);
    void SetColumnReadOnly(int column, bool readOnly);
    void SetColumnPickList(int column, const QStringList &items);
    void SetColumnHint(int column, const QString &hint);
    // Grid column of a field name, -1 when not shown.
    int ColumnOf(const QString &fieldName) const;
    Field *ColumnField(int column) const;

    // The current column.
    int SelectedIndex() const { return selectedIndex_; }
    // True while the column events run for a cell the user clicked (a key
    // or the program moved to the others).
    bool CellClicked() const { return clicking_; }
    // True while the column events run for a move by an arrow key (or Home,
    // End, Page Up, Page Down): the grower goes about the grid, and the
    // cursor stays in it.
    bool ArrowKeyMove() const { return arrowing_; }
    void SetSelectedIndex(int column);
    Field *SelectedField() const { return ColumnField(selectedIndex_); }

    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }
    // Several rows can be chosen (Ctrl- and Shift-click); SelectedRows
    // gives their bookmarks in row order.
    void SetMultiSelect(bool on);
    // The first count grid columns stay in place while the others scroll
    // sideways; 0 (the default) locks none.
    void SetLockedCols(int count);
    int LockedCols() const { return lockedCols_; }
    std::vector<Bookmark> SelectedRows() const;
    bool ConfirmDelete = true;
    // Leaving the grid cancels a new record nothing was entered into.
    bool CancelOnExit = true;
    // Tab from the last cell of the last row goes on to a new row, as Down
    // does there, where rows are typed one after the other; otherwise it
    // leaves the grid.
    bool TabAppends = false;

    // The current cell's open editor, when it holds text its record has
    // not taken yet. TakeOpenCell puts the text into the record (false,
    // after the message and with the cell showing its stored value, when
    // the field cannot take it); DropOpenCell closes the editor without
    // taking it.
    bool HasOpenCell();
    bool TakeOpenCell();
    void DropOpenCell();

    // The value of a field in any shown row, without moving the cursor.
    QVariant CellValue(int row, const QString &fieldName) const;

    // Events. A callback may throw SilentAbort to stop quietly.
    std::function<void(DbGrid &, int row, int column, bool selected, DbGridCellColors &)>
        OnCellColors;
    // A move to another cell (by a key, a click or SetSelectedIndex, not a
    // move of the dataset by itself) runs OnColExit on the cell left (the
    // dataset still on its row, SelectedIndex its column), then OnColEnter
    // on the cell entered.
    std::function<void(DbGrid &)> OnColEnter;
    std::function<void(DbGrid &)> OnColExit;
    std::function<void(DbGrid &, int column)> OnTitleClick;
    std::function<void(DbGrid &)> OnDblClick;
    // A click in a cell, after the grid moved there.
    std::function<void(DbGrid &, int column)> OnCellClick;
    std::function<void(DbGrid &)> OnEditButtonClick;
    // The focus coming into the grid from another control of its window,
    // and leaving it for another one (an exit that fails after a box said
    // why keeps the focus in the grid). Another window (a question a handler
    // asks, the error a failing handler shows, a drop-down list, a menu,
    // another window of the program or another program) takes the focus
    // only until the grower comes back: going there and back neither
    // leaves nor enters the grid, and an open cell stays open.
    std::function<void(DbGrid &)> OnEnter;
    std::function<void(DbGrid &)> OnExit;
    // Sees every key first; return true when it handled the key.
    std::function<bool(DbGrid &, QKeyEvent &)> OnKeyDown;

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Typing never searches the rows: a key lands in the current cell or
    // nowhere.
    void keyboardSearch(const QString &search) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    class Model;
    class Delegate;
    class LockedView;
    friend class Model;
    friend class Delegate;
    friend class LockedView;

    // Puts the grid's current cell on the dataset's row, in the column
    // given (-1: the selected column).
    void syncCurrent(int column = -1);
    void moveToRow(int row);
    void columnChanged(int column);
    void applyColumnLayout();
    // The view over the locked columns: its columns, widths and place.
    void updateLockedView();
    void placeLockedView();
    bool isLocked(int column) const;
    // Checks before a cell editor opens in either view; a value means stop
    // with that result.
    std::optional<bool> refuseEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event);
    void titleClicked(int column);
    bool doubleClicked(const QModelIndex &index);
    void cellReleased(const QMouseEvent &event, const QModelIndex &index);
    void selectCurrent();
    bool changeColumn(int column, const std::function<void(DbGridColumn &)> &change);
    // Puts an open cell editor's value into the record; false (after the
    // message) when the field cannot take it.
    bool commitOpenEditor(const QModelIndex &index);
    // Closes the current cell's open editor without taking its text: the
    // row it was typed for has been posted, cancelled or left for a new row
    // by a control outside the grid (the navigator), and keys typed next
    // belong to the grid's current cell.
    void dropOpenEditor();
    QTableView &viewOf(int column);
    // The cell whose editor this is, when it is the current cell's.
    QModelIndex editorIndex(const QWidget *editor);
    // What the editor open on the cell holds; none when no editor is open.
    std::optional<QString> openEditorText(const QModelIndex &index);
    QString entryProblem(int column, const QString &text) const;
    // Shows why the column's field cannot take the text (once, however
    // many events ask while the message shows); false when it can. The
    // keys typed after the refused one go nowhere, unless KeysStay (Enter,
    // which stays on the cell): they come to the cell then.
    bool complainAbout(int column, const QString &text, bool keysStay = false);
    // Refuses the text the open editor of the cell holds when the field
    // cannot take it: the editor closes, the message shows, and the cell,
    // showing its stored value, keeps the focus. False when it can.
    bool refuseOpenText(const QModelIndex &index, bool keysStay = false);
    // Takes the text of the editor open on the current cell into the
    // record and closes the editor (the caller has had the text checked).
    void takeOpenCell();
    // The click that took the focus from a cell whose text was refused is
    // refused too: it reaches the grid next and moves nowhere.
    void refuseClick();
    // Whether a click reaching the grid is refused: it took the focus from
    // a refused cell, or leaves one now.
    bool clickRefused();
    // A printable key typed on a cell that takes no typing, in a grid rows
    // are typed into: refused with the column's hint, or where it has none
    // with the word that the column cannot be changed there; never taken
    // without a word.
    void typedOnReadOnlyCell(const QKeyEvent &event);
    void focusChanged(QWidget *now);
    // Moves to the first cell of the row that takes typing: from the current
    // cell on when it takes none, or (rowStart) from the row's start.
    void enterTypingCell(bool rowStart);
    void enterNewRow();
    // Begins a new row (NewRow), the grid keeping the focus for the keys
    // typed for it, when an open cell editor would hand it on.
    void newRowKeepingFocus(const std::function<void()> &NewRow);
    // Tab from the last cell of the last row where TabAppends: the row in
    // hand goes (stored by the new row's start) and a new row begins, unless
    // the row in hand is a new one nothing was typed into. False when Tab
    // leaves the grid instead.
    bool tabAppends();
    // Whether a shown column takes typing (an empty grid's rows can).
    bool hasTypingColumn() const;
    bool canModify() const;
    // The grid's delete command: the row goes, after the question when
    // ConfirmDelete is set, with whatever its open cell holds (kept when
    // the row's rules refuse the delete).
    void deleteRecord();
    // A key pressed in the open cell editor Editor that is the grid's, not
    // the editor's: Ctrl+Delete deletes the row (not the word after the
    // cursor), and Up or Down in a closed list of choices moves to another
    // row, or adds one below the last, as they do in a typed cell (the
    // list's choice is changed from its opened list, Alt+Down or F4).
    // True when the grid took it.
    bool keyFromCell(const QWidget *Editor, const QKeyEvent &Key);
    // A click on the current cell opens its editor only once no double
    // click can follow; a key typed (or F2) before then opens it at once,
    // the typed key its first character.
    void noteClickEdit(const QModelIndex &index, EditTrigger trigger, bool accepted);
    bool openClickedCell(QKeyEvent &event);

    std::unique_ptr<Model> model_;
    LockedView *lockedView_ = nullptr;
    int lockedCols_ = 0;
    std::vector<DbGridColumn> columns_;
    bool readOnly_ = false;
    int selectedIndex_ = 0;
    bool syncing_ = false;
    bool moving_ = false;
    bool complaining_ = false;
    bool clicking_ = false;
    bool arrowing_ = false;
    bool clickRefused_ = false;
    bool clickEditPending_ = false;
    // Where the focus is: in the grid, elsewhere, or away in a box or a
    // popup it went to from the grid (the grid still counts as entered).
    enum class FocusPlace { Outside, Inside, Away };
    FocusPlace focus_ = FocusPlace::Outside;
};

} // namespace brumeo
