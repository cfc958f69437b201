#pragma once

// "Rubriker": the 31 calculation headings of the open plan in a grid, filled
// from the plan header on every activation and written back, with the plan
// header saved, by "Spara". Unsaved edits are dropped when the window is
// left.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QPushButton;
class QTableWidget;

namespace brumeo {

class TRubForm : public Form {
    Q_OBJECT
public:
    explicit TRubForm(QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *SaveButton = nullptr; // "Spara"

    // Fills the grid from the plan header.
    void ShowHeadings();
    // Stores the grid in the plan header and writes it.
    void SaveClick();

protected:
    void FormActivate() override;

private:
    void SetLanguage();
};

extern FormInstance<TRubForm> RubForm;

} // namespace brumeo
