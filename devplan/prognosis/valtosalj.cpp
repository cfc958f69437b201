/*
 * Asks which week the first pasted line belongs to: the constructor lays out an explaining text of
 * eight labels above the buttons, and Choose fills the list with the time axis's weeks, puts the
 * current week in the edit text and returns the OK flag with the trimmed text.
 */
#include "devplan/prognosis/valtosalj.h"

#include "print/core/periodchoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace brumeo {

FormInstance<TValToSalj> ValToSalj;

TValToSalj::TValToSalj(QWidget *parent) : ComboChoiceDialog(parent)
{
    setObjectName(QStringLiteral("ValToSalj"));
    setWindowTitle(QStringLiteral("Överför Urklipp till Säljprognos"));
    auto *first = new QLabel(QStringLiteral("Vecka som första raden motsvarar"), this);
    first->setBuddy(ComboBox1);
    Grid->addWidget(first, 0, 0, 1, 2);
    // How the paste reads the lines, one label a line.
    static const char16_t *const lines[] = {u"Övriga rader läggs sen in på",
                                            u"påföljande veckor. Endast",
                                            u"första kolumnen används.",
                                            u"Programmet känner av första",
                                            u"mellanslaget eller tab.",
                                            u"Om det ligger mellanslag som ",
                                            u"tusentalsavgränsare måste dessa",
                                            u"först tas bort med knappen \"Stryk mellanslag\""};
    // Row 0 holds the caption label and row 1 the box, so the eight text lines take rows 2 to 9
    // and the buttons row 10.
    int row = 2; // the box stands in row 1
    for (const char16_t *line : lines)
        Grid->addWidget(new QLabel(QString::fromUtf16(line), this), row++, 0, 1, 2);
    PlaceControls(1, row);
}

PasteWeekChoice TValToSalj::Choose(const QString &CurrentWeek)
{
    // Cleared and refilled on each call, so the list follows the time axis of the plan open at
    // that moment.
    ComboBox1->clear();
    ComboBox1->addItems(AxisWeekTexts());
    // Set as edit text, not as a chosen item, so a week missing from the list is still shown.
    ComboBox1->setEditText(CurrentWeek.trimmed());
    PasteWeekChoice choice;
    choice.ok = Run();
    // A typed week is returned as it stands; a week without a row changes nothing when the paste
    // is written.
    choice.Week = ComboBox1->currentText().trimmed();
    return choice;
}

} // namespace brumeo
