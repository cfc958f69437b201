#pragma once

// "Rubriker": the 31 calculation headings of the open plan in a grid, filled
// from the plan header when the window is shown and on every activation
// while the grid holds no unsaved edit, and written back, with the plan
// header saved, by "Spara". Unsaved edits stay through a visit to another
// window; closing the window over them asks whether they are saved.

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
    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent &event) override;
    bool FormCloseQuery() override;

private:
    void SetLanguage();

    bool filling_ = false;
    bool edited_ = false; // the grid holds what "Spara" has not stored
};

extern FormInstance<TRubForm> RubForm;

} // namespace brumeo
