// Every window the main menu opens, on the plan at the model's limits
// (tests/economy/bench/limitplan.h: 12000 batches, 110 houses, 1501
// periods, 250 products with their prices) in both its orders (each crop's
// batches together, and in time order), each timed as the grower waits for
// it: from its menu item until what it opened has painted with its data,
// has become the active window with no box over it and the program answers
// a key (the work it posted after the show and its activation done), by the
// clock (and by the program's processor time); and its close, from the
// close until the program answers a key again. Beside each, in the same
// run, a bare window of the same size timed alike, and the machine's load,
// so that a loaded machine shows in both figures.
//
// Each run is a fresh process (this program started again), in a temporary
// copy of the staged program folder with a fresh copy of the plan: the
// program starts as it does (its forms made, its main window shown), opens
// the plan through File > Open and walks every enabled item of the main
// menu once, in menu order (the area planning last: leaving it undone
// would have the printouts that need it refused). Every message box and
// dialog on the way is shown, as on screen, and answered once it has
// painted and the program answers (its time counted): as a cautious user
// (No, Cancel, OK) but for
// the printouts, whose questions are answered as by a user who wants the
// printout (Yes, OK); every file dialog Cancel; every window the item
// opened is closed again. The program waits for the user a moment after
// each item, as between the user's commands. The items that opened a
// window or a dialog are then walked once more in the same order, each
// window shown again. The table gives each item's median over the runs (5
// by default) of its first opening in a process and of its close, the
// figures the goal (under 0.5 s each by the clock) holds for, the median of
// its opening again, and the boxes it showed (judged: no box twice in one
// command). Printouts (their preview windows) and the commands that open no
// window are timed without a goal on time: their work has benchmarks of
// their own.
//
// Then, again in fresh processes, the memory a printout leaves: the
// resident size of the program with the limit plan open, before the
// gross-margin printout per batch ("6 - Bidr.kalk/omg") and after its
// preview was closed (goal: within 20 MB), and the peak between. And the
// memory closed windows leave: every window of the menu (as the walks
// found them) opened and closed one after the other, the resident size
// after each (goal: within 30 MB of the plan open, for each), and after
// the plan was closed (goal: within 30 MB of the program's start).
//
//   bench_shell --windows [--runs N] [--only ITEM,...] [--memory]
//                         [--limit-order=grouped|time]
//
// --memory prints only the memory figures (one walk untimed finds the
// windows); --limit-order runs only the plan in that order.
// --only walks only the items named (their menu items' object names, as
// "Kulturdata1"), after File > Open. --keep FOLDER makes the program folder
// and the plans there and leaves them (a run can then be profiled on its
// own: bench_shell --windows-run FOLDER/Run1.teu ITEM, started in FOLDER).
#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "platform/printengine/previewwindow.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "print/printoutentries.h"
#include "shell/mainform.h"
#include "shell/planfiles.h"
#include "shell/startup.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/shell/bench/programfolder.h"
#include "tests/shell/bench/windowsbench.h"
#include "tests/shell/menuwalk.h"
#include "tests/support/benchfloor.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace brumeo::test {

namespace {

constexpr double kGoalMs = 500;

// How the walk answers what an item asks: as a cautious user (No, Cancel,
// OK), or, for the printouts, as a user who wants the printout (Yes, OK).
enum class Answers { Cautious, Willing };

ModalResult AnswerOf(const MessageRequest &Request, Answers Policy)
{
    if (Policy == Answers::Cautious)
        return CautiousAnswer(Request);
    for (ModalResult answer : {ModalResult::Yes, ModalResult::Ok})
        for (ModalResult offered : Request.buttons)
            if (offered == answer)
                return answer;
    return CautiousAnswer(Request);
}

// Runs the program's pending work until the event loop has nothing left to
// do (a bounded number of passes).
void AwaitIdle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::sendPostedEvents();
    for (int pass = 0; pass < 500 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass)
        QCoreApplication::sendPostedEvents();
}

