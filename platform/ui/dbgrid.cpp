#include "platform/ui/dbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/entryproblem.h"
#include "platform/db/field.h"
#include "platform/db/receivercallback.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/focusmove.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typeahead.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <utility>

namespace brumeo {

namespace {

// What a lookup column offers to choose: the rows of the field's list, shown
// by their result and stored as their key in the dataset's own key field.
struct LookupChoice {
    Field *key = nullptr;
    Dataset *list = nullptr;
    Field *listKey = nullptr;
    Field *listResult = nullptr;
    explicit operator bool() const { return key && list && listKey && listResult; }

    // The list's row shown as Text, -1 when none is.
    int RowOf(const QString &Text) const
    {
        for (int r = 0; r < list->RecordCount(); ++r)
            if (list->RowDisplayText(r, *listResult) == Text)
                return r;
        return -1;
    }
};

LookupChoice LookupChoiceOf(const Field &F)
{
    if (F.Kind() != FieldKind::Lookup || !F.LookupDataSet || !F.LookupDataSet->Active()
        || F.KeyFields.contains(QLatin1Char(';')))
        return {};
    LookupChoice c;
    c.key = F.DataSet().FindField(F.KeyFields);
    c.list = F.LookupDataSet;
    c.listKey = c.list->FindField(F.LookupKeyFields);
    c.listResult = c.list->FindField(F.LookupResultField);
    if (c.key && c.key->ReadOnly)
        return {};
    return c;
}

bool isEditing(const Dataset *ds)
{
    return ds && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert);
}

// A modifier pressed on its own (Shift for a capital letter, Ctrl before a
// shortcut) reaches the grid when the cell editor leaves it; it moves nowhere.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A key that goes about the grid without typing.
bool IsArrowKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// A key that types a character into a cell: one with a printable text,
// without Ctrl, Alt or Meta (a capital, with Shift, or a character of the
// third level counts as any other).
bool typesText(const QKeyEvent &event)
{
    return !event.text().isEmpty() && event.text().front().isPrint()
           && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The focus went from the control's window elsewhere: to a box, a popup or
// a menu, to another window of the program or to another program. The
// window keeps the control as its focus and gives it back when the grower
// returns, so the control is not left: what is typed there waits, as the
// grower left it, until it is settled where it is or by the command that
// needs it. (A busy window manager can take the focus from the window some
// time before it gives it to a box just shown over it: the focus then goes
// to no widget first.)
bool focusLeftTheWindow(const QWidget &control, const QWidget *now)
{
    return !now || now->window() != control.window();
}

} // namespace

// --- Model: the dataset's rows as a table -------------------------------------

class DbGrid::Model : public QAbstractTableModel, public DataLink {
public:
    explicit Model(DbGrid &grid) : grid_(grid) {}

    std::vector<DbGridColumn> shown;
    std::vector<Field *> fields;
    bool resetPending = false;

    void Rebuild()
    {
        beginResetModel();
        shown.clear();
        fields.clear();
        Dataset *ds = Active() ? DataSet() : nullptr;
        if (!grid_.columns_.empty()) {
            shown = grid_.columns_;
        } else if (ds) {
            for (int i = 0; i < ds->FieldCount(); ++i) {
                if (!ds->Fields(i).Visible)
                    continue;
                DbGridColumn column;
                column.FieldName = ds->Fields(i).FieldName();
                shown.push_back(column);
            }
        }
        for (const DbGridColumn &column : shown)
            fields.push_back(ds ? ds->FindField(column.FieldName) : nullptr);
        endResetModel();
        grid_.applyColumnLayout();
        grid_.syncCurrent();
    }

    Field *FieldAt(int column) const
    {
        return column >= 0 && static_cast<size_t>(column) < fields.size() ? fields[column]
                                                                          : nullptr;
    }

    int rowCount(const QModelIndex &parent) const override
    {
        if (parent.isValid() || !Active())
            return 0;
        return DataSet()->RecordCount();
    }

    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shown.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        Field *field = FieldAt(index.column());
        Dataset *ds = DataSet();
        if (!field || !ds || !ds->Active())
            return {};
        const int row = index.row();
        const bool checkBox = shown[index.column()].CheckBox;
        switch (role) {
        case Qt::DisplayRole:
            return checkBox ? QVariant() : QVariant(ds->RowDisplayText(row, *field));
        case Qt::CheckStateRole:
            if (!checkBox)
                return {};
            return ds->RowValue(row, *field).toBool() ? Qt::Checked : Qt::Unchecked;
        case Qt::EditRole:
            return row == ds->CurrentRow() ? field->Text() : ds->RowValue(row, *field).toString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter
                | (IsNumericType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            const DbGridCellColors colors = cellColors(index);
            const QColor &color =
                role == Qt::BackgroundRole ? colors.background : colors.foreground;
            return color.isValid() ? QVariant(color) : QVariant();
        }
        default:
            return {};
        }
    }

