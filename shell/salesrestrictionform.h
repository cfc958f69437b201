#pragma once

// The sales restrictions of the LP model: the minimum and maximum sale of
// each product's price lines, one pair per period, set line by line or
// over a range of periods at once.

#include "platform/ui/forminstance.h"
#include "shell/pricewindow.h"

class QPushButton;

namespace brumeo {

class TPrisForm2 : public PriceWindow {
    Q_OBJECT
public:
    explicit TPrisForm2(QWidget *parent = nullptr);

    QPushButton *MinMaxButton = nullptr;

    // "Min/Max": the limits of a range of periods.
    void MinMaxClick();
};

extern FormInstance<TPrisForm2> PrisForm2;

} // namespace brumeo