// Under a window manager a window shown becomes the active one a moment
// later, and the work of its activation follows: the wait goes on until one
// of Windows is active and no box is up over it (at most two seconds by the
// clock), asleep while no event comes. Where no window is active and no
// modal one is shown (a platform without a window manager, once a box shown
// over the window has closed), the window is activated as a window manager
// gives the focus back to the window under a closed box.
void AwaitActivation(const QSet<QWidget *> &Windows)
{
    const double until = WallMs() + 2000;
    const auto active = [&Windows] {
        return Windows.isEmpty()
               || (Windows.contains(QApplication::activeWindow())
                   && !QApplication::activeModalWidget());
    };
    QTimer wake;
    wake.start(50);
    while (!active() && WallMs() < until) {
        if (!QApplication::activeWindow() && !QApplication::activeModalWidget())
            for (QWidget *w : Windows)
                if (w->isVisible()) {
                    w->activateWindow();
                    break;
                }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// A key that no window of the program takes, typed as the program next
// turns to its queue of events (behind the work queued before it), to the
// window that has the focus then (a modal window when one is up): the
// program has answered once the key reaches that window's control. The key
// is taken off on its way, so that nothing of the program sees it.
class KeyProbe : public QObject {
public:
    static constexpr Qt::Key kKey = Qt::Key_F35;

    KeyProbe() { qApp->installEventFilter(this); }
    ~KeyProbe() override { qApp->removeEventFilter(this); }
    KeyProbe(const KeyProbe &) = delete;
    KeyProbe &operator=(const KeyProbe &) = delete;

    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        const QEvent::Type type = Event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease
             || type == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(Event)->key() == kKey) {
            answered_ = answered_ || type == QEvent::KeyPress;
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

    // Types the key and runs the program's events until it is answered (at
    // most two seconds by the clock). A key that a box shown meanwhile kept
    // from its window is typed again, to the window that has the focus then.
    void Await()
    {
        answered_ = false;
        const double until = WallMs() + 2000;
        QTimer wake;
        wake.start(20);
        double sent = -1;
        while (!answered_ && WallMs() < until) {
            if (sent < 0 || WallMs() - sent > 40) {
                QMetaObject::invokeMethod(this, &KeyProbe::Type, Qt::QueuedConnection);
                sent = WallMs();
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    void Type()
    {
        if (answered_)
            return;
        QWindow *window = nullptr;
        if (QWidget *modal = QApplication::activeModalWidget())
            window = modal->windowHandle();
        if (!window)
            window = QGuiApplication::focusWindow();
        if (!window && QApplication::activeWindow())
            window = QApplication::activeWindow()->windowHandle();
        if (!window)
            window = MainForm->windowHandle();
        QTest::keyClick(window, kKey);
    }

    bool answered_ = false;
};

// Notes the first paint of each top-level window, and answers each modal
// window (a message box, a dialog) once it has painted and its work is
// done, as the user would answer it on screen.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            if (auto *w = qobject_cast<QWidget *>(Watched); w && w->isWindow()) {
                painted_.insert(w);
                if (w->isModal() && !answering_.contains(w) && Answer) {
                    answering_.insert(w);
                    QPointer<QWidget> box(w);
                    QMetaObject::invokeMethod(
                        qApp,
                        [this, box] {
                            answering_.remove(box.data());
                            if (box && box->isVisible()) {
                                AwaitIdle();
                                if (box && box->isVisible())
                                    Answer(box);
                            }
                        },
                        Qt::QueuedConnection);
                }
            }
        return QObject::eventFilter(Watched, Event);
    }
    void Forget() { painted_.clear(); }
    // Runs the event loop's pending work until each of Windows has painted
    // (a bounded number of passes).
    void AwaitPaint(const QSet<QWidget *> &Windows)
    {
        for (int pass = 0; pass < 50; ++pass) {
            QCoreApplication::processEvents();
            if (std::all_of(Windows.begin(), Windows.end(),
                            [this](QWidget *w) { return painted_.contains(w); }))
                return;
        }
    }
    // Answers a modal window that has painted.
    std::function<void(QWidget *)> Answer;

private:
    QSet<QWidget *> painted_, answering_;
};

enum class Kind { Window, Dialog, Printout, Message, Refused, Command };

const char *KindName(Kind K)
{
    switch (K) {
    case Kind::Window:
        return "window";
    case Kind::Dialog:
        return "dialog";
    case Kind::Printout:
        return "printout";
    case Kind::Message:
        return "message";
    case Kind::Refused:
        return "refused";
    case Kind::Command:
        break;
    }
    return "command";
}

struct Timed {
    double cpuMs = -1, wallMs = -1;
    // From the close (the window closed, the dialog's button pressed) until
    // the program answers again.
    double closeCpuMs = -1, closeWallMs = -1;
    // The boxes shown from the item until what it opened was closed, their
    // texts' starts.
    QStringList boxes;
    // The size of the first window it opened (the main window's when none).
    QSize size;
};

struct Item {
    QAction *action = nullptr;
    QString caption;
    Kind kind = Kind::Command;
    Timed first, again;
    // A bare window of the item's window's size shown right after its
    // first walk, timed alike (the clock only), and the machine's load then.
    double bareWallMs = -1, load = 0;
    // Whether its first walk left the plan's area planning undone where it
    // was done before.
    bool clearedAreaPlan = false;
};

// A box's text as the table lists it: its start, on one line.
QString BoxLine(const QString &Text)
{
    QString line = Text.simplified();
    return line.size() > 60 ? line.left(57) + QStringLiteral("...") : line;
}

class Walker {
public:
    Walker()
    {
        qApp->installEventFilter(&paints_);
        // Every box is shown on screen and answered once it has painted.
        previousMessages_ = SetMessageHandler([this](const MessageRequest &Request) {
            ++messages_;
            time_.boxes << BoxLine(Request.text);
            answers_.push_back(AnswerOf(Request, policy_));
            return ShowMessageOnScreen(Request);
        });
        // The program's dialogs run their own event loop, as on screen.
        previousDriver_ = Dialog::SetModalDriver({});
        previousFiles_ = SetFileDialogHandler([this](const FileDialogRequest &) {
            ++dialogs_;
            return std::exchange(nextFile_, QString());
        });
        paints_.Answer = [this](QWidget *Modal) { AnswerModal(Modal); };
        // A modal window left unanswered for a second (one that never
        // painted) is closed, so that the walk goes on.
        closer_.setInterval(1000);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal == stuck_) {
                ++dialogs_;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            stuck_ = modal;
        });
        closer_.start();
    }
    ~Walker()
    {
        closer_.stop();
        qApp->removeEventFilter(&paints_);
        SetFileDialogHandler(previousFiles_);
        Dialog::SetModalDriver(previousDriver_);
        SetMessageHandler(previousMessages_);
    }
    Walker(const Walker &) = delete;
    Walker &operator=(const Walker &) = delete;

    // The next file dialog chooses Path.
    void AnswerFile(const QString &Path) { nextFile_ = Path; }

    // Triggers the item and times it until what it showed has painted, is
    // the active window with no box over it and the program answers a key
    // (every box and dialog on the way, its activation's among them, shown
    // and answered as the user would answer it); closes every window it
    // opened, as the user would, and times the close until the program
    // answers a key again; the kind of what it opened. Policy: how its
    // questions are answered.
    Kind Walk(QAction *Action, Timed &Time, Answers Policy = Answers::Cautious)
    {
        messages_ = dialogs_ = 0;
        answers_.clear();
        policy_ = Policy;
        opened_ = closing_ = false;
        time_ = {};
        paints_.Forget();
        const QSet<QWidget *> before = ShownWindows();
        startCpu_ = ProcessCpuMs();
        startWall_ = WallMs();
        Action->trigger();
        QSet<QWidget *> opened;
        for (QWidget *w : ShownWindows())
            if (!before.contains(w))
                opened.insert(w);
        paints_.AwaitPaint(opened);
        AwaitActivation(opened);
        AwaitIdle();
        probe_.Await();
        EndOpen();
        if (closing_)
            EndClose();
        bool preview = false;
        for (QWidget *w : opened) {
            preview = preview || qobject_cast<PreviewWindow *>(w);
            if (!time_.size.isValid() || qobject_cast<PreviewWindow *>(w))
                time_.size = w->size();
        }
        if (!time_.size.isValid())
            time_.size = MainForm->size();
        if (!opened.isEmpty()) {
            closeCpu_ = ProcessCpuMs();
            closeWall_ = WallMs();
            for (QWidget *w : opened) {
                w->close();
                if (w->isVisible())
                    w->hide();
            }
            AwaitIdle();
            probe_.Await();
            closing_ = true;
            EndClose();
        }
        Time = time_;
        if (preview)
            return Kind::Printout;
        if (!opened.isEmpty())
            return Kind::Window;
        if (dialogs_ > 0)
            return Kind::Dialog;
        if (messages_ > 0)
            return time_.boxes.contains(BoxLine(AreaPlanningFirstText())) ? Kind::Refused
                                                                          : Kind::Message;
        return Kind::Command;
    }

    // A bare window of Size (the floor of a window's opening) shown, timed
    // by the clock as an item's opening is (painted, active and answering a
    // key), and closed.
    double BareWindowMs(QSize Size)
    {
        paints_.Forget();
        QWidget window;
        window.setWindowTitle(QStringLiteral("bare"));
        window.resize(Size);
        const double start = WallMs();
        window.show();
        paints_.AwaitPaint({&window});
        AwaitActivation({&window});
        AwaitIdle();
        probe_.Await();
        const double ms = WallMs() - start;
        window.close();
        AwaitIdle();
        return ms;
    }

private:
    // A modal window that has painted, answered: a box by the answer its
    // request took, a dialog of the program Cancel (a cautious walk: the
    // dialog is what the item opens, its close is timed) or OK; any other
    // modal window is closed.
    void AnswerModal(QWidget *Modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(Modal)) {
            const ModalResult answer = answers_.empty() ? ModalResult::Cancel : answers_.back();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == ButtonText(answer)) {
                    button->click();
                    return;
                }
            box->reject();
            return;
        }
        ++dialogs_;
        auto *dialog = qobject_cast<Dialog *>(Modal);
        if (policy_ == Answers::Cautious && !opened_) {
            // The dialog is what the item opened: it answers a key.
            probe_.Await();
            EndOpen();
            closing_ = true;
            closeCpu_ = ProcessCpuMs();
            closeWall_ = WallMs();
        }
        if (dialog) {
            dialog->PressButton(policy_ == Answers::Cautious ? ModalResult::Cancel
                                                             : ModalResult::Ok);
            // OK refused (a field the dialog wants filled): Cancel.
            if (dialog->isVisible())
                dialog->PressButton(ModalResult::Cancel);
        } else if (auto *platform = qobject_cast<QDialog *>(Modal))
            platform->reject();
        else
            Modal->close();
    }
    // The time of the opening, the first time it is asked in a walk.
    void EndOpen()
    {
        if (opened_)
            return;
        opened_ = true;
        time_.cpuMs = ProcessCpuMs() - startCpu_;
        time_.wallMs = WallMs() - startWall_;
    }
    void EndClose()
    {
        time_.closeCpuMs = ProcessCpuMs() - closeCpu_;
        time_.closeWallMs = WallMs() - closeWall_;
    }

    PaintWatch paints_;
    KeyProbe probe_;
    QTimer closer_;
    QPointer<QWidget> stuck_;
    QString nextFile_;
    int messages_ = 0, dialogs_ = 0;
    std::vector<ModalResult> answers_;
    Answers policy_ = Answers::Cautious;
    bool opened_ = false, closing_ = false;
    double startCpu_ = 0, startWall_ = 0, closeCpu_ = 0, closeWall_ = 0;
    Timed time_;
    MessageHandler previousMessages_;
    Dialog::ModalDriver previousDriver_;
    FileDialogHandler previousFiles_;
};

