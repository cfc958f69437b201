#include "tests/support/fieldnotices.h"

#include "platform/ui/fieldnotice.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace brumeo::test {

FieldNoticesShown::FieldNoticesShown()
{
    qApp->installEventFilter(this);
}

FieldNoticesShown::~FieldNoticesShown()
{
    qApp->removeEventFilter(this);
}

bool FieldNoticesShown::ShownIn(const QWidget *Window, const QString &Text) const
{
    return std::any_of(shown_.begin(), shown_.end(),
                       [&](const Notice &n) { return n.window == Window && n.text == Text; });
}

bool FieldNoticesShown::eventFilter(QObject *watched, QEvent *event)
{
    // The notice is a label of its window, shown over it with its text.
    if (event->type() != QEvent::Show)
        return false;
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label || label->isWindow() || label->parentWidget() != label->window())
        return false;
    QWidget *window = label->window();
    const QString text = FieldNoticeShown(*window);
    if (!text.isEmpty() && text == label->text())
        shown_.push_back({window, text});
    return false;
}

} // namespace brumeo::test
