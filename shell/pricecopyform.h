#pragma once

// "Kopiera priser": a range of a product's price lines and the period the
// copy starts at.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"
#include "shell/pricecommands.h"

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
    // OK is refused, naming why and keeping the periods typed, when the
    // copy could not be made.
    std::optional<PriceCopyChoice> Choose(Connection &Conn, const QString &Product,
                                          const QString &CurrentPeriod);

protected:
    bool FormCloseQuery() override;

private:
    Connection *conn_ = nullptr;
    QString product_;
};

// Why a copy of price lines cannot be made, in the program's language;
// empty for Copied.
QString PriceCopyRefusal(PriceCopyOutcome Outcome);

extern FormInstance<TPrisCopyForm> PrisCopyForm;

} // namespace brumeo
