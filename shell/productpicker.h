#pragma once

// "Produktval": a list of the products; a click on a row makes that product
// the current one of the product catalogue (and of every window on it) and
// closes the list.

#include "platform/ui/codepicker.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TValjProd : public CodePicker {
    Q_OBJECT
public:
    explicit TValjProd(QWidget *parent = nullptr);
};

extern FormInstance<TValjProd> ValjProd;

} // namespace brumeo
