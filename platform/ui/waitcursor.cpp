#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>

namespace brumeo {

namespace {

struct StatusLine {
    QPointer<QStatusBar> bar;
    QString text;
};

StatusLine &statusLine()
{
    static StatusLine line;
    return line;
}

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void SetStatusLineWidget(QStatusBar *bar)
{
    statusLine().bar = bar;
}

void SetStatusText(const QString &text)
{
    StatusLine &line = statusLine();
    line.text = text;
    if (line.bar) {
        line.bar->showMessage(text);
        line.bar->repaint();
    }
}

QString StatusText()
{
    return statusLine().text;
}

} // namespace brumeo