// The program waits for the user a moment, as it does between the user's
// commands (what it gives back when it waits, it gives back now).
void WaitForUser()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// The program started as it does (its forms made, its main window shown),
// waiting for the user.
void StartProgram()
{
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    WaitForUser();
}

// The plan at Header opened through File > Open by Walker; false (said on
// standard error, the forms gone) when it did not open.
bool OpenPlanThroughMenu(Walker &W, const QString &Header, Timed &Time)
{
    W.AnswerFile(Header);
    W.Walk(MainForm->MenuItem(QStringLiteral("FileOpen")), Time);
    if (PlanFile == Header)
        return true;
    std::fprintf(stderr, "the limit plan did not open\n");
    DestroyForms();
    return false;
}

// Items walked after every other one: opening the area planning starts it
// anew, and closing it unfinished leaves the plan not planned, so that the
// printouts that need the planning done are refused after it.
const QSet<QString> &ItemsWalkedLast()
{
    static const QSet<QString> last{QStringLiteral("Ytplanering1")};
    return last;
}

// Every enabled item of the main menu, in menu order (those that undo the
// area planning last), but those that end the program or the plan or open
// another plan; only those named in Only (their object names) when it is
// not empty.
std::vector<std::pair<QAction *, QString>> ItemsToWalk(const QStringList &Only)
{
    static const QSet<QString> left{"FileExit", "FileOpen", "FileNew", "CloseDBMenuChoice",
                                    "FileSaveAs"};
    std::vector<std::pair<QAction *, QString>> items;
    for (const auto &[action, caption] : MainMenuItems())
        if (!left.contains(action->objectName()) && action->isEnabled()
            && (Only.isEmpty() || Only.contains(action->objectName())))
            items.emplace_back(action, caption);
    std::stable_partition(items.begin(), items.end(), [](const auto &item) {
        return !ItemsWalkedLast().contains(item.first->objectName());
    });
    return items;
}