    DbGridCellColors cellColors(const QModelIndex &index) const
    {
        DbGridCellColors colors{shown[index.column()].Color, QColor()};
        if (grid_.OnCellColors) {
            const bool selected =
                grid_.selectionModel() && grid_.selectionModel()->isSelected(index);
            RunReported(
                [&] { grid_.OnCellColors(grid_, index.row(), index.column(), selected, colors); });
        }
        return colors;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section >= 0
            && static_cast<size_t>(section) < shown.size() && !shown[section].Hint.isEmpty())
            return shown[section].Hint;
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal) {
            if (section < 0 || static_cast<size_t>(section) >= shown.size())
                return {};
            if (!shown[section].Title.isEmpty())
                return shown[section].Title;
            Field *field = FieldAt(section);
            return field ? field->Label() : shown[section].FieldName;
        }
        // The row indicator: the current record and its state.
        Dataset *ds = DataSet();
        if (!ds || section != ds->CurrentRow())
            return QString();
        switch (ds->State()) {
        case DatasetState::Insert:
            return QStringLiteral("*");
        case DatasetState::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("\u25B6");
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (CellEditable(index.column()))
            result |= shown[index.column()].CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return result;
    }

    bool CellEditable(int column) const
    {
        Field *field = FieldAt(column);
        if (!field || !grid_.canModify() || shown[column].ReadOnly)
            return false;
        // A lookup is never typed itself; a chosen one sets its key field.
        if (field->Kind() == FieldKind::Lookup)
            return shown[column].ChooseLookup && static_cast<bool>(LookupChoiceOf(*field));
        return !field->ReadOnly && !field->IsCalculated();
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        Field *field = FieldAt(index.column());
        Dataset *ds = DataSet();
        if (!field || !ds || index.row() != ds->CurrentRow())
            return false;
        if (role == Qt::CheckStateRole && shown[index.column()].CheckBox) {
            return RunReported([&] {
                startEdit(ds);
                field->SetAsBoolean(value.toInt() == Qt::Checked);
            });
        }
        if (role != Qt::EditRole)
            return false;
        // A cell left as it shows its value writes nothing: the shown text
        // written back could round what is stored.
        const QString text = value.toString();
        if (text == field->Text())
            return true;
        if (field->Kind() == FieldKind::Lookup) {
            const LookupChoice choice = LookupChoiceOf(*field);
            const int row = choice ? choice.RowOf(text) : -1;
            if (row < 0)
                return false;
            return RunReported([&] {
                startEdit(ds);
                choice.key->SetValue(choice.list->RowValue(row, *choice.listKey));
            });
        }
        // A value the field cannot take is refused with the column's
        // caption, never cut or changed.
        if (grid_.complainAbout(index.column(), text))
            return false;
        return RunReported([&] {
            startEdit(ds);
            field->SetText(text);
        });
    }

    // Puts the dataset into edit state for a change of a cell.
    void startEdit(Dataset *ds)
    {
        if (isEditing(ds))
            return;
        if (!GetDataSource()->AutoEdit)
            throw SilentAbort{};
        ds->Edit();
    }

    void ActiveChanged() override { changed(); }
    void DataSetChanged() override { changed(); }
    void DataSetScrolled() override
    {
        refreshIndicator();
        if (!grid_.moving_)
            grid_.syncCurrent();
    }
    void RecordChanged(Field *) override
    {
        Dataset *ds = DataSet();
        if (!ds || ds->CurrentRow() < 0 || shown.empty())
            return;
        emit dataChanged(index(ds->CurrentRow(), 0),
                         index(ds->CurrentRow(), static_cast<int>(shown.size()) - 1));
    }
    void EditingChanged() override
    {
        refreshIndicator();
        const Dataset *ds = DataSet();
        if (ds && ds->State() != DatasetState::Edit)
            grid_.dropOpenEditor();
    }
    // The cell of the field on the current row takes the focus.
    bool FocusControl(Field &field) override
    {
        const int column = grid_.ColumnOf(field.FieldName());
        if (column < 0 || !grid_.isVisible() || grid_.isColumnHidden(column))
            return false;
        grid_.SetSelectedIndex(column);
        grid_.setFocus(Qt::OtherFocusReason);
        return true;
    }
    // A post takes what the open cell editor holds, and the editor closes
    // as on leaving the cell: when the post's rules refuse the row (a box
    // says why, a navigator's or a command's post), the cell shows what the
    // row now holds and what is typed next is a new value, never typed on
    // after the refused text. A value the field cannot take stops the post,
    // the editor staying open with it.
    void UpdateData() override
    {
        if (!grid_.TakeOpenCell())
            throw SilentAbort{};
    }

private:
    void changed()
    {
        if (grid_.moving_) {
            resetPending = true;
            return;
        }
        Rebuild();
        grid_.enterNewRow();
    }

    void refreshIndicator()
    {
        const int rows = rowCount({});
        if (rows > 0)
            emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    }

    DbGrid &grid_;
};

// --- Cell editors --------------------------------------------------------------

namespace {

// The editor of a cell whose field has an edit mask; typing a fixed
// character of the mask where it stands is taken as typed, as in a masked
// entry field.
class MaskCellEditor : public QLineEdit {
public:
    MaskCellEditor(QWidget *parent, const QString &mask)
        : QLineEdit(parent), mask_(EditMask::Parse(mask))
    {
        setInputMask(mask_.qtMask);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!TypedMaskLiteral(*this, mask_, *event))
            QLineEdit::keyPressEvent(event);
    }

private:
    EditMask mask_;
};

// A cell editor with an ellipsis button beside the text.
class EllipsisEditor : public QWidget {
public:
    QLineEdit *edit = new QLineEdit(this);
    QToolButton *button = new QToolButton(this);

    explicit EllipsisEditor(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        setFocusProxy(edit);
        // Ctrl+Enter presses the button from the keyboard.
        auto *press = new QAction(edit);
        press->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
        press->setShortcutContext(Qt::WidgetShortcut);
        edit->addAction(press);
        QObject::connect(press, &QAction::triggered, button, &QToolButton::click);
    }
};

// Hands the keys typed into a cell editor's widget to Take before the
// widget sees them; a key Take answers true for goes no further.
class CellKeys : public QObject {
public:
    CellKeys(QWidget &TypedInto, std::function<bool(const QKeyEvent &)> Take)
        : QObject(&TypedInto), take_(std::move(Take))
    {
        TypedInto.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && take_(*static_cast<QKeyEvent *>(event));
    }

private:
    std::function<bool(const QKeyEvent &)> take_;
};

} // namespace

class DbGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DbGrid &grid) : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = makeEditor(parent, option, index);
        // The grid's own keys reach it from the widget typed into (the
        // editor, or the line edit inside it), before that takes them.
        const auto take = [this, editor](const QKeyEvent &key) {
            return grid_.keyFromCell(editor, key);
        };
        new CellKeys(*editor, take);
        if (QLineEdit *edit = TextOf(editor); edit && edit != editor)
            new CellKeys(*edit, take);
        // The first change typed puts the row in edit, however the cell was
        // opened (a key, F2, a click or a double click): a text the field
        // then refuses is given up by the row's Cancel (the navigator's
        // button, Esc), which closes the cell.
        if (QLineEdit *edit = TextOf(editor))
            QObject::connect(edit, &QLineEdit::textEdited, editor, [this] {
                Dataset *ds = grid_.DataSet();
                if (ds && ds->Active() && !isEditing(ds))
                    RunReported([&] { grid_.model_->startEdit(ds); });
            });
        return editor;
    }

    QWidget *makeEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
    {
        const DbGridColumn &column = grid_.model_->shown[index.column()];
        Field *field = grid_.model_->FieldAt(index.column());
        if (const LookupChoice choice =
                column.ChooseLookup && field ? LookupChoiceOf(*field) : LookupChoice{}) {
            auto *combo = new QComboBox(parent);
            combo->setMaxVisibleItems(10);
            for (int r = 0; r < choice.list->RecordCount(); ++r)
                combo->addItem(choice.list->RowDisplayText(r, *choice.listResult));
            return combo;
        }
        if (!column.PickList.isEmpty()) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(column.PickList);
            return combo;
        }
        if (column.EditButton) {
            auto *editor = new EllipsisEditor(parent);
            QObject::connect(editor->button, &QToolButton::clicked, editor, [this, editor] {
                if (!grid_.OnEditButtonClick)
                    return;
                RunReported([&] { grid_.OnEditButtonClick(grid_); });
                // The handler may have set the field: show its value.
                if (Field *f = grid_.SelectedField())
                    editor->edit->setText(f->Text());
            });
            return editor;
        }
        if (field && !field->EditMask.isEmpty()) {
            return new MaskCellEditor(parent, field->EditMask);
        }
        // No length limit while typing: a text longer than the column is
        // refused with a message when the cell is left, not cut unseen.
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->isEditable()) {
                // As in a typed cell, the text opened is selected: a key
                // typed on the closed cell begins a new value (a code
                // typed anew after a refused one), never typed on after
                // the one shown.
                combo->setEditText(text);
                combo->lineEdit()->selectAll();
            } else
                combo->setCurrentIndex(combo->findText(text));
        } else if (auto *ellipsis = dynamic_cast<EllipsisEditor *>(editor)) {
            ellipsis->edit->setText(text);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor);
                   edit && !edit->inputMask().isEmpty()) {
            Field *field = grid_.model_->FieldAt(index.column());
            edit->setText(EditMask::Parse(field->EditMask).TextFor(text));
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (const std::optional<QString> text = EditorText(editor, index.column()))
            model->setData(index, *text, Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

    // The line edit a grower types into in an editor, if any.
    static QLineEdit *TextOf(QWidget *editor)
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return combo->lineEdit();
        if (auto *ellipsis = dynamic_cast<EllipsisEditor *>(editor))
            return ellipsis->edit;
        return qobject_cast<QLineEdit *>(editor);
    }

    // The value an editor of the column holds, as the field gets it.
    std::optional<QString> EditorText(QWidget *editor, int column) const
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            return combo->currentText();
        if (auto *ellipsis = dynamic_cast<EllipsisEditor *>(editor))
            return ellipsis->edit->text();
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            return std::nullopt;
        if (edit->inputMask().isEmpty())
            return edit->text();
        Field *field = grid_.model_->FieldAt(column);
        return EditMask::Parse(field->EditMask).ValueOf(edit->displayText());
    }

protected:
    // Tab, Enter and leaving a cell first ask whether the field can take
    // what was typed; if not, the message names the column, the editor
    // shows the stored value again, and the key or the move is refused
    // with the text: the cell keeps the focus.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        // A cell of a window being taken down is left as it is: its text
        // goes nowhere and nothing is said about it.
        if (editor && TakenDown(&grid_))
            return event->type() == QEvent::FocusOut;
        if (!editor || !leavesCell(*event))
            return QStyledItemDelegate::eventFilter(object, event);
        // Another window, a box or a menu took the focus: the cell waits
        // open as it is, its text neither taken into the record nor lost.
        if (event->type() == QEvent::FocusOut && FocusMovesWithWindow(*event))
            return false;
        // The message box takes the focus from the editor: that is no
        // leaving of the cell.
        if (grid_.complaining_)
            return event->type() == QEvent::FocusOut;
        const QModelIndex index = grid_.editorIndex(editor);
        if (index.isValid() && grid_.refuseOpenText(index, confirmsCell(*event))) {
            // A click that took the focus from the cell goes nowhere either.
            if (event->type() == QEvent::FocusOut
                && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                grid_.refuseClick();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Enter confirms the cell and stays on it.
    static bool confirmsCell(const QEvent &event)
    {
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<const QKeyEvent &>(event).key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }

    static bool leavesCell(const QEvent &event)
    {
        if (event.type() == QEvent::FocusOut)
            return true;
        if (event.type() != QEvent::KeyPress)
            return false;
        switch (static_cast<const QKeyEvent &>(event).key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
        }
    }

    DbGrid &grid_;
};

// --- Locked columns --------------------------------------------------------------

// A view laid over the left of the grid's cells that shows only the locked
// columns. It shares the grid's model and selection, so the current cell and
// the chosen rows are one; it never takes the focus itself (keys go to the
// grid), and a cell editor for a locked column opens here, where it is seen.
class DbGrid::LockedView : public QTableView {
public:
    explicit LockedView(DbGrid &grid) : QTableView(&grid), grid_(grid)
    {
        setModel(grid.model_.get());
        setSelectionModel(grid.selectionModel());
        setItemDelegate(new Delegate(grid));
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setEditTriggers(grid.editTriggers());
        setSelectionBehavior(grid.selectionBehavior());
        setSelectionMode(grid.selectionMode());
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Both views scroll up and down together.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, grid.verticalScrollBar(),
                &QScrollBar::setValue);
        connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        // A locked column widened here widens the grid's; hiding a column
        // here (its width drops to 0) leaves the grid's alone.
        connect(horizontalHeader(), &QHeaderView::sectionResized, &grid,
                [&grid](int column, int, int width) {
                    if (column < grid.lockedCols_ && width > 0)
                        grid.setColumnWidth(column, width);
                });
        connect(horizontalHeader(), &QHeaderView::sectionClicked, &grid,
                [&grid](int column) { grid.titleClicked(column); });
    }

    bool OpenEditor(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        const bool accepted = QTableView::edit(index, trigger, event);
        grid_.noteClickEdit(index, trigger, accepted);
        return accepted;
    }

    // Ends a selecting drag whose button's release went elsewhere.
    void EndDrag()
    {
        if (state() != DragSelectingState)
            return;
        stopAutoScroll();
        setState(NoState);
    }

    // Puts an open editor's text into the record and closes the editor, as
    // the grid does with its own editors before it moves to another cell.
    void CloseEditor(const QModelIndex &index)
    {
        if (QWidget *editor = indexWidget(index)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (const std::optional<bool> stop = grid_.refuseEdit(index, trigger, event))
            return *stop;
        return OpenEditor(index, trigger, event);
    }

    // Keys a locked cell's editor leaves go on to the grid (the parent), so
    // that they mean there what they mean in any other cell.
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (grid_.clickRefused())
            return;
        if (grid_.focusPolicy() & Qt::ClickFocus)
            grid_.setFocus(Qt::MouseFocusReason);
        const QScopedValueRollback clicking(grid_.clicking_, true);
        QTableView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTableView::mouseReleaseEvent(event);
        grid_.cellReleased(*event, indexAt(event->position().toPoint()));
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (!grid_.doubleClicked(indexAt(event->position().toPoint())))
            QTableView::mouseDoubleClickEvent(event);
    }

private:
    DbGrid &grid_;
};

