#pragma once

#include <QWidget>

#include <vector>

namespace brumeo {

class Dataset;

// The question a window closed over what the grower typed and did not
// store asks (Yes stores it, No drops it, Cancel keeps the window), in the
// program's language.
QString WindowCloseQuestion();

// A top-level window of the program. It is created once and then shown and
// hidden; Qt's show, hide, activate and close events reach the FormShow,
// FormHide, FormActivate, FormCloseQuery and FormClose handlers that the
// program's windows override. A form of the window list announces its
// showing and hiding through FormSignals, which the main window follows.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    // Marks the form as taken down before the window layer frees its
    // controls: the focus leaving them then runs none of their handlers.
    ~Form() override;

    // Whether this form appears in the window list (on by default).
    void SetInWindowList(bool on) { inWindowList_ = on; }
    bool InWindowList() const { return inWindowList_; }

    // Whether the form shows or changes the open plan (on by default). The
    // plan's forms close when the plan closes, listed or not; a form of the
    // installation (system settings, about, calendar) stays open.
    void SetPlanBound(bool on) { planBound_ = on; }
    bool PlanBound() const { return planBound_; }

    // Asks the form to close as the user would: FormCloseQuery may refuse.
    // Returns whether the form was closed (hidden).
    bool CloseForm();

    // Whether Escape that nothing in the window takes for itself closes the
    // window once nothing is left to give up (on by default). A window the
    // grower works in for long (the crop and planning windows) stays open:
    // there Escape only gives up what is being typed and the record in
    // hand, and a second Escape, with nothing left to give up, does
    // nothing.
    void SetEscapeCloses(bool on) { escapeCloses_ = on; }

    // With key preview on, FormKeyDown sees every key pressed in the form
    // before the control that has the focus.
    void SetKeyPreview(bool on);
    bool KeyPreview() const { return keyPreview_; }

    // The form's own datasets in which the user types. Before the plan
    // closes, the program ends or every window closes, an edit pending in
    // one of them is asked about once together with the plan's other
    // pending edits.
    virtual std::vector<Dataset *> EditedDatasets() { return {}; }

    // Datasets of the shared data modules that the form shows while it is
    // shown: let go when it is hidden, their rows go at the next wait for
    // the user unless another window or a job reads them
    // (platform/db/datasetuse.h).
    void ShowsDatasets(const std::vector<Dataset *> &Sets);

protected:
    virtual void FormShow() {}
    virtual void FormHide() {}
    // Not run again when the box that showed its error gives the window
    // back.
    virtual void FormActivate() {}
    // Return false to keep the form open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    // Keys that reach the form itself, and with key preview every key of
    // its controls first. Return true to consume the key.
    virtual bool FormKeyDown(QKeyEvent &) { return false; }

    // Whether the activation now running gives the window back after one of
    // the program's own modal boxes or dialogs took it: the grower did not
    // come back to the window, the window only waited for an answer.
    bool BackFromModal() const { return backFromModal_; }
    // Whether the window has had the activation before since it was shown:
    // the activation now running only gives it the focus back (from another
    // window, a box or a dialog). A window fills its fields from what is
    // stored when it opens and when the grower asks for it, never when it
    // gets the focus back: what was typed stays until it is stored or given
    // up.
    bool ComingBack() const { return comingBack_; }

    // A window that is not a modal dialog and holds a record changed and
    // not stored asks first whether it is stored (Yes), given up (No) or
    // the window stays (Cancel); then FormCloseQuery, then FormClose when
    // the form may close. An error in either is shown and keeps the form
    // open. Whether it may close.
    bool RunCloseHandlers();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool KeyTaken(QKeyEvent &event);
    void GiveBackWindowWhenWaiting();
    void closeByEscape();
    // The datasets whose records the window holds in hand: those its
    // data-aware controls edit (not those a grid only shows, as a picker
    // does) and the window's own (EditedDatasets).
    std::vector<Dataset *> RecordsInHand();
    // Whether Record, being edited, holds something the grower typed: a
    // value changed since its edit began, a new record given a value its
    // insert did not fill in, or an entry one of the window's controls has
    // not written into it yet.
    bool RecordChanged(Dataset &Record);
    // The question before a window closes over a changed record; true when
    // the window may close.
    bool SettleRecordsInHand();
    // Gives up the record the grower is editing or making in the window as
    // the navigator's cancel over it does (its before-action runs), or as
    // the dataset's cancel does where no navigator shows it: nothing of it
    // is stored.
    void GiveUpRecord(Dataset &Record);

    bool inWindowList_ = true;
    bool planBound_ = true;
    bool keyPreview_ = false;
    bool escapeCloses_ = true;
    bool leftForModal_ = false;
    bool backFromModal_ = false;
    bool activatedSinceShown_ = false;
    bool comingBack_ = false;
    bool activateErrorShown_ = false;
};

// The one source of the window-list announcements: every form that is in
// the window list reports here when it is shown and when it is hidden.
class FormSignals : public QObject {
    Q_OBJECT
public:
    static FormSignals &Instance();

signals:
    void FormShown(brumeo::Form &form);
    void FormHidden(brumeo::Form &form);
};

} // namespace brumeo
