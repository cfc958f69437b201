#pragma once

// What the batch-order and crop-order dialogs share: the question with
// the buttons "Först", "Sist", "OK" and "Avbryt" beside it, the list of
// the order below and a status line; each way of ending hands back a
// place in the order (-1 after "Avbryt").

#include "crops/rules/cropformquestions.h"
#include "platform/ui/dialog.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brumeo {

class OrderDialog : public Dialog {
    Q_OBJECT
public:
    QLabel *Label1 = nullptr;            // the question
    QPushButton *ButtonFirst = nullptr;  // "Först"
    QPushButton *ButtonLast = nullptr;   // "Sist"
    QPushButton *Button1 = nullptr;      // "OK"
    QPushButton *ButtonCancel = nullptr; // "Avbryt"
    QLabel *StatusBar1 = nullptr;

    void ButtonFirstClick() { Choose(1); }
    void ButtonLastClick() { Choose(LastPlace()); }
    void Button1Click() { Choose(SelectedPlace()); }

protected:
    explicit OrderDialog(QWidget *parent);
    // Puts the list of the order under the question.
    void PlaceList(QWidget *List);

    // The place after the last of the order; the place of the selected
    // row (OK).
    virtual int LastPlace() const = 0;
    virtual int SelectedPlace() const = 0;

    // Button and status texts in the program language; the status line
    // names what the list holds.
    void ApplyButtonTexts(const QString &Status);
    // Shows the dialog modally: the place chosen, or not ok with -1.
    OrderAnswer ShowAndAnswer();

private:
    void Choose(int pos);

    int pos_ = -1;
    QVBoxLayout *layout_ = nullptr;
};

} // namespace brumeo
