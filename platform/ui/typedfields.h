#pragma once

#include <QObject>
#include <QSet>

#include <functional>
#include <initializer_list>

class QKeyEvent;
class QWidget;

namespace brumeo {

// The entries of a window that the grower has typed or chosen and the
// window has not taken yet (it stores an entry when its field is left).
// A window that fills its fields again when it gets the focus back, to show
// what another window changed meanwhile, fills them through Refill: the
// fields typed into keep what was typed, the others show what is stored.
//
// Line edits (mask edits too), editable and plain combo boxes and check
// boxes are watched: what the grower types, picks or clicks makes the
// field typed; what the program sets does not.
class TypedFields : public QObject {
    Q_OBJECT
public:
    explicit TypedFields(QObject *parent = nullptr) : QObject(parent) {}

    void Watch(std::initializer_list<QWidget *> Controls);
    // The window took the control's entry (stored it): no longer typed.
    void Taken(QWidget *Control);
    // Every entry shows what is stored (the window has just filled them).
    void AllTaken();
    bool Typed(QWidget *Control) const;
    // Whether any entry is typed and not taken.
    bool AnyTyped() const { return !typed_.isEmpty(); }

    // Runs Fill, which sets the watched controls from what is stored, and
    // puts back what was typed into them and not taken; those stay typed.
    void Refill(const std::function<void()> &Fill);

    // Escape (no modifier) while entries are typed and not taken gives them
    // up: every entry counts as taken, Show fills the fields from what is
    // stored, and Refocus gives the field that had the focus back its
    // focus, so that the close a second Escape makes stores nothing of what
    // was typed. False for any other key, or with nothing typed: the
    // window's own Escape follows.
    bool GiveUpOnEscape(const QKeyEvent &Event, const std::function<void()> &Show,
                        const std::function<void(QWidget *)> &Refocus);

private:
    void MarkTyped(QWidget *Control) { typed_.insert(Control); }

    QSet<QWidget *> watched_;
    QSet<QWidget *> typed_;
};

// Runs Show, which fills the fields of Window from what is stored (a
// window come back to after batches were written elsewhere), while the edit
// that has Window's focus keeps what the grower typed into it and has not
// left: it stays typed, to be taken against what is now stored when it is
// left. Any other field shows what is stored.
void ShowKeepingTypedEntry(QWidget &Window, const std::function<void()> &Show);

} // namespace brumeo
