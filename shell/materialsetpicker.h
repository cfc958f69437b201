#pragma once

// "MaterialSats": a list of the material sets; a click on a row (or Enter)
// makes that set the current one of the sets window, keeps its code in
// PickedCode and closes the list.

#include "platform/ui/codepicker.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TValjSats : public CodePicker {
    Q_OBJECT
public:
    explicit TValjSats(QWidget *parent = nullptr);

    QString PickedCode;
    void DBGrid1CellClick() override;

protected:
    void FormActivate() override;
};

extern FormInstance<TValjSats> ValjSats;

} // namespace brumeo