constexpr const char *kRunFlag = "--windows-run";

// How an item's questions are answered: a printout's as by a user who wants
// it made, every other item's as by a cautious user.
Answers PolicyOf(const QString &Caption)
{
    const QString printouts = MainForm->TopMenu(TMainForm::kUtskrifterMenu)->title().remove(u'&');
    return Caption.startsWith(printouts + QStringLiteral(" > ")) ? Answers::Willing
                                                                 : Answers::Cautious;
}

// A text as one field of a printed line (no tab, no line break).
QByteArray Field(const QString &Text)
{
    QString field = Text;
    field.replace(u'\t', u' ').replace(u'\n', u' ');
    return field.toUtf8();
}

// One run, in a process of its own started in the program folder: the
// program's start, the plan at Header opened through File > Open, every
// item walked, each followed by a bare window of its window's size timed
// alike, and the windows and dialogs walked again; the program waits for
// the user after each step, as between the user's commands. Prints a line
// an item, tab-separated: its name, caption, kind, the processor and clock
// times of its first and second walk (-1 when it was not walked again) and
// of the close of its first walk (-1 when nothing was closed), the bare
// window's clock time, the machine's load, whether it left the area
// planning undone (1) and the boxes of its first walk (their texts'
// starts, separated by " | ").
int WalkEveryItem(const QString &Header, const QStringList &Only)
{
    StartProgram();
    std::vector<Item> items;
    {
        Walker walker;
        const auto pairedBare = [&walker](Item &Walked) {
            WaitForUser();
            Walked.bareWallMs = walker.BareWindowMs(Walked.first.size);
            Walked.load = MachineLoad();
            WaitForUser();
        };
        Item open;
        open.action = MainForm->MenuItem(QStringLiteral("FileOpen"));
        open.caption = QStringLiteral("Arkiv > Öppna");
        open.kind = Kind::Window;
        if (!OpenPlanThroughMenu(walker, Header, open.first))
            return 1;
        pairedBare(open);
        items.push_back(open);
        for (const auto &[action, caption] : ItemsToWalk(Only)) {
            Item item;
            item.action = action;
            item.caption = caption;
            const bool planned = IsCalcFlag(kAreaPlanDone);
            item.kind = walker.Walk(action, item.first, PolicyOf(caption));
            item.clearedAreaPlan = planned && !IsCalcFlag(kAreaPlanDone);
            pairedBare(item);
            items.push_back(std::move(item));
        }
        for (Item &item : items)
            if (item.kind == Kind::Window || item.kind == Kind::Dialog) {
                // The plan opened again over itself.
                if (item.action->objectName() == u"FileOpen")
                    walker.AnswerFile(Header);
                walker.Walk(item.action, item.again, PolicyOf(item.caption));
                WaitForUser();
            }
    }
    for (const Item &item : items)
        std::printf("%s\t%s\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.2f\t%d\t%s\n",
                    item.action->objectName().toUtf8().constData(),
                    Field(item.caption).constData(), KindName(item.kind), item.first.cpuMs,
                    item.first.wallMs, item.again.cpuMs, item.again.wallMs,
                    item.first.closeCpuMs, item.first.closeWallMs, item.bareWallMs, item.load,
                    int(item.clearedAreaPlan),
                    Field(item.first.boxes.join(QStringLiteral(" | "))).constData());
    std::fflush(stdout);
    DestroyForms();
    return 0;
}

