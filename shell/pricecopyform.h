#pragma once

// "Kopiera priser": a range of a product's price lines and the period the
// copy starts at.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <optional>

class QComboBox;

namespace brumeo {

class Connection;

struct PriceCopyChoice {
    QString From;
    QString To;
    QString Target;
};

class TPrisCopyForm : public Dialog {
    Q_OBJECT
public:
    explicit TPrisCopyForm(QWidget *parent = nullptr);

    QComboBox *FromBox = nullptr;   // "Fr.o.m"
    QComboBox *ToBox = nullptr;     // "T.o.m"
    QComboBox *TargetBox = nullptr; // "Kopiera till"

    // "Fr.o.m" and "T.o.m" list the product's price periods, "Kopiera till"
    // every period of the time axis. Proposed: the current line's period,
    // the axis period after it, and the axis period after the product's
    // last line (the axis's first when it has none). The periods chosen (or
    // typed), or nothing when cancelled.
    std::optional<PriceCopyChoice> Choose(Connection &Conn, const QString &Product,
                                          const QString &CurrentPeriod);
};

extern FormInstance<TPrisCopyForm> PrisCopyForm;

} // namespace brumeo
