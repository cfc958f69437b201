#pragma once

// "Produktval" of the weekly prognosis window: the products of the
// line-production module, code and name. A click on a row (or Enter) picks
// that row's product, makes it the module's current product and closes the
// list. Shown non-modally, in the window list.

#include "platform/ui/codepicker.h"
#include "platform/ui/forminstance.h"

#include <QString>

namespace brumeo {

class TMarvoData;

class TValjMarvoProd : public CodePicker {
    Q_OBJECT
public:
    explicit TValjMarvoProd(TMarvoData &Data, QWidget *parent = nullptr);

    // The code last picked.
    QString PickedCode;

    // The code is always taken from the first column of the clicked row.
    void DBGrid1CellClick() override;

private:
    TMarvoData &data_;
};

extern FormInstance<TValjMarvoProd> ValjMarvoProd;

} // namespace brumeo