// --- DbGrid --------------------------------------------------------------------

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), model_(std::make_unique<Model>(*this))
{
    setModel(model_.get());
    setItemDelegate(new Delegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { titleClicked(column); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (isLocked(column))
            updateLockedView();
    });
    // A focus moved on while a change is being told (a page's own control
    // taking it, a handler giving it back to the grid) is told here before
    // the change that caused it: the focus as it stands decides, so that a
    // grid holding the focus is never taken for left and entered again by
    // the key that opens its cell.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *) { focusChanged(QApplication::focusWidget()); });
}

DbGrid::~DbGrid()
{
    // Destroying a focused grid moves the focus: nothing of it may run then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete lockedView_;
    lockedView_ = nullptr;
    // The view lets go of the model before the model goes.
    setModel(nullptr);
}

void DbGrid::SetDataSource(DataSource *source)
{
    model_->SetDataSource(source);
}

DataSource *DbGrid::GetDataSource() const
{
    return model_->GetDataSource();
}

Dataset *DbGrid::DataSet() const
{
    return model_->DataSet();
}

void DbGrid::SetColumns(std::vector<DbGridColumn> columns)
{
    columns_ = std::move(columns);
    model_->Rebuild();
}

int DbGrid::ColumnCount() const
{
    return static_cast<int>(model_->shown.size());
}

const DbGridColumn &DbGrid::Column(int column) const
{
    return model_->shown.at(static_cast<size_t>(column));
}

bool DbGrid::changeColumn(int column, const std::function<void(DbGridColumn &)> &change)
{
    if (column < 0 || column >= ColumnCount())
        return false;
    // A change to the default columns stays: the columns become defined.
    if (columns_.empty())
        columns_ = model_->shown;
    change(columns_[column]);
    change(model_->shown[column]);
    return true;
}

void DbGrid::SetColumnTitle(int column, const QString &title)
{
    if (changeColumn(column, [&](DbGridColumn &c) { c.Title = title; })) {
        emit model_->headerDataChanged(Qt::Horizontal, column, column);
        applyColumnLayout();
    }
}

void DbGrid::SetColumnVisible(int column, bool visible)
{
    if (changeColumn(column, [&](DbGridColumn &c) { c.Visible = visible; })) {
        setColumnHidden(column, !visible);
        updateLockedView();
    }
}

void DbGrid::SetColumnReadOnly(int column, bool readOnly)
{
    changeColumn(column, [&](DbGridColumn &c) { c.ReadOnly = readOnly; });
}

void DbGrid::SetColumnPickList(int column, const QStringList &items)
{
    changeColumn(column, [&](DbGridColumn &c) { c.PickList = items; });
}

void DbGrid::SetColumnHint(int column, const QString &hint)
{
    changeColumn(column, [&](DbGridColumn &c) { c.Hint = hint; });
}

int DbGrid::ColumnOf(const QString &fieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (model_->shown[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Field *DbGrid::ColumnField(int column) const
{
    return model_->FieldAt(column);
}

QVariant DbGrid::CellValue(int row, const QString &fieldName) const
{
    Dataset *ds = DataSet();
    Field *field = ds && ds->Active() ? ds->FindField(fieldName) : nullptr;
    return field ? ds->RowValue(row, *field) : QVariant();
}

// Each column is at least as wide as its title in the header's font, so that
// no title is cut; a given width is kept where the title fits.
void DbGrid::applyColumnLayout()
{
    // The current column's title is drawn bold: measured bold, it fits either way.
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics titleFont(bold);
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 4;
    for (int i = 0; i < ColumnCount(); ++i) {
        const DbGridColumn &column = model_->shown[i];
        setColumnHidden(i, !column.Visible);
        const QString title = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        const int titleWidth = titleFont.horizontalAdvance(title) + padding;
        const int width = column.Width > 0 ? column.Width : columnWidth(i);
        setColumnWidth(i, std::max(width, titleWidth));
    }
    updateLockedView();
}

void DbGrid::SetLockedCols(int count)
{
    lockedCols_ = std::max(count, 0);
    if (lockedCols_ > 0 && !lockedView_) {
        lockedView_ = new LockedView(*this);
        lockedView_->show();
    }
    // Scrolling by pixels lets a column come out whole from beneath the
    // locked ones.
    setHorizontalScrollMode(lockedCols_ > 0 ? QAbstractItemView::ScrollPerPixel
                                            : QAbstractItemView::ScrollPerItem);
    updateLockedView();
}

bool DbGrid::isLocked(int column) const
{
    return lockedView_ && !lockedView_->isHidden() && column >= 0 && column < lockedCols_;
}

void DbGrid::updateLockedView()
{
    if (!lockedView_)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        const bool shown = i < lockedCols_ && !isColumnHidden(i);
        lockedView_->setColumnHidden(i, !shown);
        if (shown)
            lockedView_->setColumnWidth(i, columnWidth(i));
    }
    placeLockedView();
}

void DbGrid::placeLockedView()
{
    if (!lockedView_)
        return;
    int width = 0;
    for (int i = 0; i < std::min(lockedCols_, ColumnCount()); ++i)
        if (!isColumnHidden(i))
            width += columnWidth(i);
    width = std::min(width, viewport()->width());
    lockedView_->setVisible(width > 0);
    const QRect cells = viewport()->geometry();
    const bool titles = !horizontalHeader()->isHidden();
    const int top = titles ? horizontalHeader()->geometry().top() : cells.top();
    lockedView_->horizontalHeader()->setVisible(titles);
    lockedView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    lockedView_->setGeometry(cells.left(), top, width, cells.bottom() - top + 1);
}

void DbGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeLockedView();
}

void DbGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const bool locked = isLocked(index.column());
    const int left = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!lockedView_ || lockedView_->isHidden() || !index.isValid())
        return;
    if (locked) {
        // A locked cell is always in sight: only the rows scroll.
        horizontalScrollBar()->setValue(left);
        return;
    }
    // A cell beneath the locked columns comes out to their right.
    const int covered = lockedView_->width() - visualRect(index).left();
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

