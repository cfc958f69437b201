#pragma once

// "Inställningar för LP-planering": the LP options of the plan header, the
// penalty price of the spill areas of each area type, whether spill is
// allowed for it, and the check boxes of the model's parts. Each change
// goes into the header in memory at once (a penalty price when its edit is
// left and the number is accepted); closing the window writes the header to
// the plan file while the plan is open. A price typed and not yet taken
// stays in its edit when the window becomes active again. Its texts are
// Swedish in both languages.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brumeo {

class TLPinst : public Form {
    Q_OBJECT
public:
    explicit TLPinst(QWidget *parent = nullptr);

    // Edit1..Edit6: penalty prices of area types 0..5.
    std::array<QLineEdit *, 6> Edit{};
    // CheckBox1..CheckBox13 at index 0..12.
    std::array<QCheckBox *, 13> CheckBox{};
    QPushButton *Button1 = nullptr; // "Stäng"

    // Reads Text as a number in Min..Max; a refusal is shown in a box with
    // its caption and gives false.
    bool CheckRange(const QString &Text, double Min, double Max, double &Value);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    bool EditExit(int Index);
    void CheckBoxClick(int Index);
    bool &Option(int Index);
};

extern FormInstance<TLPinst> LPinst;

} // namespace brumeo
