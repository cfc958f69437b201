#include "platform/ui/proposedtext.h"

#include <QLineEdit>

namespace brumeo {

void FocusProposedText(QLineEdit &Edit)
{
    Edit.setFocus(Qt::OtherFocusReason);
    Edit.selectAll();
}

} // namespace brumeo