void DbGrid::SetMultiSelect(bool on)
{
    for (QTableView *view :
         {static_cast<QTableView *>(this), static_cast<QTableView *>(lockedView_)}) {
        if (!view)
            continue;
        view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                  : QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(on ? QAbstractItemView::SelectRows
                                      : QAbstractItemView::SelectItems);
    }
}

std::vector<Bookmark> DbGrid::SelectedRows() const
{
    std::vector<Bookmark> result;
    Dataset *ds = DataSet();
    Field *recnum = ds && ds->Active() ? ds->FindField(QStringLiteral("Recnum")) : nullptr;
    if (!recnum || !selectionModel())
        return result;
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        const QVariant value = ds->RowValue(row, *recnum);
        if (!value.isNull())
            result.push_back(value.toLongLong());
    }
    return result;
}

bool DbGrid::canModify() const
{
    Dataset *ds = DataSet();
    return !readOnly_ && ds && ds->Active() && ds->CanModify();
}

void DbGrid::syncCurrent(int column)
{
    Dataset *ds = DataSet();
    if (!ds || !ds->Active() || ds->CurrentRow() < 0 || ColumnCount() == 0)
        return;
    if (column < 0)
        column = selectedIndex_;
    column = std::clamp(column, 0, ColumnCount() - 1);
    const QModelIndex target = model_->index(ds->CurrentRow(), column);
    if (currentIndex() == target)
        return;
    syncing_ = true;
    const auto flags = selectionMode() == QAbstractItemView::ExtendedSelection
                           ? QItemSelectionModel::NoUpdate
                           : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(target, flags);
    syncing_ = false;
    scrollTo(target);
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class commits an open cell editor into the record first; the
    // locked view would see the move only later.
    if (isLocked(previous.column()))
        lockedView_->CloseEditor(previous);
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid() || TakenDown(this))
        return;
    // The cell left hears of it first, while the dataset still stands on
    // its row (holding what was typed there) and SelectedIndex is its
    // column; the cell entered hears of it once the dataset stands on the
    // row entered.
    Dataset *ds = DataSet();
    const bool rowMoves = ds && ds->Active() && current.row() != ds->CurrentRow();
    const bool cellLeft = previous.isValid() && (rowMoves || current.column() != selectedIndex_);
    if (cellLeft && OnColExit)
        RunReported([&] { OnColExit(*this); });
    if (rowMoves) {
        moveToRow(current.row());
        // A refused move also keeps the column.
        syncCurrent(ds->CurrentRow() == current.row() ? current.column() : previous.column());
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : current.column();
    if (cellLeft || column != selectedIndex_) {
        selectedIndex_ = column;
        if (OnColEnter)
            RunReported([&] { OnColEnter(*this); });
    }
}

void DbGrid::moveToRow(int row)
{
    Dataset *ds = DataSet();
    Field *recnum = ds->FindField(QStringLiteral("Recnum"));
    const QVariant mark = recnum ? ds->RowValue(row, *recnum) : QVariant();
    const int countBefore = ds->RecordCount();
    const int insertRow = ds->State() == DatasetState::Insert ? ds->CurrentRow() : -1;

    moving_ = true;
    RunReported([&] {
        // Leaving the row posts it; a refusal stops here.
        ds->CheckBrowseMode();
        if (!mark.isNull() && ds->GotoBookmark(mark.toLongLong()))
            return;
        int target = row;
        if (insertRow >= 0 && ds->RecordCount() == countBefore - 1 && target > insertRow)
            --target;
        ds->SetRecNo(target + 1);
    });
    moving_ = false;
    if (model_->resetPending) {
        model_->resetPending = false;
        model_->Rebuild();
    }
}

void DbGrid::columnChanged(int column)
{
    if (TakenDown(this))
        return;
    if (OnColExit)
        RunReported([&] { OnColExit(*this); });
    selectedIndex_ = column;
    if (OnColEnter)
        RunReported([&] { OnColEnter(*this); });
}

void DbGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= ColumnCount() || column == selectedIndex_)
        return;
    Dataset *ds = DataSet();
    if (!ds || !ds->Active() || ds->CurrentRow() < 0) {
        columnChanged(column);
        return;
    }
    setCurrentIndex(model_->index(ds->CurrentRow(), column));
}

QTableView &DbGrid::viewOf(int column)
{
    // The editor of a locked cell lives in the locked view.
    return isLocked(column) ? static_cast<QTableView &>(*lockedView_)
                            : static_cast<QTableView &>(*this);
}

QModelIndex DbGrid::editorIndex(const QWidget *editor)
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || !editor || viewOf(cell.column()).indexWidget(cell) != editor)
        return {};
    return cell;
}

std::optional<QString> DbGrid::openEditorText(const QModelIndex &index)
{
    if (!index.isValid())
        return std::nullopt;
    QTableView &view = viewOf(index.column());
    QWidget *editor = view.indexWidget(index);
    if (!editor)
        return std::nullopt;
    return static_cast<Delegate *>(view.itemDelegate())->EditorText(editor, index.column());
}

