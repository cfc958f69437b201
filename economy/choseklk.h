#pragma once

// "Välj Omgång": the batches of the gross-margin display's dataset in a
// grid; a click on a row (or OK) picks its batch. In house mode only a
// batch that starts within the plan may be picked; batches outside the plan
// are shaded.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <optional>

class QPushButton;

namespace brumeo {

class DataSource;
class DbGrid;

class TValjKalk : public Dialog {
    Q_OBJECT
public:
    explicit TValjKalk(QWidget *parent = nullptr);

    DbGrid *DBGrid1 = nullptr;           // "Nr", "Kultur", "Omgång", "Produkt", "Antal"
    QPushButton *Button1 = nullptr;      // "OK"
    QPushButton *ButtonCancel = nullptr; // "Avbryt"

    // The Rnum of the batch picked last, as text.
    QString PickedCode;

    // A batch picked: its number and its own row (two lanes' batches may
    // share a number).
    struct Picked {
        int Rnum = 0;
        int Recnum = 0;
    };
    // Shows the grid over Batches (the display's data source, so the
    // display's row follows the grid) and returns the batch picked, nothing
    // when cancelled. HouseMode: only batches starting within the plan.
    std::optional<Picked> Choose(DataSource &Batches, bool HouseMode);

    void DBGrid1CellClick();
    void Button1Click();
    void ButtonCancelClick();

private:
    // Takes the current row when the mode allows it: PickedCode and OK.
    bool TakeRow(bool planOnly);

    bool houseMode_ = false;
    int pickedRecnum_ = 0;
};

extern FormInstance<TValjKalk> ValjKalk;

} // namespace brumeo
