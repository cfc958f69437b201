#include "platform/ui/modeindicator.h"

#include <QLabel>

namespace brumeo {

QString ModeText(const QString &word, DatasetState state)
{
    return QStringLiteral("[") + word + QStringLiteral(": ") + StateName(state)
        + QStringLiteral("]");
}

void ShowMode(QLabel &label, const QString &word, DatasetState state)
{
    const bool editing = state == DatasetState::Edit || state == DatasetState::Insert;
    label.setText(ModeText(word, state));
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, editing ? Qt::red : Qt::yellow);
    label.setPalette(palette);
}

} // namespace brumeo
