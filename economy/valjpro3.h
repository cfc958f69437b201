#pragma once

// "Produktval" of the product windows: the products of the window that
// shows it, code and name. A click on a row (or Enter) picks that row's
// product, makes it the current product of the product window of the
// plan's kind and closes the list. It stays out of the window list.

#include "platform/ui/codepicker.h"
#include "platform/ui/forminstance.h"

#include <QString>

namespace brumeo {

class TValjPro3 : public CodePicker {
    Q_OBJECT
public:
    explicit TValjPro3(QWidget *parent = nullptr);

    // The code last picked.
    QString PickedCode;

    // Lists the products of Products (a product window's list).
    void Connect(DataSource &Products);
    // A click in any cell of the grid's current row: the code is always
    // taken from the first column.
    void DBGrid1CellClick() override;

protected:
    void FormActivate() override { SetLanguage(); }
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void SetLanguage();
};

extern FormInstance<TValjPro3> ValjPro3;

} // namespace brumeo
