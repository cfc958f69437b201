#include "platform/ui/pagecontrol.h"

#include "platform/db/receivercallback.h"
#include "platform/ui/application.h"
#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTabBar>

namespace brumeo {

// The tab bar hands every switch made by mouse, keys or wheel to the page
// control to be asked for first.
class PageControl::TabBar : public QTabBar {
public:
    explicit TabBar(PageControl &owner) : QTabBar(&owner), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        owner_.askBeforeSwitch([&] { QTabBar::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        owner_.askBeforeSwitch([&] { QTabBar::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        owner_.askBeforeSwitch([&] { QTabBar::keyPressEvent(event); });
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override
    {
        owner_.askBeforeSwitch([&] { QTabBar::wheelEvent(event); });
    }
#endif

private:
    PageControl &owner_;
};

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TabBar(*this));
    connect(this, &QTabWidget::currentChanged, this, Reported([this](int index) {
                if (OnChange && index >= 0 && !TakenDown(this))
                    OnChange(widget(index));
            }));
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusMoved(now); });
}

PageControl::~PageControl()
{
    // Destroying a page control whose page holds the focus moves the focus
    // while the widget base is being torn down: nothing of it may run then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void PageControl::askBeforeSwitch(const std::function<void()> &userSwitch)
{
    // The switch is made with the tab bar's signals held, so the page is
    // not changed yet; it is undone and made again only when allowed.
    QTabBar *bar = tabBar();
    const int before = bar->currentIndex();
    {
        const QSignalBlocker hold(bar);
        userSwitch();
    }
    const int after = bar->currentIndex();
    if (after == before)
        return;
    {
        const QSignalBlocker hold(bar);
        bar->setCurrentIndex(before);
    }
    // A page that cannot be left after a box said why: the keys typed for
    // the page asked for go nowhere.
    const TypedAhead::Step step;
    bool allowed = true;
    if (OnChanging && !RunReported([&] { allowed = OnChanging(widget(before), widget(after)); }))
        allowed = false;
    if (step.End(allowed))
        bar->setCurrentIndex(after);
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    askBeforeSwitch([&] { QTabWidget::keyPressEvent(event); });
}

QWidget *PageControl::pageOf(QWidget *widget) const
{
    for (int i = 0; i < count(); ++i) {
        QWidget *page = this->widget(i);
        if (page == widget || page->isAncestorOf(widget))
            return page;
    }
    return nullptr;
}

void PageControl::focusMoved(QWidget *now)
{
    // The focus leaving the window, or coming back to where it was, is no
    // move between pages.
    if (!now || now->window() != window() || TakenDown(this))
        return;
    QWidget *page = pageOf(now);
    if (page == focusedPage_)
        return;
    QPointer<QWidget> left = focusedPage_;
    focusedPage_ = page;
    if (left && OnPageExit)
        RunReported([&] { OnPageExit(left); });
    if (page && OnPageEnter)
        RunReported([&] { OnPageEnter(page); });
}

void PageControl::SetPageVisible(QWidget *page, bool visible)
{
    const int index = indexOf(page);
    if (index >= 0)
        setTabVisible(index, visible);
}

bool PageControl::PageVisible(QWidget *page) const
{
    const int index = indexOf(page);
    return index >= 0 && isTabVisible(index);
}

void PageControl::SetPageHighlighted(QWidget *page, bool highlighted)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    tabBar()->setTabData(index, highlighted ? QVariant(true) : QVariant());
    tabBar()->setTabTextColor(index, highlighted ? palette().color(QPalette::Highlight)
                                                 : QColor());
}

bool PageControl::PageHighlighted(QWidget *page) const
{
    const int index = indexOf(page);
    return index >= 0 && tabBar()->tabData(index).toBool();
}

void PageControl::SetActivePage(QWidget *page)
{
    SetPageVisible(page, true);
    setCurrentWidget(page);
}

} // namespace brumeo
