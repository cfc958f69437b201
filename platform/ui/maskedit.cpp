/*
 * Turns the program's edit-mask notation into Qt's input mask and records, for each shown
 * position, whether it is fixed and whether it must be filled. MaskEdit sets the Qt mask from
 * Parse, reads values with ValueOf over the display text, writes them with TextFor, and checks
 * IsComplete when the field is left. Its keys pass Escape, then the decimal-sign refusal, then
 * literal stepping, before the line edit's own handling.
 */
#include "platform/ui/maskedit.h"

#include "platform/text/language.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/validateonexit.h"

#include <QKeyEvent>

#include <algorithm>

namespace brumeo {

namespace {

// Characters with a meaning in Qt's mask notation; as literals they need
// a backslash.
bool isQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\;[]{}").contains(c);
}

struct PositionKind {
    QChar qt;
    bool required;
};

// The input positions of the program's notation and their Qt twins.
bool inputPosition(QChar c, PositionKind &kind)
{
    // Required and optional swap against Qt's digit letters: the program's 0 (required) is Qt's 9
    // and its 9 (optional) is Qt's 0; the other classes map to Qt's capital letter when required
    // and its small letter when optional.
    switch (c.unicode()) {
    case '0':
        kind = {u'9', true};
        return true;
    case '9':
        kind = {u'0', false};
        return true;
    case '#':
        kind = {u'#', false};
        return true;
    case 'L':
        kind = {u'A', true};
        return true;
    case 'l':
        kind = {u'a', false};
        return true;
    case 'A':
        kind = {u'N', true};
        return true;
    case 'a':
        kind = {u'n', false};
        return true;
    case 'C':
        kind = {u'X', true};
        return true;
    case 'c':
        kind = {u'x', false};
        return true;
    default:
        return false;
    }
}

} // namespace

EditMask EditMask::Parse(const QString &mask)
{
    EditMask result;
    result.source = mask;
    if (mask.isEmpty())
        return result;
    // The last two ';'-fields are the save flag and the blank character,
    // unless the ';' is escaped in the mask itself.
    QString body = mask;
    const QStringList parts = mask.split(u';');
    // Example: "0000-00;0;_" splits into three parts, so the body is "0000-00", literals are not
    // saved and the blank is '_'; a backslash ending the third part from the end makes that ';'
    // part of the mask.
    if (parts.size() >= 3 && !parts[parts.size() - 3].endsWith(u'\\')) {
        body = parts.mid(0, parts.size() - 2).join(u';');
        result.saveLiterals = parts[parts.size() - 2] != QStringLiteral("0");
        if (!parts.back().isEmpty())
            result.blank = parts.back().front();
    } else if (parts.size() == 2 && !parts[0].endsWith(u'\\')) {
        body = parts[0];
        result.saveLiterals = parts[1] != QStringLiteral("0");
    }

    auto addLiteral = [&result](QChar c) {
        if (isQtMaskChar(c))
            result.qtMask += u'\\';
        result.qtMask += c;
        result.literalAt.push_back(true);
        result.requiredAt.push_back(false);
    };
    // Case markers and '!' add no entry to literalAt or requiredAt, so those vectors hold one
    // entry per character the line edit shows.
    bool digits = true;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        PositionKind kind{};
        if (c == u'!') {
            continue;
        } else if (c == u'<' && i + 1 < body.size() && body[i + 1] == u'>') {
            result.qtMask += u'!';
            ++i;
        } else if (c == u'>' || c == u'<') {
            result.qtMask += c;
        } else if (c == u'\\' && i + 1 < body.size()) {
            addLiteral(body[++i]);
        } else if (c == u'_') {
            addLiteral(u' ');
        } else if (inputPosition(c, kind)) {
            digits = digits && (c == u'0' || c == u'9');
            result.qtMask += kind.qt;
            result.literalAt.push_back(false);
            result.requiredAt.push_back(kind.required);
        } else {
            addLiteral(c);
        }
    }
    result.qtMask += u';';
    result.qtMask += result.blank;
    // Only 0 and 9 positions with no literal qualify: "9999" is digitsOnly, while "0000-00" (a
    // hyphen) and "###" (signs allowed) are not.
    result.digitsOnly = digits && !result.literalAt.empty()
                        && std::ranges::none_of(result.literalAt, [](bool l) { return l; });
    return result;
}

QString EditMask::ValueOf(const QString &shown) const
{
    QString value;
    // Example: under "0000-00;0;_", the shown "2027-0_" gives "20270 ": the unsaved hyphen is
    // dropped and the empty last position becomes a space.
    for (size_t i = 0; i < literalAt.size(); ++i) {
        const QChar c = static_cast<qsizetype>(i) < shown.size() ? shown[i] : blank;
        if (literalAt[i]) {
            if (saveLiterals)
                value += c;
        } else {
            value += c == blank ? QChar(u' ') : c;
        }
    }
    return value;
}

