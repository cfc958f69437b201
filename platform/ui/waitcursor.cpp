#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include <vector>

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

constexpr qint64 kLongWorkPaintMs = 100;

// What the status bars shown during long work still have to paint. A bar
// keeps the time of its last paint and the text waiting for the next.
struct StatusPaints {
    int longWork = 0; // WaitCursor guards alive
    std::vector<QPointer<QWidget>> waiting;
};

StatusPaints &statusPaints()
{
    static StatusPaints paints;
    return paints;
}

const char *const kPaintedAt = "brumeoStatusPaintedAt";
const char *const kWaitingText = "brumeoStatusWaitingText";

qint64 Now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// A status bar shows the text as its message, a label (a window's own
// status line) as its text.
void Paint(QWidget &line, const QString &text)
{
    line.setProperty(kWaitingText, QVariant());
    line.setProperty(kPaintedAt, Now());
    if (auto *bar = qobject_cast<QStatusBar *>(&line))
        bar->showMessage(text);
    else if (auto *label = qobject_cast<QLabel *>(&line))
        label->setText(text);
    line.repaint();
}

void PaintWaiting()
{
    std::vector<QPointer<QWidget>> waiting;
    waiting.swap(statusPaints().waiting);
    for (const QPointer<QWidget> &bar : waiting) {
        if (!bar)
            continue;
        const QVariant text = bar->property(kWaitingText);
        if (text.isValid())
            Paint(*bar, text.toString());
    }
}

void ShowStatusOnLine(QWidget &bar, const QString &text)
{
    StatusPaints &paints = statusPaints();
    const QVariant paintedAt = bar.property(kPaintedAt);
    if (paints.longWork == 0 || text.isEmpty() || !paintedAt.isValid()
        || Now() - paintedAt.toLongLong() >= kLongWorkPaintMs) {
        Paint(bar, text);
        return;
    }
    if (!bar.property(kWaitingText).isValid())
        paints.waiting.emplace_back(&bar);
    bar.setProperty(kWaitingText, text);
}

} // namespace

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++statusPaints().longWork;
}

WaitCursor::~WaitCursor()
{
    if (--statusPaints().longWork == 0)
        PaintWaiting();
    QApplication::restoreOverrideCursor();
}

void ShowStatusOn(QStatusBar &bar, const QString &text)
{
    ShowStatusOnLine(bar, text);
}

void ShowStatusOn(QLabel &label, const QString &text)
{
    ShowStatusOnLine(label, text);
}

void SetStatusLineWidget(QStatusBar *bar)
{
    statusLine().bar = bar;
}

void SetStatusText(const QString &text)
{
    StatusLine &line = statusLine();
    line.text = text;
    if (line.bar)
        ShowStatusOn(*line.bar, text);
}

QString StatusText()
{
    return statusLine().text;
}

} // namespace brumeo
