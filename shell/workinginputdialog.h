#pragma once

// "Arbetstid per vecka": asks for a range of periods and the working hours
// per week to set in them.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace brumeo {

class MaskEdit;

struct WorkingTimeChoice {
    QString From, To, Hours;
};

class TArbInpForm : public Dialog {
    Q_OBJECT
public:
    explicit TArbInpForm(QWidget *parent = nullptr);

    MaskEdit *FromEdit = nullptr; // "Fr.o.m vecka"
    MaskEdit *ToEdit = nullptr;   // "T.o.m vecka"
    QLineEdit *HoursEdit = nullptr;

    // Shows the dialog with Caption and the presets; the typed values, or
    // nothing when it was cancelled.
    std::optional<WorkingTimeChoice> Choose(const QString &Caption, const QString &From,
                                            const QString &To, const QString &Hours);

protected:
    // OK over periods that are not of the time axis, or the last before the
    // first, says why and keeps the dialog open on the field to mend.
    bool FormCloseQuery() override;

private:
    QLabel *fromLabel_ = nullptr, *toLabel_ = nullptr, *hoursLabel_ = nullptr,
           *unitLabel_ = nullptr;
};

extern FormInstance<TArbInpForm> ArbInpForm;

} // namespace brumeo
