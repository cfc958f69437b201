#include "devplan/prognosis/valtosalj.h"

#include "core/planfile/globsettings.h"
#include "devplan/prognosis/calc/weekproduction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace brumeo {

TValToSalj *ValToSalj = nullptr;

TValToSalj::TValToSalj(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("ValToSalj"));
    setWindowTitle(QStringLiteral("Överför Urklipp till Säljprognos"));
    auto *layout = new QGridLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    auto *first = new QLabel(QStringLiteral("Vecka som första raden motsvarar"), this);
    first->setBuddy(ComboBox1);
    layout->addWidget(first, 0, 0, 1, 2);
    layout->addWidget(ComboBox1, 1, 0, 1, 2);
    // How the paste reads the lines, one label a line.
    static const char16_t *const lines[] = {u"Övriga rader läggs sen in på",
                                            u"påföljande veckor. Endast",
                                            u"första kolumnen används.",
                                            u"Programmet känner av första",
                                            u"mellanslaget eller tab.",
                                            u"Om det ligger mellanslag som ",
                                            u"tusentalsavgränsare måste dessa",
                                            u"först tas bort med knappen \"Stryk mellanslag\""};
    int row = 2;
    for (const char16_t *line : lines)
        layout->addWidget(new QLabel(QString::fromUtf16(line), this), row++, 0, 1, 2);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    SetButtonResult(OkButton, ModalResult::Ok);
    SetButtonResult(CancelButton, ModalResult::Cancel);
    layout->addWidget(OkButton, row, 0);
    layout->addWidget(CancelButton, row, 1);
}

PasteWeekChoice TValToSalj::Choose(const QString &CurrentWeek)
{
    CancelButton->setText(ProgramText("Avbryt", "Cancel"));
    ComboBox1->clear();
    ComboBox1->addItems(AxisWeekTexts());
    ComboBox1->setEditText(CurrentWeek.trimmed());
    PasteWeekChoice choice;
    choice.ok = ShowModal() == ModalResult::Ok;
    choice.Week = ComboBox1->currentText().trimmed();
    return choice;
}

} // namespace brumeo
