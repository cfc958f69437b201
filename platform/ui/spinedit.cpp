#include "platform/ui/spinedit.h"

#include "platform/ui/application.h"

namespace brumeo {

SpinEdit::SpinEdit(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (OnChange)
            RunReported([this] { OnChange(*this); });
    });
}

} // namespace brumeo
