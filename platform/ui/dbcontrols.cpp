#include "platform/ui/dbcontrols.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/entryproblem.h"
#include "platform/db/field.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/validateonexit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace brumeo {

namespace {

// Whether the key would change the text of an edit.
bool changesText(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

// Puts the dataset into edit state for a change; false (the change is to
// be dropped) when that is refused or not possible.
bool beginChange(FieldDataLink &link)
{
    bool editing = false;
    RunReported([&] { editing = link.Edit(); });
    return editing;
}

// The name a message gives the field of a control: the text of the label
// that stands for the control, else the field's own label.
QString captionOf(const QWidget &control, const Field &field)
{
    const QString caption = ControlCaption(control);
    return caption.isEmpty() ? field.Label() : caption;
}

// Writes a text entered in Control into its field; one the field cannot
// take (platform/db/entryproblem.h) is refused with DbError naming the
// field by the control's caption, the field unchanged.
void WriteEntry(const QWidget &Control, Field &Field, const QString &Text)
{
    if (const QString problem = EntryProblem(Field, Text, captionOf(Control, Field));
        !problem.isEmpty())
        throw DbError(problem);
    Field.SetText(Text);
}

} // namespace

// --- DbEdit ------------------------------------------------------------------

DbEdit::DbEdit(QWidget *parent) : MaskEdit(parent)
{
    link_.OnDataChange = [this] { load(); };
    link_.OnEditingChange = [this] { setReadOnly(!link_.CanModify()); };
    link_.OnUpdateData = [this] {
        if (Field *field = link_.GetField())
            WriteEntry(*this, *field, Value());
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!loading_)
            link_.Modified = true;
    });
    link_.OnFocusControl = [this] {
        if (!isVisible() || !isEnabled())
            return false;
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return true;
    };
    ControlEvents::Install(this);
    load();
}

void DbEdit::load()
{
    loading_ = true;
    Field *field = link_.GetField();
    if (!field) {
        SetEditMask(QString());
        SetValue(QString());
    } else {
        if (field->EditMask != Mask().source)
            SetEditMask(field->EditMask);
        // No length limit of the edit's own: it would cut a paste at the
        // column's width without a word. A text wider than the column is
        // refused when the edit is left, naming the width.
        if (field->EditMask.isEmpty())
            setMaxLength(32767);
        // A field that cannot be edited shows its display text with the
        // focus too: there is nothing to type over.
        SetValue((hasFocus() && link_.CanModify()) || link_.Editing() ? field->Text()
                                                                       : field->DisplayText());
    }
    setReadOnly(!link_.CanModify());
    link_.Modified = false;
    loading_ = false;
}

bool DbEdit::UpdateRecord()
{
    if (!link_.Modified)
        return true;
    return RunReported([this] { link_.UpdateData(); });
}

QString DbEdit::EntryText() const
{
    const Field *field = link_.GetField();
    return link_.Modified || !field ? Value() : field->Text();
}

bool DbEdit::ExitCheck()
{
    return MaskEdit::ExitCheck() && UpdateRecord();
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && link_.Modified) {
        load();
        selectAll();
        return;
    }
    if (changesText(event) && !isReadOnly() && !beginChange(link_)) {
        event->accept();
        return;
    }
    MaskEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    // The editing text may differ from the shown one (display formats).
    // Loading it again keeps a whole selection: a text selected to be typed
    // over (a proposed code) stays selected when the focus comes later.
    const bool wholeSelected = hasSelectedText() && selectedText() == text();
    if (!link_.Modified)
        load();
    MaskEdit::focusInEvent(event);
    if (wholeSelected)
        selectAll();
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    MaskEdit::focusOutEvent(event);
    if (!link_.Modified && !hasFocus())
        load();
}

// --- DbMemo ------------------------------------------------------------------

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    link_.OnDataChange = [this] { load(); };
    link_.OnEditingChange = [this] { setReadOnly(cut_ || !link_.CanModify()); };
    link_.OnUpdateData = [this] {
        if (Field *field = link_.GetField())
            WriteEntry(*this, *field, toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            link_.Modified = true;
    });
    ExitValidator::Attach(this, [this] { return UpdateRecord(); });
    ControlEvents::Install(this);
    load();
}

void DbMemo::load()
{
    loading_ = true;
    Field *field = link_.GetField();
    QString text = field ? field->AsString() : QString();
    // A text far longer than any note a grower writes (from a plan made
    // elsewhere) would take the memory of its layout: its start is shown
    // with a note, and it cannot be edited here (storing the start would
    // cut the rest off). A dataset reads only the start of such a text and
    // tells the size of the whole.
    const std::int64_t whole = field ? field->WholeTextBytes() : -1;
    const qsizetype length = text.size();
    cut_ = whole >= 0 || length > kLongestShownMemo;
    if (cut_) {
        qsizetype shown = std::min(length, kLongestShownMemo);
        if (shown > 0 && text.at(shown - 1).isHighSurrogate())
            --shown;
        text.truncate(shown);
        text += QStringLiteral("\n\n")
                + (whole >= 0
                       ? TextInLanguage("[Texten är %1 byte lång; bara början visas och den kan "
                                        "inte ändras här.]",
                                        "[The text is %1 bytes long; only its start is shown and "
                                        "it cannot be changed here.]")
                             .arg(whole)
                       : TextInLanguage("[Texten är %1 tecken lång; bara början visas och den "
                                        "kan inte ändras här.]",
                                        "[The text is %1 characters long; only its start is "
                                        "shown and it cannot be changed here.]")
                             .arg(length));
    }
    setPlainText(text);
    setReadOnly(cut_ || !link_.CanModify());
    link_.Modified = false;
    loading_ = false;
}

