#include "platform/ui/typedfields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace brumeo {

namespace {

// The text an editable combo box held when the window last took it.
constexpr char kTakenText[] = "brumeoTakenText";

// What a control shows: its text, or for a plain combo box its chosen
// item, for a check box whether it is ticked.
QVariant EntryOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->isEditable() ? QVariant(combo->currentText())
                                   : QVariant(combo->currentIndex());
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->isChecked();
    return {};
}

void PutBack(QWidget *control, const QVariant &entry)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(entry.toString());
        edit->setModified(true);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(entry.toString());
            combo->lineEdit()->setModified(true);
        } else {
            combo->setCurrentIndex(entry.toInt());
        }
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setChecked(entry.toBool());
    }
}

} // namespace

void TypedFields::Watch(std::initializer_list<QWidget *> Controls)
{
    for (QWidget *control : Controls) {
        if (!control || watched_.contains(control))
            continue;
        watched_.insert(control);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            connect(edit, &QLineEdit::textEdited, this, [this, control] { MarkTyped(control); });
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // An editable combo box leaving with the text of one of its
            // items chooses that item as it loses the focus: after the
            // window took the text, that is no new entry.
            connect(combo, &QComboBox::activated, this, [this, control, combo] {
                if (!combo->isEditable()
                    || combo->currentText() != combo->property(kTakenText).toString())
                    MarkTyped(control);
            });
            if (QLineEdit *line = combo->lineEdit())
                connect(line, &QLineEdit::textEdited, this, [this, control] { MarkTyped(control); });
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            connect(button, &QAbstractButton::clicked, this,
                    [this, control] { MarkTyped(control); });
        }
        connect(control, &QObject::destroyed, this, [this, control] {
            watched_.remove(control);
            typed_.remove(control);
        });
    }
}

bool TypedFields::Typed(QWidget *Control) const
{
    if (typed_.contains(Control))
        return true;
    // A line edit's own mark catches what reaches it without an edit
    // signal (a key a mask edit puts in place itself).
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        return watched_.contains(Control) && edit->isModified();
    if (auto *combo = qobject_cast<QComboBox *>(Control))
        return watched_.contains(Control) && combo->lineEdit() && combo->lineEdit()->isModified();
    return false;
}

void TypedFields::Taken(QWidget *Control)
{
    typed_.remove(Control);
    if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        edit->setModified(false);
    } else if (auto *combo = qobject_cast<QComboBox *>(Control); combo && combo->lineEdit()) {
        combo->lineEdit()->setModified(false);
        combo->setProperty(kTakenText, combo->currentText());
    }
}

void TypedFields::AllTaken()
{
    for (QWidget *control : std::as_const(watched_))
        Taken(control);
}

void TypedFields::Refill(const std::function<void()> &Fill)
{
    QHash<QWidget *, QVariant> typed;
    for (QWidget *control : std::as_const(watched_))
        if (Typed(control))
            typed.insert(control, EntryOf(control));
    Fill();
    for (auto it = typed.constBegin(); it != typed.constEnd(); ++it) {
        PutBack(it.key(), it.value());
        typed_.insert(it.key());
    }
}

void ShowKeepingTypedEntry(QWidget &Window, const std::function<void()> &Show)
{
    const QPointer<QLineEdit> edit = qobject_cast<QLineEdit *>(Window.focusWidget());
    const bool typed = edit && edit->isModified();
    const QString text = typed ? edit->text() : QString();
    const int cursor = typed ? edit->cursorPosition() : 0;
    Show();
    if (!typed || !edit || edit->text() == text)
        return;
    edit->setText(text);
    edit->setCursorPosition(cursor);
    edit->setModified(true);
}

bool TypedFields::GiveUpOnEscape(const QKeyEvent &Event, const std::function<void()> &Show,
                                 const std::function<void(QWidget *)> &Refocus)
{
    if (Event.key() != Qt::Key_Escape || (Event.modifiers() & ~Qt::KeypadModifier)
        || !AnyTyped())
        return false;
    QWidget *focus = QApplication::focusWidget();
    AllTaken();
    Show();
    // What the fields show now is what the window holds: a drop-down's
    // choice of the text given up is an entry again.
    AllTaken();
    if (focus)
        Refocus(focus);
    return true;
}

} // namespace brumeo
