#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;

namespace brumeo {

// While a pending row holds the changes of its connection (a house or a crop
// inserted between others), everything written on that connection shares
// the row's fate: a rate stored in another window would vanish with a
// cancelled insert. So when the user goes from the window the row was begun
// in to another window of the program, the row is settled first, as
// CheckBrowseMode settles it: a changed row is posted, an untouched one
// cancelled. When the post is refused (a rule's message, an error shown),
// the user is brought back to that window with the row still pending. A
// window that only gets the activation back when the refusal's box closes
// (a window manager gives it to the box's parent) asks nothing: the user is
// brought back again, so one leave asks once.
//
// The holding window is the program window that was active when the row
// began. The dialogs it opens itself (modal boxes, code pickers, windows
// that are not forms and belong to it) leave the row as it is.
//
// The application object installs one for the whole program.
class HeldRowGuard : public QObject {
    Q_OBJECT
public:
    explicit HeldRowGuard(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Activated(QWidget &window, bool backFromBox);
    // Posts or cancels the held rows for a move to window.
    void SettleFor(QWidget &window);
    void NewHome(QWidget &window);
    void BringHome();
    bool BelongsToHome(const QWidget &window) const;

    // The program window the user works in: the last one activated that is
    // not a dialog of the one before.
    QPointer<QWidget> home_;
    // The windows that lost the activation to a box shown while the held
    // rows were settled and have not had it back yet.
    std::vector<QPointer<QWidget>> leftForBox_;
    bool settling_ = false;
};

} // namespace brumeo
