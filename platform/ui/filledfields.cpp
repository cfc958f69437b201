/*
 * Keeps what a window's own unbound fields showed at the last fill, so that a refill can put back
 * what the grower typed since then. Note walks every widget of the window and keeps a QPointer
 * with the shown value for plain combo boxes, spin boxes, editable line edits and checkable
 * buttons. Refill compares those values with what the fields show now, runs the caller's fill,
 * writes the changed ones back and notes again. FilledFieldValue decides which widgets count,
 * ShowFilledFieldValue writes a value back and FilledFieldCursor keeps the text cursor.
 */
#include "platform/ui/filledfields.h"

#include "platform/ui/dbcontrols.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

namespace brumeo {

namespace {

// Data-aware controls show their dataset's field and are left to it.
bool FilledFieldBound(const QWidget &w)
{
    return qobject_cast<const DbEdit *>(&w) || qobject_cast<const DbComboBox *>(&w)
           || qobject_cast<const DbLookupComboBox *>(&w) || qobject_cast<const DbCheckBox *>(&w);
}

// An editor that is part of a larger control (a combo box's, a spin box's,
// a grid cell's): the control counts, not its editor.
bool FilledFieldInsideControl(const QWidget &w)
{
    // The walk stops at a window, so a control in another window does not make this editor part of
    // it.
    for (const QWidget *p = w.parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// What a field of the window shows; nothing for a widget that is no such
// field.
QVariant FilledFieldValue(const QWidget &w)
{
    if (FilledFieldBound(w))
        return {};
    // A combo box gives its text; its own line edit is turned away below, so each combo box is
    // noted once.
    if (const auto *combo = qobject_cast<const QComboBox *>(&w))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QSpinBox *>(&w))
        return spin->value();
    if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(&w))
        return spin->value();
    // A field the program writes itself (read only) follows each fill.
    if (const auto *line = qobject_cast<const QLineEdit *>(&w))
        return FilledFieldInsideControl(w) || line->isReadOnly() ? QVariant()
                                                                 : QVariant(line->text());
    // Buttons that cannot be checked, such as plain push buttons, give nothing.
    if (const auto *button = qobject_cast<const QAbstractButton *>(&w);
        button && button->isCheckable())
        return button->isChecked();
    // The invalid QVariant means "no field": Note and Refill skip such widgets.
    return {};
}

void ShowFilledFieldValue(QWidget &w, const QVariant &value, int cursor)
{
    if (auto *combo = qobject_cast<QComboBox *>(&w)) {
        // An editable combo takes any text; a non-editable one whose text is no longer among its
        // items keeps its current item.
        if (combo->isEditable()) {
            combo->setEditText(value.toString());
            combo->lineEdit()->setCursorPosition(cursor);
            // Marks the text as typed, as it was before the fill.
            combo->lineEdit()->setModified(true);
        } else if (const int index = combo->findText(value.toString()); index >= 0) {
            combo->setCurrentIndex(index);
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(&w)) {
        spin->setValue(value.toInt());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(&w)) {
        spin->setValue(value.toDouble());
    } else if (auto *line = qobject_cast<QLineEdit *>(&w)) {
        line->setText(value.toString());
        line->setCursorPosition(cursor);
        line->setModified(true);
    } else if (auto *button = qobject_cast<QAbstractButton *>(&w)) {
        button->setChecked(value.toBool());
    }
}

// Widgets without a text cursor give 0, which ShowFilledFieldValue ignores for them.
int FilledFieldCursor(const QWidget &w)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(&w); combo && combo->lineEdit())
        return combo->lineEdit()->cursorPosition();
    if (const auto *line = qobject_cast<const QLineEdit *>(&w))
        return line->cursorPosition();
    return 0;
}

} // namespace

void FilledFields::Note(const QWidget &Window)
{
    filled_.clear();
    // findChildren is recursive, so the window test drops widgets of child windows such as dialogs
    // the window owns.
    for (QWidget *w : Window.findChildren<QWidget *>())
        if (w->window() == &Window)
            if (QVariant shown = FilledFieldValue(*w); shown.isValid())
                filled_.emplace_back(w, std::move(shown));
}

void FilledFields::Refill(QWidget &Window, const std::function<void()> &Fill)
{
    struct Typed {
        QPointer<QWidget> field;
        QVariant value;
        int cursor;
    };
    std::vector<Typed> typed;
    // A deleted field's QPointer is null, so it is skipped, as is a field moved into another
    // window.
    for (const auto &[field, filled] : filled_)
        if (field && field->window() == &Window)
            if (QVariant now = FilledFieldValue(*field); now.isValid() && now != filled)
                typed.push_back({field, std::move(now), FilledFieldCursor(*field)});
    // Values and cursors are read before Fill, which may overwrite every field.
    Fill();
    // A radio button is unchecked by checking another one: the buttons the
    // grower unchecked go first.
    std::stable_partition(typed.begin(), typed.end(), [](const Typed &t) {
        // Only true booleans move to the end; everything else keeps its order in front. Example:
        // [B:true, A:false] becomes [A:false, B:true].
        return !(t.value.typeId() == QMetaType::Bool && t.value.toBool());
    });
    for (const Typed &t : typed)
        if (t.field && FilledFieldValue(*t.field) != t.value)
            ShowFilledFieldValue(*t.field, t.value, t.cursor);
    // The next Refill compares against what the fields show now, restored values included.
    Note(Window);
}

} // namespace brumeo
