#pragma once

#include <QPointer>
#include <QTabWidget>
#include <functional>

namespace brumeo {

// Pages with tabs; a page's tab can be hidden and shown again at run time
// (the page keeps its place and its controls).
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);
    ~PageControl() override;

    void SetPageVisible(QWidget *page, bool visible);
    bool PageVisible(QWidget *page) const;

    // A highlighted page's tab is drawn in the highlight colour.
    void SetPageHighlighted(QWidget *page, bool highlighted);
    bool PageHighlighted(QWidget *page) const;

    QWidget *ActivePage() const { return currentWidget(); }
    // Switches to the page; a hidden page is shown first. Asks no
    // OnChanging: the program chooses the page.
    void SetActivePage(QWidget *page);

    // Before the user switches pages (a tab clicked, a key): false keeps
    // the page that is shown. An exception refuses too (reported as the
    // top-level handler does).
    std::function<bool(QWidget *from, QWidget *to)> OnChanging;
    // Called after the active page changed.
    std::function<void(QWidget *page)> OnChange;
    // The focus moved into a control on the page from outside it, or out of
    // the page to another control of the window (not when the window is
    // left or activated again).
    std::function<void(QWidget *page)> OnPageEnter;
    std::function<void(QWidget *page)> OnPageExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class TabBar;
    friend class TabBar;
    // Runs a switch the user asked for, then asks OnChanging whether it may
    // stand.
    void askBeforeSwitch(const std::function<void()> &userSwitch);
    void focusMoved(QWidget *now);
    QWidget *pageOf(QWidget *widget) const;

    QPointer<QWidget> focusedPage_;
};

} // namespace brumeo