QString DbGrid::entryProblem(int column, const QString &text) const
{
    Field *field = ColumnField(column);
    if (!field || field->Kind() == FieldKind::Lookup) // chosen from its list
        return {};
    const QString problem = EntryProblem(
        *field, text, model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    const DbGridColumn &shown = model_->shown[static_cast<size_t>(column)];
    return problem.isEmpty() && shown.Check ? shown.Check(text) : problem;
}

bool DbGrid::complainAbout(int column, const QString &text, bool keysStay)
{
    const QString problem = entryProblem(column, text);
    if (problem.isEmpty())
        return false;
    // The key or click that would have taken the text is refused with it:
    // what was typed after it, meant for the cell moved to, goes nowhere.
    // After Enter, which confirms the cell and stays on it, what was typed
    // on was meant for this cell (a correction): it comes to the cell once
    // the box is answered.
    if (!keysStay)
        TypedAhead::Refused();
    if (!complaining_) {
        complaining_ = true;
        const bool sentence = problem.endsWith(u'.') || problem.endsWith(u'!');
        MessageDlg(sentence ? problem : problem + QLatin1Char('.'), MsgDlgType::Error,
                   {ModalResult::Ok});
        complaining_ = false;
    }
    return true;
}

bool DbGrid::refuseOpenText(const QModelIndex &index, bool keysStay)
{
    const std::optional<QString> text = openEditorText(index);
    if (!text || entryProblem(index.column(), *text).isEmpty())
        return false;
    // The refused text goes before the message shows: whatever happens
    // while it shows, it is taken nowhere. The cell shows its stored value
    // as it is stored, its editor closed, so that nothing of the refused
    // text or of a shown value is written back, and what is typed next is
    // a new value (never typed into the shown one where a click put the
    // cursor).
    dropOpenEditor();
    complainAbout(index.column(), *text, keysStay);
    // The cell keeps the focus (the window gives it back once the box is
    // answered), for the value to be typed anew.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    return true;
}

void DbGrid::refuseClick()
{
    clickRefused_ = true;
    // The click is on its way to the grid now, or went elsewhere.
    QTimer::singleShot(0, this, [this] { clickRefused_ = false; });
}

bool DbGrid::clickRefused()
{
    return std::exchange(clickRefused_, false) || refuseOpenText(currentIndex());
}

void DbGrid::keyboardSearch(const QString &)
{
}

void DbGrid::typedOnReadOnlyCell(const QKeyEvent &event)
{
    const QModelIndex cell = currentIndex();
    if (!typesText(event) || !cell.isValid() || model_->CellEditable(cell.column()) || !canModify())
        return;
    // The key is refused before the box shows: the keys typed on after it
    // were meant for this cell or one the grower has not seen yet. They go
    // nowhere, and the box says so.
    TypedAhead::Refused();
    QString hint = model_->shown[static_cast<size_t>(cell.column())].Hint;
    if (hint.isEmpty())
        hint =
            TextInLanguage("%1 kan inte ändras här.", "%1 cannot be changed here.")
                .arg(model_->headerData(cell.column(), Qt::Horizontal, Qt::DisplayRole).toString());
    MessageDlg(hint, MsgDlgType::Information, {ModalResult::Ok});
}

bool DbGrid::commitOpenEditor(const QModelIndex &index)
{
    const std::optional<QString> text = openEditorText(index);
    if (!text)
        return true;
    QTableView &view = viewOf(index.column());
    QWidget *editor = view.indexWidget(index);
    if (refuseOpenText(index))
        return false;
    emit view.itemDelegate()->commitData(editor);
    return true;
}

bool DbGrid::HasOpenCell()
{
    return openEditorText(currentIndex()).has_value();
}

bool DbGrid::TakeOpenCell()
{
    const QModelIndex cell = currentIndex();
    if (!commitOpenEditor(cell))
        return false;
    // The record has the text: the editor goes, as on leaving the cell.
    dropOpenEditor();
    return true;
}

void DbGrid::DropOpenCell()
{
    dropOpenEditor();
}

void DbGrid::dropOpenEditor()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    QTableView &view = viewOf(cell.column());
    QWidget *editor = view.indexWidget(cell);
    if (!editor)
        return;
    const bool hadFocus = editor->isAncestorOf(QApplication::focusWidget())
                          || editor == QApplication::focusWidget();
    emit view.itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

bool DbGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (const std::optional<bool> stop = refuseEdit(index, trigger, event))
        return *stop;
    if (isLocked(index.column()))
        return lockedView_->OpenEditor(index, trigger, event);
    const bool accepted = QTableView::edit(index, trigger, event);
    noteClickEdit(index, trigger, accepted);
    return accepted;
}

void DbGrid::noteClickEdit(const QModelIndex &index, EditTrigger trigger, bool accepted)
{
    switch (trigger) {
    case SelectedClicked:
        // An accepted click on the current cell waits for a double click;
        // a refused one leaves any wait as it is.
        if (accepted)
            clickEditPending_ = index.isValid() && (model_->flags(index) & Qt::ItemIsEditable)
                                && !viewOf(index.column()).indexWidget(index);
        return;
    case NoEditTriggers:
    case AnyKeyPressed:
    case EditKeyPressed:
        // The view keeps waiting through these.
        return;
    default:
        // A move, a double click or the end of the wait settles it.
        clickEditPending_ = false;
        return;
    }
}

bool DbGrid::openClickedCell(QKeyEvent &event)
{
    const QModelIndex cell = currentIndex();
    const bool f2 = event.key() == Qt::Key_F2
                    && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!clickEditPending_ || !cell.isValid() || !(f2 || typesText(event)))
        return false;
    clickEditPending_ = false;
    // Typing starts the record's edit, as any typing into a cell does.
    if (!f2 && refuseEdit(cell, AnyKeyPressed, &event))
        return true;
    // Asked for as by a double click, the view drops the click's wait and
    // opens the editor now; the typed key is then the editor's first.
    QTableView &view = viewOf(cell.column());
    const bool opened = isLocked(cell.column())
                            ? lockedView_->OpenEditor(cell, DoubleClicked, nullptr)
                            : QTableView::edit(cell, DoubleClicked, nullptr);
    QWidget *editor = opened ? view.indexWidget(cell) : nullptr;
    if (editor && !f2) {
        QWidget *target = editor->focusProxy() ? editor->focusProxy() : editor;
        QApplication::sendEvent(target, &event);
    }
    return true;
}

std::optional<bool> DbGrid::refuseEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the check box of another row goes to that row first (the
    // box itself takes the click); a refused move leaves the mark alone.
    if (event && event->type() == QEvent::MouseButtonPress && index.isValid()
        && model_->shown[index.column()].CheckBox) {
        Dataset *ds = DataSet();
        if (ds && ds->Active() && index.row() != ds->CurrentRow()) {
            setCurrentIndex(index);
            if (index.row() != ds->CurrentRow())
                return true;
        }
    }
    // Typing into a cell starts editing the record; a refusal keeps the
    // cell closed.
    if (trigger == QAbstractItemView::AnyKeyPressed && index.isValid()
        && model_->CellEditable(index.column())) {
        if (!RunReported([&] { model_->startEdit(DataSet()); }))
            return false;
    }
    return std::nullopt;
}

