#pragma once

#include <QTabWidget>
#include <functional>

namespace brumeo {

// Pages with tabs; a page's tab can be hidden and shown again at run time
// (the page keeps its place and its controls).
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    void SetPageVisible(QWidget *page, bool visible);
    bool PageVisible(QWidget *page) const;

    QWidget *ActivePage() const { return currentWidget(); }
    // Switches to the page; a hidden page is shown first.
    void SetActivePage(QWidget *page);

    // Called after the active page changed.
    std::function<void(QWidget *page)> OnChange;
};

} // namespace brumeo
