#include "platform/ui/pagecontrol.h"

namespace brumeo {

PageControl::PageControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (OnChange && index >= 0)
            OnChange(widget(index));
    });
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

void PageControl::SetActivePage(QWidget *page)
{
    SetPageVisible(page, true);
    setCurrentWidget(page);
}

} // namespace brumeo
