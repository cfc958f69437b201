#include "platform/ui/modeindicator.h"

#include "platform/ui/dbnavigator.h"

#include <QLabel>

namespace brumeo {

QString ModeText(const QString &word, DatasetState state)
{
    // A window of one table names no table: "[Visar]", not "[: Visar]".
    const QString prefix = word.isEmpty() ? QString() : word + QStringLiteral(": ");
    return QStringLiteral("[") + prefix + StateName(state) + QStringLiteral("]");
}

void ShowMode(QLabel &label, const QString &word, DatasetState state)
{
    const bool editing = state == DatasetState::Edit || state == DatasetState::Insert;
    label.setText(ModeText(word, state));
    // Yellow while browsing, red while editing, on a dark ground so that
    // both can be read.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, editing ? Qt::red : Qt::yellow);
    palette.setColor(QPalette::Window, QColor(48, 48, 48));
    label.setPalette(palette);
    label.setAutoFillBackground(true);
}

void ShowMode(QLabel &label, const QString &word, DatasetState state, DbNavigator *navigator)
{
    ShowMode(label, word, state);
    if (navigator)
        navigator->SetActsOn(word);
}

} // namespace brumeo