QString EditMask::TextFor(const QString &value) const
{
    // Spaces are empty positions; unsaved literals are not in the value
    // and the line edit puts them in itself.
    QString text;
    qsizetype v = 0;
    for (size_t i = 0; i < literalAt.size(); ++i) {
        if (literalAt[i] && !saveLiterals)
            continue;
        const QChar c = v < value.size() ? value[v] : QChar(u' ');
        ++v;
        // Example: the value "20270 " under "0000-00;0;_" gives "20270_", the literal position
        // being skipped and the trailing space shown as the blank.
        text += (c == u' ' && !literalAt[i]) ? blank : c;
    }
    return text;
}

bool EditMask::IsComplete(const QString &shown) const
{
    for (size_t i = 0; i < requiredAt.size(); ++i) {
        if (!requiredAt[i])
            continue;
        if (static_cast<qsizetype>(i) >= shown.size() || shown[i] == blank)
            return false;
    }
    return true;
}

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent)
{
    // The lambda calls ExitCheck through this, so a derived control's override is what runs.
    ExitValidator::Attach(this, [this] { return ExitCheck(); });
}

void MaskEdit::SetEditMask(const QString &mask)
{
    mask_ = EditMask::Parse(mask);
    setInputMask(mask_.IsEmpty() ? QString() : mask_.qtMask);
}

QString MaskEdit::Value() const
{
    // The display text is read so that each shown character lines up with its entry in literalAt.
    return mask_.IsEmpty() ? text() : mask_.ValueOf(displayText());
}

void MaskEdit::SetValue(const QString &value)
{
    setText(mask_.IsEmpty() ? value : mask_.TextFor(value));
    // The value just set becomes the one Escape restores, and clearing the modified flag lets
    // ValidateEdit pass until the user types.
    valueOnEntry_ = Value();
    setModified(false);
}

bool MaskEdit::IsComplete() const
{
    return mask_.IsComplete(displayText());
}

bool MaskEdit::ValidateEdit()
{
    // An unchanged field passes even when incomplete, so a stored value short of its required
    // positions can still be left.
    if (mask_.IsEmpty() || !isModified() || IsComplete())
        return true;
    MessageDlg(QStringLiteral("Invalid input value.  Use escape key to abandon changes"),
               MsgDlgType::Error, {ModalResult::Ok});
    return false;
}

void MaskEdit::focusInEvent(QFocusEvent *event)
{
    // A field still modified keeps the entry value from before its change, so Escape after coming
    // back restores that value.
    if (!isModified())
        valueOnEntry_ = Value();
    QLineEdit::focusInEvent(event);
}

bool TypedMaskLiteral(QLineEdit &edit, const EditMask &mask, const QKeyEvent &event)
{
    if (event.text().size() != 1 || edit.hasSelectedText())
        return false;
    const QString shown = edit.displayText();
    const qsizetype pos = edit.cursorPosition();
    const QChar typed = event.text().front();
    auto literalAt = [&](qsizetype i) {
        return i >= 0 && static_cast<size_t>(i) < mask.literalAt.size() && mask.literalAt[i]
               && i < shown.size() && shown[i] == typed;
    };
    // Example: under mask "0000-000" showing "2027-___" with the cursor at 4, a typed hyphen
    // matches the literal there and the cursor steps to 5.
    if (literalAt(pos)) {
        edit.setCursorPosition(static_cast<int>(pos + 1));
        return true;
    }
    // With the cursor at 5 in the same text, the hyphen matches the literal just before it and
    // position 5 is blank, so the key is swallowed without moving.
    return literalAt(pos - 1) && (pos >= shown.size() || shown[pos] == mask.blank);
}

bool MaskEdit::RefusedDecimalSign(const QKeyEvent &event)
{
    // Other masks and other keys go on to the remaining checks and the line edit.
    if (!mask_.digitsOnly
        || (event.text() != QStringLiteral(",") && event.text() != QStringLiteral(".")))
        return false;
    QString caption = ControlCaption(*this).simplified();
    if (caption.isEmpty())
        caption = TextInLanguage("Fältet", "The field");
    // Taken before the box opens and ended with false once it has closed, so it spans the time the
    // message is up.
    const TypedAhead::Step step;
    MessageDlg(TextInLanguage("%1 tar bara heltal; decimaltecknet \"%2\" kan inte skrivas här.",
                              "%1 takes whole numbers only; the decimal sign \"%2\" cannot be "
                              "typed here.")
                   .arg(caption, event.text()),
               MsgDlgType::Error, {ModalResult::Ok});
    step.End(false);
    return true;
}

void MaskEdit::keyPressEvent(QKeyEvent *event)
{
    // An unmodified Escape goes on to the line edit; a modified one only restores the entry value
    // and is consumed.
    if (event->key() == Qt::Key_Escape && isModified()) {
        SetValue(valueOnEntry_);
        return;
    }
    if (RefusedDecimalSign(*event))
        return;
    if (TypedMaskLiteral(*this, mask_, *event))
        return;
    QLineEdit::keyPressEvent(event);
}

} // namespace brumeo
