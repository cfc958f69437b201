#pragma once

// "Material": a list of the material articles; a click on a row (or Enter)
// makes that article the current one of the material register (and of the
// materials window on it) and closes the list.

#include "platform/ui/codepicker.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TValjMat : public CodePicker {
    Q_OBJECT
public:
    explicit TValjMat(QWidget *parent = nullptr);

protected:
    void FormActivate() override;
};

extern FormInstance<TValjMat> ValjMat;

} // namespace brumeo
