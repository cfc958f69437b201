#pragma once

// A modal dialog around one editable combo box with OK and "Avbryt": the
// base of the weekly window's lane and first-week pickers. Subclasses put
// their labels in the grid's rows; the box and the buttons sit below them.

#include "platform/ui/dialog.h"

class QComboBox;
class QGridLayout;
class QPushButton;

namespace brumeo {

class ComboChoiceDialog : public Dialog {
    Q_OBJECT
public:
    QComboBox *ComboBox1 = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    explicit ComboChoiceDialog(QWidget *parent = nullptr);
    // Puts the box into row BoxRow and the buttons into row ButtonRow.
    void PlaceControls(int BoxRow, int ButtonRow);
    // Shows the dialog modally (the cancel caption in the program's
    // language); true for OK.
    bool Run();

    QGridLayout *Grid = nullptr;
};

} // namespace brumeo
