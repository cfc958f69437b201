#pragma once

// What the crop copy and the fetch from another lane dialogs share: the
// editable source box whose list is filled when it is entered and which
// proposes when it is left, and the house rows of the germination, nursery
// and gutter phases ("Ytor": "Groning", "Barnkammare", "Rännor",
// MaskEdit4, MaskEdit7, MaskEdit10), turned into a house choice on OK.

#include "core/model/planmodel.h"

#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace brumeo {

// An editable box of codes on Owner; Enter runs when the focus comes into
// it, Exit when it leaves.
QComboBox *NewSourceBox(QWidget *Owner, const std::function<void()> &Enter,
                        const std::function<void()> &Exit);

class AreaFields {
public:
    // Built on Owner and placed in Grid from row Row: labels in column 0,
    // fields from column 1 over Span columns.
    AreaFields(QWidget *Owner, QGridLayout *Grid, int Row, int Span);

    QLabel *Heading = nullptr; // "Ytor"
    std::array<QLabel *, 3> Labels{};
    std::array<QLineEdit *, 3> Rows{};

    // Translated: the captions in the program language; otherwise they
    // stay Swedish in both.
    void SetCaptions(bool Translated);
    void SetVisible(bool Visible);
    std::array<QString, 3> Texts() const;
    void SetTexts(const std::array<QString, 3> &Texts);
    // The typed rows go into HVal (the choice they change) and are written
    // again from it.
    void TakeHouses(ValWeekNY &HVal);
    // Whether every row names only houses of the plan (or nothing); the
    // first row that does not is told of and gets the focus.
    bool HousesKnown();
};

} // namespace brumeo
