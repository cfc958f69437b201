#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <vector>

namespace brumeo {

// An edit mask in the program's notation, "mask;save-literals;blank":
//   0 digit, required      9 digit, optional      # digit or sign, optional
//   L letter, required     l letter, optional
//   A letter or digit, required                   a the same, optional
//   C any character, required                     c the same, optional
//   > upper case from here   < lower case   <> no case change
//   ! optional positions fill from the left (no effect on what is typed)
//   \x the character x as it stands; any other character stands as it is
// Save-literals "0" keeps the literal characters out of the value; the
// blank character is shown in empty positions (default "_").
struct EditMask {
    QString source;               // the mask as given
    QString qtMask;               // the same mask in Qt's notation
    std::vector<bool> literalAt;  // per shown position: a fixed character?
    std::vector<bool> requiredAt; // per shown position: must be filled?
    bool saveLiterals = true;
    QChar blank = u'_';
    // Every position takes a digit and nothing else: a whole number.
    bool digitsOnly = false;

    static EditMask Parse(const QString &mask);
    bool IsEmpty() const { return literalAt.empty(); }

    // The value of a shown text: empty positions become blanks, literals
    // are dropped unless saved.
    QString ValueOf(const QString &shown) const;
    // The text to give the line edit for a value.
    QString TextFor(const QString &value) const;
    // Whether every required position of the shown text is filled.
    bool IsComplete(const QString &shown) const;
};

// Typing at the cursor of a line edit under the mask: the fixed character
// that stands at the cursor is stepped over, and the one the cursor has just
// skipped is taken as typed (the line edit would otherwise put it into the
// next position that takes it, e.g. a hyphen as a sign: "2027-020" would
// become "2027--02"). True when the key was handled so.
bool TypedMaskLiteral(QLineEdit &edit, const EditMask &mask, const QKeyEvent &event);

// A line edit that takes input through an edit mask. Keys that do not fit
// the mask are refused as they are typed; a decimal sign typed into a field
// of whole numbers is refused with a message naming it (dropped without a
// word, "40,5" would be read 405); leaving a changed field whose required
// positions are not all filled is refused with a message, and Escape puts
// back the value the field had before the change.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(QWidget *parent = nullptr);

    void SetEditMask(const QString &mask);
    const EditMask &Mask() const { return mask_; }

    // The value by the mask's rules (literals saved or not, blanks as
    // spaces); without a mask, the text.
    QString Value() const;
    void SetValue(const QString &value);
    bool IsComplete() const;

    // Checks the field as leaving it does: false after the message when a
    // changed value misses required positions.
    bool ValidateEdit();

protected:
    // What leaving the field checks; a derived control adds its own steps.
    virtual bool ExitCheck() { return ValidateEdit(); }

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // A point or comma typed into a whole number: refused after a message
    // naming the field and the sign, and what was typed on after it is
    // used nowhere.
    bool RefusedDecimalSign(const QKeyEvent &event);

    EditMask mask_;
    QString valueOnEntry_;
};

} // namespace brumeo
