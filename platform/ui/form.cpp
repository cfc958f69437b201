#include "platform/ui/form.h"

#include "platform/db/dataset.h"
#include "platform/db/datasetuse.h"
#include "platform/db/field.h"
#include "platform/db/receivercallback.h"
#include "platform/memory/whenwaiting.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/openedits.h"
#include "platform/ui/screenfit.h"
#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace brumeo {

FormSignals &FormSignals::Instance()
{
    static FormSignals instance;
    return instance;
}

Form::Form(QWidget *parent) : QWidget(parent, Qt::Window)
{}

Form::~Form()
{
    MarkTakenDown(*this);
    DatasetUse::Drop(this);
}

void Form::ShowsDatasets(const std::vector<Dataset *> &Sets)
{
    DatasetUse::Take(this, Sets);
}

bool Form::CloseForm()
{
    return close();
}

void Form::SetKeyPreview(bool on)
{
    if (on == keyPreview_)
        return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// The handlers below run the form's own handlers through RunReported: an
// error stops here and is shown, it never unwinds into Qt. A key whose
// handler failed counts as taken; a close whose handlers failed is refused.

bool Form::KeyTaken(QKeyEvent &event)
{
    bool taken = true;
    RunReported([&] { taken = FormKeyDown(event); });
    return taken;
}

namespace {

// Enter that no control took for itself, in a window with a default
// button (a dialog's OK): presses the button that has the focus, else the
// default one. Windows without a default button leave Enter alone.
QPushButton *buttonForEnter(const QWidget &window)
{
    const auto usable = [&window](QPushButton *button) {
        return button && button->window() == &window && button->isVisible()
               && button->isEnabled();
    };
    QPushButton *byDefault = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->isDefault() && usable(button)) {
            byDefault = button;
            break;
        }
    if (!byDefault)
        return nullptr;
    if (auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget()); usable(focused))
        return focused;
    return byDefault;
}

// Presses the button as a click does: the focus goes to it first, so that
// the field being typed in is left with its exit check and stored; a field
// that refuses keeps the focus and the button is not pressed.
void pressAsClicked(const QWidget &window, QPushButton &button)
{
    if (!button.hasFocus() && window.isActiveWindow()) {
        button.setFocus(Qt::OtherFocusReason);
        if (!button.hasFocus())
            return;
    }
    button.click();
}

// The datasets the window's data-aware controls edit; a grid that only
// shows rows (a picker's) edits none.
std::vector<Dataset *> editedDatasets(const QWidget &window)
{
    std::vector<Dataset *> found;
    const auto add = [&found](Dataset *ds) {
        if (ds && std::ranges::find(found, ds) == found.end())
            found.push_back(ds);
    };
    const auto fieldSet = [](Field *field) { return field ? &field->DataSet() : nullptr; };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (auto *grid = qobject_cast<DbGrid *>(w)) {
            if (!grid->ReadOnly())
                add(grid->DataSet());
        } else if (auto *edit = qobject_cast<DbEdit *>(w))
            add(fieldSet(edit->GetField()));
        else if (auto *memo = qobject_cast<DbMemo *>(w))
            add(fieldSet(memo->GetField()));
        else if (auto *check = qobject_cast<DbCheckBox *>(w))
            add(fieldSet(check->GetField()));
        else if (auto *combo = qobject_cast<DbComboBox *>(w))
            add(fieldSet(combo->GetField()));
        else if (auto *lookup = qobject_cast<DbLookupComboBox *>(w))
            add(fieldSet(lookup->GetField()));
    }
    return found;
}