void DbGrid::deleteRecord()
{
    Dataset *ds = DataSet();
    if (!canModify() || ds->IsEmpty())
        return;
    const bool hadFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    if (ConfirmDelete && !DbNavigator::ConfirmDeletion())
        return;
    // What an open cell holds goes with its row; a delete the rules refuse
    // leaves the cell as it was typed. The grid keeps the focus the row's
    // cell had: the rows left are typed on.
    if (!RunReported([&] { ds->Delete(); }))
        return;
    dropOpenEditor();
    if (hadFocus && isVisible())
        setFocus(Qt::OtherFocusReason);
}

bool DbGrid::keyFromCell(const QWidget *Editor, const QKeyEvent &Key)
{
    if (Key.key() == Qt::Key_Delete && Key.modifiers() == Qt::ControlModifier) {
        deleteRecord();
        return true;
    }
    const auto *list = qobject_cast<const QComboBox *>(Editor);
    if (!list || list->view()->isVisible() || (Key.key() != Qt::Key_Up && Key.key() != Qt::Key_Down)
        || (Key.modifiers() & ~Qt::KeypadModifier))
        return false;
    QKeyEvent key(Key.type(), Key.key(), Key.modifiers(), Key.text(), Key.isAutoRepeat());
    keyPressEvent(&key);
    return true;
}

void DbGrid::takeOpenCell()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    if (isLocked(cell.column()))
        lockedView_->CloseEditor(cell);
    else if (QWidget *editor = indexWidget(cell)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown) {
        bool handled = false;
        RunReported([&] { handled = OnKeyDown(*this, *event); });
        if (handled)
            return;
    }
    // A key the open cell editor left to the grid moves away from the cell:
    // a value the field cannot take is refused, and the key with it.
    if (!isModifierKey(event->key())
        && refuseOpenText(currentIndex(),
                          event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return;
    Dataset *ds = DataSet();
    if (!ds || !ds->Active()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    // Enter confirms a cell and does nothing more (it neither moves nor
    // reaches the window's buttons). A key that came through the cell's
    // editor has its text taken by the editor's own handling; one sent to
    // the grid itself while an editor is open (handed on after a box,
    // before the editor had the focus) takes the editor's text as Enter in
    // it would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A grid that only shows rows (a list in a dialog, a picker) has no
        // cell to confirm: Enter goes to its window, whose OK it presses,
        // as Escape does.
        if (plain && !canModify() && !isEditing(ds)) {
            event->ignore();
            return;
        }
        if (QApplication::focusWidget() == this)
            takeOpenCell();
        event->accept();
        return;
    }
    // Tab goes right and on to the next row; from the last cell it leaves
    // the grid (the key is left to the window), never back to the top.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && tabKeyNavigation()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool forward =
            event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
        if (!next.isValid()) {
            if (!forward || !tabAppends())
                event->ignore();
            return;
        }
        setCurrentIndex(next);
        selectCurrent();
        return;
    }
    // Escape in a grid rows are typed into cancels the row being edited,
    // and nothing more: it never reaches the window (which would close).
    // A grid that only shows rows (a picker) leaves it to its window.
    if (event->key() == Qt::Key_Escape && plain && (canModify() || isEditing(ds))) {
        if (isEditing(ds))
            RunReported([&] { ds->Cancel(); });
        return;
    }
    const auto keepingFocus = [this](const std::function<void()> &newRow) {
        newRowKeepingFocus(newRow);
    };
    if (event->key() == Qt::Key_Insert && plain && canModify()) {
        keepingFocus([&] { ds->Insert(); });
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        deleteRecord();
        return;
    }
    if (event->key() == Qt::Key_Down && plain && canModify()
        && ds->CurrentRow() == ds->RecordCount() - 1) {
        // What the open cell holds is typed into the row: a new row given
        // it is no empty one, and goes on to the next.
        if (!commitOpenEditor(currentIndex()))
            return;
        if (!(ds->State() == DatasetState::Insert && !ds->Modified())) {
            keepingFocus([&] { ds->Append(); });
            return;
        }
    }
    // Typing into a grid without rows begins its first row, the key the
    // first of its first cell that takes typing; a refused row takes it
    // nowhere.
    if (ds->IsEmpty() && typesText(*event) && hasTypingColumn()) {
        keepingFocus([&] { ds->Append(); });
        if (!currentIndex().isValid())
            return;
    }
    if (openClickedCell(*event))
        return;
    typedOnReadOnlyCell(*event);
    const QScopedValueRollback arrowing(arrowing_, IsArrowKey(event->key()));
    QTableView::keyPressEvent(event);
    selectCurrent();
}

void DbGrid::newRowKeepingFocus(const std::function<void()> &NewRow)
{
    // A new row closes an open cell editor, whose focus would otherwise pass
    // to the next control: the grid keeps it, so typing reaches the new row.
    const bool hadFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    takeOpenCell();
    RunReported(NewRow);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

bool DbGrid::tabAppends()
{
    Dataset *ds = DataSet();
    if (!TabAppends || !canModify() || !ds || !ds->Active()
        || ds->CurrentRow() != ds->RecordCount() - 1
        || (ds->State() == DatasetState::Insert && !ds->NewRowTyped()))
        return false;
    newRowKeepingFocus([ds] { ds->Append(); });
    return true;
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((action != MoveNext && action != MovePrevious) || !current.isValid())
        return QTableView::moveCursor(action, modifiers);
    // The next shown column of the row, else the first of the next row;
    // past the last row there is none.
    const int step = action == MoveNext ? 1 : -1;
    const int rows = model_->rowCount({});
    int row = current.row();
    int column = current.column();
    while (ColumnCount() > 0) {
        column += step;
        if (column < 0 || column >= ColumnCount()) {
            row += step;
            if (row < 0 || row >= rows)
                break;
            column = step > 0 ? 0 : ColumnCount() - 1;
        }
        if (!isColumnHidden(column))
            return model_->index(row, column);
    }
    return {};
}

void DbGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A cell closed while a box stands over the window (a refused text, a
    // post that tells something) had the window's focus: the focus stays in
    // the grid, or the window would give it to its first control once it is
    // active again, and the keys typed on would go there.
    const QWidget *held = editor ? editor->window()->focusWidget() : nullptr;
    if (held && (held == editor || editor->isAncestorOf(held)) && !isActiveWindow()) {
        auto *view = editor->parentWidget()
                         ? qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget())
                         : nullptr;
        (view ? static_cast<QWidget *>(view) : this)->setFocus(Qt::OtherFocusReason);
    }
    // Escape in a cell opened and not typed into (Tab opens the next cell of
    // the row) has no typing of its own to undo: it is the grid's Escape,
    // which gives up the row, as it would be with the cell closed. Escape
    // in a cell typed into undoes that cell only.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->isEditable())
            line = combo->lineEdit();
        const bool untouched = line && !line->isModified();
        QTableView::closeEditor(editor, hint);
        if (untouched && isEditing(DataSet())) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            keyPressEvent(&escape);
        }
        return;
    }
    // Tab out of the last cell closes the cell and leaves the grid.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem
                     || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    if (tab && !moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier).isValid()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (!forward || !tabAppends())
            QAbstractScrollArea::focusNextPrevChild(forward);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