bool DbMemo::UpdateRecord()
{
    if (!link_.Modified)
        return true;
    return RunReported([this] { link_.UpdateData(); });
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && link_.Modified) {
        load();
        return;
    }
    const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if ((changesText(event) || newLine) && !isReadOnly() && !beginChange(link_)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::insertFromMimeData(const QMimeData *source)
{
    if (!isReadOnly() && beginChange(link_))
        QPlainTextEdit::insertFromMimeData(source);
}

// --- DbCheckBox ----------------------------------------------------------------

DbCheckBox::DbCheckBox(QWidget *parent) : QCheckBox(parent)
{
    link_.OnDataChange = [this] { load(); };
    link_.OnEditingChange = [this] { load(); };
    ControlEvents::Install(this);
    load();
}

void DbCheckBox::load()
{
    Field *field = link_.GetField();
    setChecked(field && !field->IsNull() && field->AsBoolean());
    setEnabled(field != nullptr);
}

void DbCheckBox::nextCheckState()
{
    const bool checked = !isChecked();
    RunReported([&] {
        if (link_.Edit())
            link_.GetField()->SetAsBoolean(checked);
    });
    load();
}

// --- DbComboBox --------------------------------------------------------------

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    link_.OnDataChange = [this] { load(); };
    link_.OnUpdateData = [this] {
        if (Field *field = link_.GetField())
            WriteEntry(*this, *field, currentText());
    };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
    ExitValidator::Attach(this, [this] { return UpdateRecord(); });
    ControlEvents::Install(this);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!loading_ && isEditable() && lineEdit()->isModified()) {
            if (beginChange(link_))
                link_.Modified = true;
            else
                load();
        }
    });
    load();
}

void DbComboBox::SetItems(const QStringList &items)
{
    // A text typed and not yet taken into the field stays as typed, where
    // the grower left it: the list is only offered anew.
    const bool typed = isEditable() && link_.Modified;
    const QString text = typed ? currentText() : QString();
    const int cursor = typed ? lineEdit()->cursorPosition() : 0;
    loading_ = true;
    clear();
    addItems(items);
    loading_ = false;
    load();
    if (!typed)
        return;
    loading_ = true;
    setEditText(text);
    lineEdit()->setCursorPosition(cursor);
    lineEdit()->setModified(true);
    link_.Modified = true;
    loading_ = false;
}

void DbComboBox::load()
{
    loading_ = true;
    Field *field = link_.GetField();
    const QString text = field ? field->Text() : QString();
    const int index = findText(text);
    setCurrentIndex(index);
    if (isEditable()) {
        setEditText(text);
        lineEdit()->setModified(false);
    }
    setEnabled(field != nullptr);
    link_.Modified = false;
    loading_ = false;
}

void DbComboBox::choose(int index)
{
    if (loading_)
        return;
    const QString text = itemText(index);
    RunReported([&] {
        if (link_.Edit())
            link_.GetField()->SetText(text);
    });
    load();
}

bool DbComboBox::UpdateRecord()
{
    if (!link_.Modified)
        return true;
    return RunReported([this] { link_.UpdateData(); });
}

// --- DbLookupComboBox ----------------------------------------------------------

class DbLookupComboBox::ListLink : public DataLink {
public:
    explicit ListLink(DbLookupComboBox &owner) : owner_(owner) {}
    void ActiveChanged() override { owner_.fillList(); }
    void DataSetChanged() override { owner_.fillList(); }

private:
    DbLookupComboBox &owner_;
};

DbLookupComboBox::DbLookupComboBox(QWidget *parent)
    : QComboBox(parent), listLink_(std::make_unique<ListLink>(*this))
{
    link_.OnDataChange = [this] { load(); };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
    ControlEvents::Install(this);
}

DbLookupComboBox::~DbLookupComboBox() = default;

void DbLookupComboBox::SetListSource(DataSource *source, const QString &keyField,
                                     const QString &listField)
{
    keyField_ = keyField;
    listField_ = listField;
    listLink_->SetDataSource(source);
    fillList();
}

void DbLookupComboBox::fillList()
{
    loading_ = true;
    clear();
    keys_.clear();
    Dataset *list = listLink_->DataSet();
    Field *key = list && list->Active() ? list->FindField(keyField_) : nullptr;
    Field *shown = list && list->Active() ? list->FindField(listField_) : nullptr;
    if (key && shown) {
        const int count = list->RecordCount();
        keys_.reserve(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row) {
            keys_.push_back(list->RowValue(row, *key));
            addItem(list->RowDisplayText(row, *shown));
        }
    }
    loading_ = false;
    load();
}

void DbLookupComboBox::load()
{
    loading_ = true;
    Field *field = link_.GetField();
    int index = -1;
    if (field && !field->IsNull()) {
        const QVariant value = field->Value();
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == value || keys_[i].toString().trimmed() == value.toString().trimmed()) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    setCurrentIndex(index);
    setEnabled(field != nullptr);
    loading_ = false;
}

QVariant DbLookupComboBox::KeyValue() const
{
    const int index = currentIndex();
    return index >= 0 && static_cast<size_t>(index) < keys_.size() ? keys_[index] : QVariant();
}

void DbLookupComboBox::choose(int index)
{
    if (loading_ || index < 0 || static_cast<size_t>(index) >= keys_.size())
        return;
    const QVariant key = keys_[index];
    RunReported([&] {
        if (link_.Edit())
            link_.GetField()->SetValue(key);
    });
    load();
}

} // namespace brumeo