constexpr const char *kMemoryFlag = "--windows-memory";
// The printout whose memory is measured: the gross margin per batch.
constexpr const char *kPrintoutItem = "Bidrkalkomg1";
constexpr double kMemoryGoalMB = 20;

// One run of the printout's memory, in a process of its own started in the
// program folder: the program's start, the plan at Header opened through
// File > Open, the resident size before the printout, the printout shown
// and its preview closed, the resident size after. Prints the resident
// size before, the peak of the process and the resident size after, in MB,
// tab-separated.
int MeasurePrintoutMemory(const QString &Header)
{
    StartProgram();
    double before = 0;
    {
        Walker walker;
        Timed time;
        if (!OpenPlanThroughMenu(walker, Header, time))
            return 1;
        QCoreApplication::processEvents();
        before = ResidentMB();
        const Kind kind = walker.Walk(MainForm->MenuItem(QString::fromLatin1(kPrintoutItem)), time,
                                      Answers::Willing);
        if (kind != Kind::Printout) {
            std::fprintf(stderr, "the printout was not shown on the limit plan\n");
            DestroyForms();
            return 1;
        }
        // The closed preview goes with the events after its close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::printf("%.1f\t%.1f\t%.1f\n", before, PeakResidentMB(), ResidentMB());
    std::fflush(stdout);
    DestroyForms();
    return 0;
}

constexpr const char *kClosedWindowsFlag = "--windows-closed-memory";
constexpr double kClosedGoalMB = 30;

// One run of the memory closed windows leave, in a process of its own
// started in the program folder: the program's start, the plan at Header
// opened through File > Open, the windows of the menu (the items named in
// Windows) opened and closed one after the other in menu order, and the
// plan closed (File > Stäng); the program waits for the user after each
// step. Prints the resident size after the start and with the plan open
// ("start" line), a line a window (its item's name, caption, kind, the
// resident size before it and after it was closed), and the resident size
// after the plan was closed and the peak ("end" line), in MB,
// tab-separated; each resident size followed by its part that is no file's
// (the program's heap and other memory of its own, without its code).
int MeasureClosedWindowsMemory(const QString &Header, const QStringList &Windows)
{
    StartProgram();
    const double started = ResidentMB(), startedHeap = ResidentHeapMB();
    {
        Walker walker;
        Timed time;
        if (!OpenPlanThroughMenu(walker, Header, time))
            return 1;
        WaitForUser();
        std::printf("start\t%.1f\t%.1f\t%.1f\t%.1f\n", started, ResidentMB(), startedHeap,
                    ResidentHeapMB());
        for (const auto &[action, caption] : ItemsToWalk(Windows)) {
            const double before = ResidentMB(), beforeHeap = ResidentHeapMB();
            const Kind kind = walker.Walk(action, time);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            WaitForUser();
            std::printf("%s\t%s\t%s\t%.1f\t%.1f\t%.1f\t%.1f\n",
                        action->objectName().toUtf8().constData(), caption.toUtf8().constData(),
                        KindName(kind), before, ResidentMB(), beforeHeap, ResidentHeapMB());
            if (PlanFile != Header) {
                std::fprintf(stderr, "%s closed the limit plan\n", qPrintable(caption));
                DestroyForms();
                return 1;
            }
        }
        walker.Walk(MainForm->MenuItem(QStringLiteral("CloseDBMenuChoice")), time);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WaitForUser();
        if (!PlanFile.isEmpty()) {
            std::fprintf(stderr, "the plan was not closed\n");
            DestroyForms();
            return 1;
        }
    }
    std::printf("end\t%.1f\t%.1f\t%.1f\n", ResidentMB(), PeakResidentMB(), ResidentHeapMB());
    std::fflush(stdout);
    DestroyForms();
    return 0;
}

// The limit plan in Order, its two files copied into Folder (the master
// copy each run's plan is copied from); the header's path, empty when they
// could not be copied.
QString MakeLimitPlan(const QString &Folder, LimitOrder Order)
{
    const QString header = Folder
                           + (Order == LimitOrder::Grouped ? QStringLiteral("/Grans.teu")
                                                           : QStringLiteral("/GransTid.teu"));
    SetLimitOrder(Order);
    FixturePlan &plan = LimitPlan();
    const bool copied = QFile::copy(plan.HeaderPath(), header)
                        && QFile::copy(plan.DatabasePath(), PlanDbPath(header));
    FreeLimitPlan();
    return copied ? header : QString();
}

// A fresh copy of the plan at Master for one run; its header's path.
QString CopyPlan(const QString &Master, int Run)
{
    const QString header = QFileInfo(Master).absolutePath() + QStringLiteral("/Run%1.teu").arg(Run);
    for (const QString &path : {header, PlanDbPath(header)})
        QFile::remove(path);
    if (!QFile::copy(Master, header) || !QFile::copy(PlanDbPath(Master), PlanDbPath(header)))
        return QString();
    return header;
}

// This program run in a process of its own, started in Folder with Flag, a
// fresh copy of the plan at Master (run Run) and Extra; what it printed,
// empty when it did not end as it should.
QByteArray RunChild(const QString &Folder, const QString &Master, int Run, const char *Flag,
                    const QStringList &Extra = {})
{
    const QString header = CopyPlan(Master, Run);
    if (header.isEmpty())
        return {};
    QProcess child;
    child.setWorkingDirectory(Folder);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(Flag), header} + Extra);
    if (!child.waitForFinished(1800000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput();
}

// Each item's walks over the runs, by its name, in the order of the walk.
struct ItemRuns {
    QString name, caption, kind;
    std::vector<double> firstCpu, firstWall, againWall, closeCpu, closeWall, bareWall, load,
        boxes;
    // The boxes of each run, as the first run showed them, and the runs
    // that showed others.
    QString boxTexts;
    int otherBoxes = 0;
    // Whether a run showed one box again within one command (the same box
    // for each of many rows, where one box should name them all).
    bool repeatedBox = false;
    bool clearedAreaPlan = false;
};

// Whether Boxes (a run's, as printed) holds one box twice: two boxes whose
// texts start alike (their first 20 characters, before the row they name).
bool RepeatsABox(const QString &Boxes)
{
    QSet<QString> starts;
    for (const QString &box : Boxes.split(QStringLiteral(" | "), Qt::SkipEmptyParts)) {
        const QString start = box.left(20);
        if (starts.contains(start))
            return true;
        starts.insert(start);
    }
    return false;
}

bool ReadRun(const QByteArray &Printed, std::vector<ItemRuns> &Items)
{
    bool any = false;
    for (const QByteArray &line : Printed.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 13)
            continue;
        any = true;
        const QString name = QString::fromUtf8(f[0]);
        auto it = std::find_if(Items.begin(), Items.end(),
                               [&](const ItemRuns &r) { return r.name == name; });
        const QString boxes = QString::fromUtf8(f[12]);
        if (it == Items.end()) {
            it = Items.insert(Items.end(), ItemRuns{});
            it->name = name;
            it->caption = QString::fromUtf8(f[1]);
            it->kind = QString::fromUtf8(f[2]);
            it->boxTexts = boxes;
        } else if (boxes != it->boxTexts) {
            ++it->otherBoxes;
        }
        it->firstCpu.push_back(f[3].toDouble());
        it->firstWall.push_back(f[4].toDouble());
        if (f[6].toDouble() >= 0)
            it->againWall.push_back(f[6].toDouble());
        if (f[7].toDouble() >= 0) {
            it->closeCpu.push_back(f[7].toDouble());
            it->closeWall.push_back(f[8].toDouble());
        }
        it->bareWall.push_back(f[9].toDouble());
        it->load.push_back(f[10].toDouble());
        it->clearedAreaPlan = it->clearedAreaPlan || f[11] == "1";
        it->repeatedBox = it->repeatedBox || RepeatsABox(boxes);
        it->boxes.push_back(boxes.isEmpty() ? 0 : double(boxes.count(QStringLiteral(" | ")) + 1));
    }
    return any;
}

