/*
 * Builds and runs an area block: a heading above three labelled house rows for germination,
 * nursery and gutters, placed in a grid layout. The heading spans Span+1 columns, and each label
 * and edit pair takes one of the next three rows. Captions start in Swedish until
 * SetCaptions(true) lets the program language choose. HousesKnown checks the rows before
 * TakeHouses turns them into the house choice HVal.
 */
#include "devplan/areafields.h"

#include "core/planfile/globsettings.h"
#include "crops/rules/formhouses.h"
#include "devplan/rules/typedhouses.h"
#include "platform/ui/validateonexit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace brumeo {

// Enter is attached as the box's enter event. Exit runs from the exit validator, whose lambda
// always returns true, so leaving the box is never refused.
QComboBox *NewSourceBox(QWidget *Owner, const std::function<void()> &Enter,
                        const std::function<void()> &Exit)
{
    auto *box = new QComboBox(Owner);
    box->setObjectName(QStringLiteral("CopyFrom"));
    // A choice among the listed crops: each item is a lane's crop.
    box->setMaxVisibleItems(24);
    AttachEnterEvent(box, Enter);
    ExitValidator::Attach(box, [Exit] {
        Exit();
        return true;
    });
    return box;
}

AreaFields::AreaFields(QWidget *Owner, QGridLayout *Grid, int Row, int Span)
{
    Heading = new QLabel(Owner);
    Grid->addWidget(Heading, Row, 0, 1, Span + 1);
    const char *names[] = {"MaskEdit4", "MaskEdit7", "MaskEdit10"};
    for (std::size_t i = 0; i < 3; ++i) {
        Rows[i] = new QLineEdit(Owner);
        Rows[i]->setObjectName(QString::fromLatin1(names[i]));
        Labels[i] = new QLabel(Owner);
        Labels[i]->setBuddy(Rows[i]);
        Grid->addWidget(Labels[i], Row + 1 + static_cast<int>(i), 0);
        Grid->addWidget(Rows[i], Row + 1 + static_cast<int>(i), 1, 1, Span);
    }
    SetCaptions(false);
}

void AreaFields::SetCaptions(bool Translated)
{
    const char *texts[][2] = {
        {"Ytor", "Areas"}, {"Groning", "Germination"}, {"Barnkammare", "Nursery"}, {"Rännor", "Gutters"}};
    // With Translated false the Swedish text is used as stored; with true ProgramText chooses
    // between the Swedish and English texts.
    const auto text = [Translated](const char *const T[2]) {
        return Translated ? ProgramText(T[0], T[1]) : QString::fromUtf8(T[0]);
    };
    Heading->setText(text(texts[0]));
    for (std::size_t i = 0; i < 3; ++i)
        Labels[i]->setText(text(texts[i + 1]));
}

void AreaFields::SetVisible(bool Visible)
{
    Heading->setVisible(Visible);
    for (std::size_t i = 0; i < 3; ++i) {
        Labels[i]->setVisible(Visible);
        Rows[i]->setVisible(Visible);
    }
}

std::array<QString, 3> AreaFields::Texts() const
{
    return {Rows[0]->text(), Rows[1]->text(), Rows[2]->text()};
}

void AreaFields::SetTexts(const std::array<QString, 3> &Texts)
{
    for (std::size_t i = 0; i < 3; ++i)
        Rows[i]->setText(Texts[i]);
}

// Stops at the first row holding an unknown house name and moves the focus there, so the grower
// lands on the row to correct.
bool AreaFields::HousesKnown()
{
    for (QLineEdit *row : Rows)
        if (!HouseNamesKnown(row->text())) {
            row->setFocus();
            return false;
        }
    return true;
}

void AreaFields::TakeHouses(ValWeekNY &HVal)
{
    // HVal goes in as the current choice, and the result replaces it whole. The rows then show the
    // texts HousesFromRows gave back.
    const TypedHouses typed = HousesFromRows(Texts(), HVal);
    HVal = typed.HVal;
    SetTexts(typed.Rows);
}

} // namespace brumeo
