#pragma once

// "Inställningar för LP-planering": the LP options of the plan header, the
// penalty price of the spill areas of each area type, whether spill is
// allowed for it, and the check boxes of the model's parts. Each change is
// stored in the plan header as it is taken (a penalty price when its edit
// is left and the number is accepted, a box when it is clicked), so that
// the window and the header never disagree, whatever reads the header
// meanwhile; closing the window writes the header once more. Coming back to
// the window shows the options as the header holds them, but a price typed
// and not yet taken stays in its edit. Closing the window takes a price
// typed and not yet taken as leaving its edit would; Escape gives it up
// (the edits show the prices stored), and a second Escape closes the
// window. Its texts are Swedish in both languages.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QByteArray>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brumeo {

class TypedFields;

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
    bool FormCloseQuery() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent &Key) override;

private:
    void FillFromHeader();
    bool EditExit(int Index);
    // Stores Value as the penalty price of area type Index, shown in its edit.
    void TakePenalty(int Index, double Value);
    void CheckBoxClick(int Index);
    bool &Option(int Index);

    TypedFields *typed_ = nullptr;
    QByteArray filledFrom_; // the header the window's options show
};

extern FormInstance<TLPinst> LPinst;

} // namespace brumeo