// The median of Values as a column, "-" for none.
std::string MedianColumn(const std::vector<double> &Values, const char *Format = "%.1f")
{
    if (Values.empty())
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, Format, MinAndMedian(Values).median);
    return text;
}

void PrintItems(const std::vector<ItemRuns> &Items)
{
    std::printf("\n%-52s %-8s %4s %8s %8s %8s %8s %7s %5s %8s %8s %5s %5s\n", "menu item",
                "opens", "runs", "cpu min", "cpu med", "clock", "bare", "ratio", "boxes",
                "again", "close", "load", "goal");
    int overGoal = 0, repeating = 0;
    for (const ItemRuns &item : Items) {
        const MinMedian cpu = MinAndMedian(item.firstCpu);
        const bool held = item.kind == u"window" || item.kind == u"dialog";
        const bool fast =
            MinAndMedian(item.firstWall).median < kGoalMs
            && (item.closeWall.empty() || MinAndMedian(item.closeWall).median < kGoalMs);
        overGoal += held && !fast;
        repeating += item.repeatedBox;
        const char *goal = item.repeatedBox ? "NOT" : !held ? "-" : fast ? "met" : "NOT";
        std::printf("%-52s %-8s %4zu %8.1f %8.1f %8.1f %8.1f %7.2f %5s %8s %8s %5.1f %5s\n",
                    item.caption.left(52).toUtf8().constData(), item.kind.toUtf8().constData(),
                    item.firstCpu.size(), cpu.min, cpu.median,
                    MinAndMedian(item.firstWall).median, MinAndMedian(item.bareWall).median,
                    PairRatios(item.firstWall, item.bareWall).median,
                    MedianColumn(item.boxes, "%.0f").c_str(), MedianColumn(item.againWall).c_str(),
                    MedianColumn(item.closeWall).c_str(), MinAndMedian(item.load).median, goal);
    }
    std::printf(
        "\nclock time in ms (and the program's processor time, \"cpu\") from the menu item until"
        " what it opened has painted with its data, is the active window with no box over it"
        " and the program answers a key handed to its window as Qt hands it a typed one, every"
        " box and dialog"
        " on the way (its activation's among them) shown and answered once painted (a"
        " printout's questions as by a user who wants it); \"bare\": a bare window of the same"
        " size shown right after it in the same run, timed alike, and \"ratio\" the two pair by"
        " pair (a loaded machine moves both); \"boxes\" the boxes it showed; \"again\" its"
        " second opening, \"close\" from the close of what it opened until the program answers"
        " a key again; \"load\" the machine's at its runs; each run a fresh process; goal:"
        " every window and dialog opens and closes in under %.0f ms by the clock (the medians"
        " of its first openings), %d over it; and no command shows one box twice (one box"
        " names every row it is about), %d does\n",
        kGoalMs, overGoal, repeating);
    std::printf("\nboxes each item showed (from the item until what it opened was closed):\n");
    for (const ItemRuns &item : Items) {
        if (item.boxTexts.isEmpty() && item.otherBoxes == 0)
            continue;
        std::printf("  %s: %s%s\n", item.caption.toUtf8().constData(),
                    item.boxTexts.isEmpty() ? "none" : item.boxTexts.toUtf8().constData(),
                    item.otherBoxes > 0 ? qPrintable(QStringLiteral(" (other boxes in %1 runs)")
                                                         .arg(item.otherBoxes))
                                        : "");
    }
    for (const ItemRuns &item : Items)
        if (item.kind == u"refused")
            std::printf("%s was refused: the area planning was not done when it was walked\n",
                        item.caption.toUtf8().constData());
    for (const ItemRuns &item : Items)
        if (item.clearedAreaPlan)
            std::printf("%s left the area planning undone: the items after it that need it"
                        " are refused\n",
                        item.caption.toUtf8().constData());
}

