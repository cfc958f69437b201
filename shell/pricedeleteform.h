#pragma once

// "Radera": the range of a product's price lines to delete, from a first to
// a last period.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <optional>

namespace brumeo {

class Connection;
class MaskEdit;

struct PeriodRange {
    QString From;
    QString To;
};

class TPrisDelForm : public Dialog {
    Q_OBJECT
public:
    explicit TPrisDelForm(QWidget *parent = nullptr);

    MaskEdit *MaskEdit1 = nullptr; // "Fr.o.m startvecka"
    MaskEdit *MaskEdit2 = nullptr; // "T.o.m startvecka"

    // Proposes the product's first price period and the last period before
    // CurrentPeriod; nothing when the product has no price lines. The range
    // chosen, or nothing when cancelled.
    std::optional<PeriodRange> Choose(Connection &Conn, const QString &Product,
                                      const QString &CurrentPeriod);
};

extern FormInstance<TPrisDelForm> PrisDelForm;

} // namespace brumeo