// Whether a control of the window holds an entry for Record that it has
// not written into the record yet.
bool entryPending(const QWidget &window, const Dataset &Record)
{
    const auto of = [&Record](const Field *field) { return field && &field->DataSet() == &Record; };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<DbEdit *>(w); edit && of(edit->GetField()))
            if (edit->EntryPending())
                return true;
        if (auto *memo = qobject_cast<DbMemo *>(w); memo && of(memo->GetField()))
            if (memo->EntryPending())
                return true;
        if (auto *combo = qobject_cast<DbComboBox *>(w); combo && of(combo->GetField()))
            if (combo->EntryPending())
                return true;
        // A grid's cell typed into is a change as it stands: the new
        // record's own test writes the cell into the record and closes it,
        // and Cancel to the question would leave the cell closed.
        if (auto *grid = qobject_cast<DbGrid *>(w); grid && grid->DataSet() == &Record)
            if (grid->HasOpenCell())
                return true;
    }
    return false;
}

bool editing(const Dataset &ds)
{
    return ds.Active() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
}

} // namespace

void Form::keyPressEvent(QKeyEvent *event)
{
    if (!keyPreview_ && KeyTaken(*event))
        return;
    // Escape that no control took for itself (a cell or an entry to undo,
    // a row to cancel) closes the window.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)
        && isWindow()) {
        closeByEscape();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && isWindow()) {
        if (QPushButton *button = buttonForEnter(*this)) {
            pressAsClicked(*this, *button);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// What Escape does when no control takes it: the record the grower is
// editing or making in the window is given up, as the navigator's cancel
// gives it up, and nothing of it is stored; the window stays open, showing
// the record as it is stored. With nothing typed left to give up, Escape
// closes the window as its close button does (a record only put into edit
// goes back to browsing first). Escape never stores.
void Form::closeByEscape()
{
    std::vector<Dataset *> records = RecordsInHand();
    // A detail's record goes before its master's: the master given up
    // first would have the detail follow it with the row still pending.
    std::stable_partition(records.begin(), records.end(), [](Dataset *ds) { return ds->MasterSource(); });
    bool gaveUp = false;
    for (Dataset *ds : records)
        if (editing(*ds) && (ds->EditingNewRow() || RecordChanged(*ds))) {
            gaveUp = true;
            GiveUpRecord(*ds);
        }
    if (gaveUp || !escapeCloses_)
        return;
    const bool settled = RunReported([&] {
        for (Dataset *ds : records)
            if (editing(*ds))
                ds->Cancel();
    });
    if (settled)
        CloseForm();
}

std::vector<Dataset *> Form::RecordsInHand()
{
    std::vector<Dataset *> records = editedDatasets(*this);
    for (Dataset *ds : EditedDatasets())
        if (ds && std::ranges::find(records, ds) == records.end())
            records.push_back(ds);
    std::erase_if(records, [](Dataset *ds) { return !ds->Active(); });
    return records;
}

bool Form::RecordChanged(Dataset &Record)
{
    if (!editing(Record))
        return false;
    // An entry not written yet is looked at first: the new record's test
    // writes the entries into it, which may refuse one.
    if (entryPending(*this, Record))
        return true;
    return Record.State() == DatasetState::Insert ? Record.NewRowTyped() : Record.Modified();
}

QString WindowCloseQuestion()
{
    return TextInLanguage("Det finns ändringar som inte är sparade. Ska de sparas innan fönstret "
                          "stängs?",
                          "There are changes that are not saved. Save them before the window "
                          "closes?");
}

bool Form::SettleRecordsInHand()
{
    // A modal dialog is given up by its Cancel, its window's close box
    // among them.
    if (windowModality() != Qt::NonModal)
        return true;
    const std::vector<Dataset *> records = RecordsInHand();
    bool changed = false;
    RunReported([&] {
        changed = std::ranges::any_of(records, [this](Dataset *ds) { return RecordChanged(*ds); });
    });
    if (!changed) {
        // A cell opened and typed into is a change its record has not
        // taken yet.
        const QList<DbGrid *> grids = findChildren<DbGrid *>();
        changed = std::ranges::any_of(grids, [](DbGrid *grid) { return grid->HasOpenCell(); });
    }
    if (!changed)
        return true;
    OpenEdits held(records, {this});
    bool settled = false;
    RunReported([&] {
        settled = held.Settle(WindowCloseQuestion());
    });
    return settled;
}

void Form::GiveUpRecord(Dataset &Record)
{
    for (DbNavigator *navigator : findChildren<DbNavigator *>())
        if (navigator->window() == this && navigator->GetDataSource()
            && navigator->GetDataSource()->DataSet() == &Record) {
            navigator->BtnClick(NavigateBtn::Cancel);
            return;
        }
    RunReported([&Record] { Record.Cancel(); });
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != this)
        return false;
    return KeyTaken(*static_cast<QKeyEvent *>(event));
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the task bar is shown again by the system;
    // that is not a new showing of the form.
    if (event->spontaneous())
        return;
    if (isWindow()) {
        WidenForCaption(*this);
        PlaceOnScreen(*this);
    }
    activatedSinceShown_ = false;
    RunReported([this] {
        FormShow();
        if (inWindowList_)
            emit FormSignals::Instance().FormShown(*this);
    });
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    RunReported([this] { FormHide(); });
    DatasetUse::Drop(this);
    if (isWindow())
        GiveBackWindowWhenWaiting();
    if (inWindowList_)
        RunReported([this] { emit FormSignals::Instance().FormHidden(*this); });
}

void Form::GiveBackWindowWhenWaiting()
{
    // The window system's picture of the window's content (as large as the
    // window) is kept while the window is hidden; it goes at the next wait
    // between the user's commands, made again when the window is shown.
    // Kept while a window of its own (a dialog it owns) is shown.
    WhenWaiting(this, [form = QPointer<Form>(this)] {
        if (!form || form->isVisible())
            return;
        if (!WaitingBetweenCommands()) {
            form->GiveBackWindowWhenWaiting();
            return;
        }
        const QList<QWidget *> children = form->findChildren<QWidget *>();
        if (std::none_of(children.begin(), children.end(),
                         [](QWidget *w) { return w->isWindow() && w->isVisible(); }))
            form->destroy(true, true);
    });
}

bool Form::RunCloseHandlers()
{
    // A box said why the window stays: what was typed after the key or
    // click that closed it goes nowhere.
    const TypedAhead::Step step;
    bool closes = false;
    if (SettleRecordsInHand())
        RunReported([&] {
            if (!FormCloseQuery())
                return;
            FormClose();
            closes = true;
        });
    return step.End(closes);
}

void Form::closeEvent(QCloseEvent *event)
{
    event->setAccepted(RunCloseHandlers());
}

bool Form::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // A window that takes its caption when it is shown or activated (in the
    // language of the program) is widened for that caption, as for the one
    // it had when it was shown. It grows on both sides, so that a window
    // placed over another stays centred there; a caption that fits moves
    // nothing.
    if (event->type() == QEvent::WindowTitleChange && isWindow() && isVisible()) {
        const int before = width();
        WidenForCaption(*this);
        if (const int grown = width() - before; grown > 0) {
            move(pos().x() - grown / 2, pos().y());
            FitOnScreen(*this);
        }
    }
    if (event->type() == QEvent::WindowDeactivate)
        leftForModal_ = QApplication::activeModalWidget() != nullptr;
    if (event->type() == QEvent::WindowActivate) {
        backFromModal_ = std::exchange(leftForModal_, false);
        comingBack_ = std::exchange(activatedSinceShown_, true);
        // The box that showed the handler's error gives the window back when
        // it closes (a window manager activates the box's parent): running
        // the handler again would bring the same box back at each OK.
        if (backFromModal_ && activateErrorShown_)
            activateErrorShown_ = false;
        else
            activateErrorShown_ = !RunReported([this] { FormActivate(); }) && leftForModal_;
        backFromModal_ = false;
        comingBack_ = false;
    }
    return handled;
}

} // namespace brumeo