// The median of Values (0 for none).
double Median(const std::vector<double> &Values)
{
    return MinAndMedian(Values).median;
}

// The printout's memory over Runs fresh processes.
bool PrintPrintoutMemory(const QString &Folder, const QString &Master, int Runs)
{
    std::vector<double> before, peak, after, kept;
    for (int run = 1; run <= Runs; ++run) {
        const QList<QByteArray> f =
            RunChild(Folder, Master, run, kMemoryFlag).trimmed().split('\t');
        if (f.size() != 3) {
            std::fprintf(stderr, "memory run %d of the printout did not end as it should\n", run);
            return false;
        }
        before.push_back(f[0].toDouble());
        peak.push_back(f[1].toDouble());
        after.push_back(f[2].toDouble());
        kept.push_back(after.back() - before.back());
    }
    std::printf(
        "\nresident MB of the program, median of %d fresh processes: the limit plan open %.1f,"
        " peak while the printout \"6 - Bidr.kalk/omg\" was made and shown %.1f, after its"
        " preview closed %.1f; kept %.1f (least %.1f, most %.1f), goal under %.0f\n",
        Runs, Median(before), Median(peak), Median(after), Median(kept),
        *std::min_element(kept.begin(), kept.end()), *std::max_element(kept.begin(), kept.end()),
        kMemoryGoalMB);
    return true;
}

// Each window's memory over the runs of MeasureClosedWindowsMemory, by its
// item's name, in the order of the walk.
struct ClosedRuns {
    QString name, caption;
    // Over the plan open, its part that is no file's, and over the size
    // before the window.
    std::vector<double> kept, keptHeap, own;
};

// The memory closed windows (the items named in Windows) and a closed plan
// leave, over Runs fresh processes; false when a run did not end as it
// should.
bool PrintClosedWindowsMemory(const QString &Folder, const QString &Master, int Runs,
                              const QStringList &Windows)
{
    std::vector<ClosedRuns> items;
    std::vector<double> started, opened, closed, peak, planKept, planKeptHeap;
    for (int run = 1; run <= Runs; ++run) {
        const QByteArray printed =
            RunChild(Folder, Master, run, kClosedWindowsFlag, {Windows.join(u',')});
        double open = -1, openHeap = 0, startHeap = 0;
        bool ended = false;
        for (const QByteArray &line : printed.split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 5 && f[0] == "start") {
                started.push_back(f[1].toDouble());
                open = f[2].toDouble();
                opened.push_back(open);
                startHeap = f[3].toDouble();
                openHeap = f[4].toDouble();
            } else if (f.size() == 4 && f[0] == "end") {
                closed.push_back(f[1].toDouble());
                peak.push_back(f[2].toDouble());
                planKept.push_back(closed.back() - started.back());
                planKeptHeap.push_back(f[3].toDouble() - startHeap);
                ended = true;
            } else if (f.size() == 7 && open >= 0) {
                const QString name = QString::fromUtf8(f[0]);
                auto it = std::find_if(items.begin(), items.end(),
                                       [&](const ClosedRuns &r) { return r.name == name; });
                if (it == items.end())
                    it = items.insert(items.end(), {name, QString::fromUtf8(f[1]), {}, {}, {}});
                it->kept.push_back(f[4].toDouble() - open);
                it->keptHeap.push_back(f[6].toDouble() - openHeap);
                it->own.push_back(f[4].toDouble() - f[3].toDouble());
            }
        }
        if (!ended) {
            std::fprintf(stderr, "memory run %d of the closed windows did not end as it should\n",
                         run);
            return false;
        }
    }
    std::printf("\nresident MB of the program after each window of the menu was opened and"
                " closed, one after the other in menu order, median of %d fresh processes: over"
                " the limit plan open (and its part that is no file's: heap, no code), and over"
                " the size before the window\n",
                Runs);
    std::printf("%-58s %9s %9s %9s %5s\n", "window", "kept", "of heap", "its own", "goal");
    int over = 0;
    for (const ClosedRuns &item : items) {
        const bool met = Median(item.kept) < kClosedGoalMB;
        over += !met;
        std::printf("%-58s %9.1f %9.1f %9.1f %5s\n", item.caption.left(58).toUtf8().constData(),
                    Median(item.kept), Median(item.keptHeap), Median(item.own),
                    met ? "met" : "NOT");
    }
    const MinMedian plan = MinAndMedian(planKept);
    std::printf("started %.1f, the limit plan open %.1f, after the plan was closed %.1f (peak"
                " %.1f)\n",
                Median(started), Median(opened), Median(closed), Median(peak));
    std::printf("goal: every closed window keeps under %.0f MB over the plan open; %d over it\n",
                kClosedGoalMB, over);
    std::printf("the plan closed keeps %.1f MB over the program's start (least %.1f, most %.1f;"
                " of heap %.1f), goal under %.0f: %s\n",
                plan.median, plan.min, *std::max_element(planKept.begin(), planKept.end()),
                Median(planKeptHeap), kClosedGoalMB,
                plan.median < kClosedGoalMB ? "met" : "NOT met");
    return true;
}

