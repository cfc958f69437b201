#pragma once

#include <QList>
#include <QPointer>
#include <vector>

class QAction;
class QMenu;

namespace brumeo {

class Form;

// The Window menu's list of shown windows. The menu starts with a few fixed
// items ("&Stäng alla"); after them comes one numbered item per listed form,
// "&0 <caption>", "&1 <caption>", ... in the order the forms were first shown.
// An item keeps the caption its form had when the item was made; hiding any
// window renumbers and re-captions every item.
class TWindowList {
public:
    TWindowList(QMenu *OwnerMenu, int NonWinChoices);
    ~TWindowList();
    TWindowList(const TWindowList &) = delete;
    TWindowList &operator=(const TWindowList &) = delete;

    // Lists the form and makes its menu item. Returns the form's index when
    // it was listed already (nothing changes), else -1.
    int AddWindow(Form *form);
    // Takes the form off the list (a form that is not listed is no error)
    // and remakes every item, numbered from 0 again.
    void RemoveWindow(Form *form);
    // Puts the items of WList into the menu after the fixed items.
    void UpdateMainForm();
    // The clicked item's form is shown and brought to the front.
    void ExecuteMenuChoice(QAction *item);
    // Closes every listed form as the user would close it; each close takes
    // its form off the list. A form that refuses stays open and ends the
    // round: false then.
    bool CloseAllWindows();

    int Count() const { return static_cast<int>(forms_.size()); }
    Form *Item(int index) const;
    const std::vector<QAction *> &WList() const { return wlist_; }
    QMenu *Owner() const { return owner_; }
    int NonFormChoices() const { return nonFormChoices_; }

private:
    void FreeMenuItems();
    QAction *MakeItem(int index, Form *form);

    QMenu *owner_;
    int nonFormChoices_;
    QList<QPointer<Form>> forms_;
    std::vector<QAction *> wlist_;
};

// The shown forms of the plan that are not in the window list, modal
// dialogs left out (the command that shows one ends it).
std::vector<Form *> ShownPlanFormsOffList();

} // namespace brumeo