bool DbGrid::event(QEvent *event)
{
    // A box opened while the mouse button is down takes the button's
    // release: a drag selecting rows would go on as if the button were held
    // (its scrolling at the edge moving the current row on and on after the
    // box is answered). The drag ends where the box opened.
    if (event->type() == QEvent::WindowBlocked) {
        if (state() == DragSelectingState) {
            stopAutoScroll();
            setState(NoState);
        }
        if (lockedView_)
            lockedView_->EndDrag();
    }
    return QTableView::event(event);
}

void DbGrid::mousePressEvent(QMouseEvent *event)
{
    // A click away from an editor holding a value the field cannot take
    // refuses the value, and the click goes nowhere.
    if (clickRefused())
        return;
    {
        const QScopedValueRollback clicking(clicking_, true);
        QTableView::mousePressEvent(event);
    }
    // A right click's release goes to the popup menu it opens, so the cell
    // a column-enter handler moved on to is selected here already.
    selectCurrent();
}

void DbGrid::selectCurrent()
{
    // A column-enter handler may move the cursor on while the view is still
    // handling the key or click that moved it, and the view then selects
    // the cell it had moved to. The cell shown as selected is the current.
    const QModelIndex cell = currentIndex();
    if (cell.isValid() && selectionMode() == QAbstractItemView::SingleSelection
        && !selectionModel()->isSelected(cell))
        selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
}

void DbGrid::titleClicked(int column)
{
    if (OnTitleClick)
        RunReported([&] { OnTitleClick(*this, column); });
}

bool DbGrid::doubleClicked(const QModelIndex &index)
{
    if (!OnDblClick || !index.isValid())
        return false;
    RunReported([&] { OnDblClick(*this); });
    return true;
}

void DbGrid::cellReleased(const QMouseEvent &event, const QModelIndex &index)
{
    if (OnCellClick && event.button() == Qt::LeftButton && index.isValid())
        RunReported([&] { OnCellClick(*this, index.column()); });
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!doubleClicked(indexAt(event->position().toPoint())))
        QTableView::mouseDoubleClickEvent(event);
}

void DbGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    selectCurrent();
    cellReleased(*event, indexAt(event->position().toPoint()));
}

void DbGrid::enterTypingCell(bool rowStart)
{
    // Entered on a cell that takes no typing (a shown number, a code), the
    // grid goes on to the first cell of the row that does, as Tab would:
    // what the user types next lands where the cursor is seen. A new row
    // starts at its first cell that takes typing.
    const QModelIndex cell = currentIndex();
    if (!cell.isValid() || (!rowStart && model_->CellEditable(cell.column())))
        return;
    for (int column = rowStart ? 0 : cell.column() + 1; column < ColumnCount(); ++column) {
        if (!isColumnHidden(column) && model_->CellEditable(column)) {
            if (column != cell.column()) {
                setCurrentIndex(model_->index(cell.row(), column));
                selectCurrent();
            }
            return;
        }
    }
}

bool DbGrid::hasTypingColumn() const
{
    for (int column = 0; column < ColumnCount(); ++column)
        if (!isColumnHidden(column) && model_->CellEditable(column))
            return true;
    return false;
}

void DbGrid::enterNewRow()
{
    // A row just begun in the grid that holds the focus (Down past the last
    // row, the Insert key, the navigator's insert; a question asked on the
    // way may hold the focus for now) is typed into from its first cell
    // that takes typing, whatever column the row before was left in: what
    // the grower types for the new row lands where a row starts.
    Dataset *ds = DataSet();
    if (focus_ != FocusPlace::Outside && ds && ds->Active() && ds->State() == DatasetState::Insert
        && !ds->Modified())
        enterTypingCell(true);
}

void DbGrid::focusChanged(QWidget *now)
{
    if (TakenDown(this))
        return;
    if (now && (now == this || isAncestorOf(now))) {
        const bool entering = focus_ == FocusPlace::Outside;
        focus_ = FocusPlace::Inside;
        if (!entering)
            return;
        if (OnEnter)
            RunReported([&] { OnEnter(*this); });
        enterTypingCell(false);
        return;
    }
    if (focus_ == FocusPlace::Outside)
        return;
    // Seen as leaving and entering the grid, a box its own handlers show
    // (inserting a row may ask first, the enter handler's error) would have
    // the enter handler ask its question, or fail and show its error, again
    // for ever; another window visited would have the leave handler post
    // what the grower left half done.
    if (focusLeftTheWindow(*this, now)) {
        focus_ = FocusPlace::Away;
        return;
    }
    focus_ = FocusPlace::Outside;
    Dataset *ds = DataSet();
    if (CancelOnExit && ds && ds->Active() && ds->State() == DatasetState::Insert
        && !ds->Modified())
        RunReported([&] { ds->Cancel(); });
    const TypedAhead::Step step;
    if (OnExit && !RunReported([&] { OnExit(*this); }) && step.BoxShown() && isVisible()) {
        // The exit handler refused to let the grid go (its row cannot be
        // stored, a box said why): the grid keeps the focus, on the row.
        focus_ = FocusPlace::Inside;
        setFocus(Qt::OtherFocusReason);
    }
}

} // namespace brumeo