// The program's application object for a run in a process of its own.
void SetUpChild()
{
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
}

QStringList OnlyItems(int argc, char **argv, int Index)
{
    return argc > Index ? QString::fromLatin1(argv[Index]).split(u',') : QStringList();
}

} // namespace

int RunWindowsBenchmark(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3) {
        const QByteArray flag = argv[1];
        const QString header = QString::fromLocal8Bit(argv[2]);
        if (flag == kMemoryFlag) {
            Application app(argc, argv);
            SetUpChild();
            return MeasurePrintoutMemory(header);
        }
        if (flag == kClosedWindowsFlag) {
            Application app(argc, argv);
            SetUpChild();
            return MeasureClosedWindowsMemory(header, OnlyItems(argc, argv, 3));
        }
        if (flag == kRunFlag) {
            Application app(argc, argv);
            SetUpChild();
            return WalkEveryItem(header, OnlyItems(argc, argv, 3));
        }
    }
    Application app(argc, argv);
    int runs = 5;
    QStringList only;
    QString folder;
    bool memoryOnly = false;
    std::vector<LimitOrder> orders{LimitOrder::Grouped, LimitOrder::Time};
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = argv[i];
        const bool valued = i + 1 < argc;
        if (argument == "--runs" && valued)
            runs = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (argument == "--only" && valued)
            only = QString::fromLatin1(argv[++i]).split(u',');
        else if (argument == "--keep" && valued)
            folder = QString::fromLocal8Bit(argv[++i]);
        else if (argument == "--memory")
            memoryOnly = true;
        else if (argument == "--limit-order=grouped")
            orders = {LimitOrder::Grouped};
        else if (argument == "--limit-order=time")
            orders = {LimitOrder::Time};
    }
    QTemporaryDir temporary;
    if (folder.isEmpty())
        folder = temporary.path();
    else
        QDir().mkpath(folder);
    if (folder.isEmpty() || !CopyProgramFolder(folder)) {
        std::fprintf(stderr, "the program folder could not be copied\n");
        return 1;
    }
    std::printf("platform: %s\n", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    for (const LimitOrder order : orders) {
        const QString master = MakeLimitPlan(folder, order);
        if (master.isEmpty()) {
            std::fprintf(stderr, "the limit plan could not be made\n");
            return 1;
        }
        std::printf("\n%s\n", order == LimitOrder::Grouped
                                  ? "limit plan, each crop's batches together:"
                                  : "limit plan in time order (the crop and the product change "
                                    "from batch to batch):");
        std::fflush(stdout);
        // The memory figures alone take the windows from one walk.
        std::vector<ItemRuns> items;
        std::vector<double> loads; // the machine's, at the end of each run
        for (int run = 1; run <= (memoryOnly ? 1 : runs); ++run) {
            if (!ReadRun(RunChild(folder, master, run, kRunFlag,
                                  only.isEmpty() ? QStringList() : QStringList{only.join(u',')}),
                         items)) {
                std::fprintf(stderr, "run %d did not walk the menu\n", run);
                return 1;
            }
            loads.push_back(MachineLoad());
            std::printf("run %d walked (machine load %.1f)\n", run, loads.back());
            std::fflush(stdout);
        }
        if (!memoryOnly) {
            PrintItems(items);
            std::printf("machine load over the runs: %.1f-%.1f\n",
                        *std::min_element(loads.begin(), loads.end()),
                        *std::max_element(loads.begin(), loads.end()));
        }
        QStringList windows;
        for (const ItemRuns &item : items)
            if (item.kind == u"window" && item.name != u"FileOpen")
                windows << item.name;
        if (!PrintPrintoutMemory(folder, master, runs)
            || (!windows.isEmpty() && !PrintClosedWindowsMemory(folder, master, runs, windows)))
            return 1;
        std::fflush(stdout);
    }
    return 0;
}

} // namespace brumeo::test
