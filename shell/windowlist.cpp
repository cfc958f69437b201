/*
 * Keeps a list of shown forms and a vector of menu actions built from it, one action per form,
 * numbered by list position. AddWindow appends a form and its action; RemoveWindow drops the form,
 * deletes every action and remakes them all so the numbers close up. UpdateMainForm must then be
 * called to put the vector's actions into the owner menu after its fixed items. A menu click maps
 * the action's position in the menu back to a list index, so the menu and the list have to be in
 * step when an item is clicked.
 */
#include "shell/windowlist.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace brumeo {

TWindowList::TWindowList(QMenu *OwnerMenu, int NonWinChoices)
    : owner_(OwnerMenu), nonFormChoices_(NonWinChoices)
{}

TWindowList::~TWindowList()
{
    FreeMenuItems();
}

Form *TWindowList::Item(int index) const
{
    // Both ends are guarded, so an action not found in the menu (indexOf gives -1) or a stale
    // position yields null instead of an out-of-range read; a listed form that was destroyed also
    // reads as null through its QPointer.
    if (index < 0 || index >= forms_.size())
        return nullptr;
    return forms_[index];
}

QAction *TWindowList::MakeItem(int index, Form *form)
{
    const QString caption = form ? form->windowTitle() : QString();
    // The ampersand makes the index the item's keyboard accelerator: index 3 with the caption
    // "Priser" gives "&3 Priser".
    auto *item = new QAction(QStringLiteral("&%1 %2").arg(index).arg(caption), owner_);
    // The action is the connection's context object, so the connection goes with the action; the
    // destructor deletes every action.
    QObject::connect(item, &QAction::triggered, item,
                     Reported([this, item] { ExecuteMenuChoice(item); }));
    return item;
}

int TWindowList::AddWindow(Form *form)
{
    const int listed = static_cast<int>(forms_.indexOf(form));
    // A form already listed keeps its position and gets no second menu item.
    if (listed >= 0)
        return listed;
    forms_.append(form);
    wlist_.push_back(MakeItem(static_cast<int>(forms_.size()) - 1, form));
    // -1 marks a new entry, not its index; the new form's index is Count() - 1.
    return -1;
}

void TWindowList::FreeMenuItems()
{
    for (QAction *item : wlist_)
        delete item; // also takes it out of the menu
    wlist_.clear();
}

void TWindowList::RemoveWindow(Form *form)
{
    // Every action is deleted and rebuilt below because each number after the removed form shifts
    // down by one: with A, B, C listed, removing A leaves B as "&0" and C as "&1".
    FreeMenuItems();
    forms_.removeAll(form);
    // A form destroyed while listed leaves a null entry; drop it as well.
    forms_.removeAll(QPointer<Form>());
    for (int i = 0; i < forms_.size(); ++i)
        wlist_.push_back(MakeItem(i, forms_[i]));
}

void TWindowList::UpdateMainForm()
{
    const QList<QAction *> items = owner_->actions();
    // Everything after the fixed items is taken off the menu without being deleted, then the
    // current items are appended in list order, so this call is what makes the menu match WList
    // after an add or remove.
    for (int i = nonFormChoices_; i < items.size(); ++i)
        owner_->removeAction(items[i]);
    for (QAction *item : wlist_)
        owner_->addAction(item);
}

void TWindowList::ExecuteMenuChoice(QAction *item)
{
    // Menu position minus the fixed items gives the list index: with 2 fixed items, the action at
    // menu position 4 is form 2.
    const int index = static_cast<int>(owner_->actions().indexOf(item)) - nonFormChoices_;
    Form *form = Item(index);
    if (!form)
        return;
    form->show();
    form->raise();
    form->activateWindow();
}

bool TWindowList::CloseAllWindows()
{
    bool closed = true;
    const int n = Count();
    // Count is read once, so there are at most as many rounds as forms at the start; each round
    // takes index 0 because a successful close is expected to take that form off the list.
    for (int i = 0; i < n && closed; ++i) {
        Form *form = Item(0);
        if (!form)
            break;
        const int before = Count();
        // A hidden form counts as closed without being asked.
        closed = !form->isVisible() || form->CloseForm();
        // A form that does not report its hiding (or is listed while hidden)
        // would be closed over and over; take it off the list here instead.
        if (closed && Count() == before)
            RemoveWindow(form);
    }
    // The menu is refreshed even when a form refused, so the items removed so far leave it.
    UpdateMainForm();
    return closed;
}

std::vector<Form *> ShownPlanFormsOffList()
{
    std::vector<Form *> forms;
    // The scan runs over the application's top-level widgets, not over the list, so forms never
    // listed are found; a form must be visible, plan-bound and non-modal to be returned.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<Form *>(window);
        if (form && form->isVisible() && !form->InWindowList() && form->PlanBound()
            && !form->isModal())
            forms.push_back(form);
    }
    return forms;
}

} // namespace brumeo
