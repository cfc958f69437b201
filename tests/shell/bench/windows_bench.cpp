// Every window the main menu opens, on the plan at the model's limits
// (tests/economy/bench/limitplan.h: 12000 batches, 110 houses, 1501
// periods, 250 products with their prices), each timed from its menu item
// to the end of its first paint, offscreen, by the processor time of the
// program (and by the clock).
//
// Each run is a fresh process (this program started again), in a temporary
// copy of the staged program folder with a fresh copy of the plan: the
// program starts as it does (its forms made, its main window shown), opens
// the plan through File > Open and walks every enabled item of the main
// menu once, in menu order, as a cautious user: every question is answered
// No or Cancel, every file dialog Cancel, and every window the item opened
// is closed again. The items that opened a window or a dialog are then
// walked once more in the same order, each window shown again. The table
// gives each item's median over the runs (5 by default) of its first
// opening in a process, the figure the goal (under 1 s) holds for, and the
// median of its opening again. Printouts (their preview windows) and the
// commands that open no window are listed without a goal: their work has
// benchmarks of their own.
//
// Then, again in fresh processes, the memory a printout leaves: the
// resident size of the program with the limit plan open, before the
// gross-margin printout per batch ("6 - Bidr.kalk/omg") and after its
// preview was closed (goal: within 20 MB), and the peak between. And the
// memory closed windows leave: the resident size after the program's
// start, with the limit plan open, after Kulturdata, Försäljningspriser,
// LP > Utvecklingsdata, Bidragskalkyl and Ytplanering were opened and
// closed one after the other (goal: within 30 MB of the plan open), and
// after the plan was closed (goal: within 30 MB of the start); the program
// waits for the user after each step, as between the user's commands.
//
//   bench_shell --windows [--runs N] [--only ITEM,...] [--memory]
//
// --memory runs only the memory figures.
// --only walks only the items named (their menu items' object names, as
// "Kulturdata1"), after File > Open. --keep FOLDER makes the program folder
// and the plan there and leaves them (a run can then be profiled on its
// own: bench_shell --windows-run FOLDER/Run1.teu ITEM, started in FOLDER).
#include "core/planfile/planheader.h"
#include "platform/printengine/previewwindow.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "shell/mainform.h"
#include "shell/planfiles.h"
#include "shell/startup.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/shell/bench/programfolder.h"
#include "tests/shell/bench/windowsbench.h"
#include "tests/shell/menuwalk.h"
#include "tests/support/benchfloor.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace brumeo::test {

namespace {

constexpr double kGoalMs = 1000;

// Notes the first paint of each top-level window.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint)
            if (auto *w = qobject_cast<QWidget *>(Watched); w && w->isWindow())
                painted_.insert(w);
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

private:
    QSet<QWidget *> painted_;
};

enum class Kind { Window, Dialog, Printout, Message, Command };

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
    case Kind::Command:
        break;
    }
    return "command";
}

struct Timed {
    double cpuMs = -1, wallMs = -1;
};

struct Item {
    QAction *action = nullptr;
    QString caption;
    Kind kind = Kind::Command;
    Timed first, again;
};

class Walker {
public:
    Walker()
    {
        qApp->installEventFilter(&paints_);
        previousMessages_ = SetMessageHandler([this](const MessageRequest &Request) {
            ++messages_;
            return CautiousAnswer(Request);
        });
        // A dialog of the program is timed to its first paint, then
        // cancelled.
        previousDriver_ = Dialog::SetModalDriver([this](Dialog &D) {
            paints_.AwaitPaint({&D});
            EndTiming();
            ++dialogs_;
            D.PressButton(ModalResult::Cancel);
        });
        previousFiles_ = SetFileDialogHandler([this](const FileDialogRequest &) {
            ++dialogs_;
            return std::exchange(nextFile_, QString());
        });
        CloseModalWindows(closer_, [this](QWidget *) {
            EndTiming();
            ++dialogs_;
        });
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

    // Triggers the item, times it to the first paint of what it showed,
    // and closes every window it opened, as the user would; the kind of
    // what it opened.
    Kind Walk(QAction *Action, Timed &Time)
    {
        messages_ = dialogs_ = 0;
        ended_ = false;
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
        EndTiming();
        Time = endedAt_;
        bool preview = false;
        for (QWidget *w : opened) {
            preview = preview || qobject_cast<PreviewWindow *>(w);
            w->close();
            if (w->isVisible())
                w->hide();
        }
        QCoreApplication::processEvents();
        if (preview)
            return Kind::Printout;
        if (!opened.isEmpty())
            return Kind::Window;
        if (dialogs_ > 0)
            return Kind::Dialog;
        return messages_ > 0 ? Kind::Message : Kind::Command;
    }

private:
    // The time of the run so far, the first time it is asked in a run.
    void EndTiming()
    {
        if (ended_)
            return;
        ended_ = true;
        endedAt_ = {ProcessCpuMs() - startCpu_, WallMs() - startWall_};
    }

    PaintWatch paints_;
    QTimer closer_;
    QString nextFile_;
    int messages_ = 0, dialogs_ = 0;
    bool ended_ = false;
    double startCpu_ = 0, startWall_ = 0;
    Timed endedAt_;
    MessageHandler previousMessages_;
    Dialog::ModalDriver previousDriver_;
    FileDialogHandler previousFiles_;
};

constexpr const char *kRunFlag = "--windows-run";

// One run, in a process of its own started in the program folder: the
// program's start, the plan at Header opened through File > Open, every
// item walked, and the windows and dialogs walked again. Prints a line a
// item: its name, caption, kind and the processor and clock times of its
// first and second walk (-1 when it was not walked again), tab-separated.
int WalkEveryItem(const QString &Header, const QStringList &Only)
{
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    std::vector<Item> items;
    {
        Walker walker;
        Item open{MainForm->MenuItem(QStringLiteral("FileOpen")),
                  QStringLiteral("Arkiv > Öppna"),
                  Kind::Window,
                  {},
                  {}};
        walker.AnswerFile(Header);
        walker.Walk(open.action, open.first);
        if (PlanFile != Header) {
            std::fprintf(stderr, "the limit plan did not open\n");
            DestroyForms();
            return 1;
        }
        items.push_back(open);

        const std::vector<std::pair<QAction *, QString>> actions = MainMenuItems();
        // Items that end the program or the plan, or open another plan.
        const QSet<QString> left{"FileExit", "FileOpen", "FileNew", "CloseDBMenuChoice",
                                 "FileSaveAs"};
        for (const auto &[action, caption] : actions) {
            if (left.contains(action->objectName()) || !action->isEnabled()
                || (!Only.isEmpty() && !Only.contains(action->objectName())))
                continue;
            Item item{action, caption, Kind::Command, {}, {}};
            item.kind = walker.Walk(action, item.first);
            items.push_back(std::move(item));
        }
        for (Item &item : items)
            if (item.kind == Kind::Window || item.kind == Kind::Dialog) {
                // The plan opened again over itself.
                if (item.action->objectName() == u"FileOpen")
                    walker.AnswerFile(Header);
                walker.Walk(item.action, item.again);
            }
    }
    for (const Item &item : items)
        std::printf("%s\t%s\t%s\t%.3f\t%.3f\t%.3f\t%.3f\n",
                    item.action->objectName().toUtf8().constData(),
                    item.caption.toUtf8().constData(), KindName(item.kind), item.first.cpuMs,
                    item.first.wallMs, item.again.cpuMs, item.again.wallMs);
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
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    double before = 0;
    {
        Walker walker;
        Timed time;
        walker.AnswerFile(Header);
        walker.Walk(MainForm->MenuItem(QStringLiteral("FileOpen")), time);
        QCoreApplication::processEvents();
        before = ResidentMB();
        const Kind kind = walker.Walk(MainForm->MenuItem(QString::fromLatin1(kPrintoutItem)), time);
        if (PlanFile != Header || kind != Kind::Printout) {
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
// The windows whose memory is measured: opened and closed one after the
// other, by their menu items' object names.
constexpr const char *kClosedWindows[] = {"Kulturdata1", "Prisform41", "Kulturdata2",
                                          "Bidragskalkyl", "Ytplanering1"};
constexpr double kClosedGoalMB = 30;

// The program waits for the user a moment, as it does between the user's
// commands (what it gives back when it waits, it gives back now).
void WaitForUser()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// One run of the memory closed windows leave, in a process of its own
// started in the program folder: the resident size after the program's
// start, after the plan at Header was opened through File > Open, after
// the windows of kClosedWindows were opened and closed, and after the
// plan was closed (File > Stäng); the program waits for the user after
// each step. Prints the four sizes and the peak, in MB, tab-separated.
int MeasureClosedWindowsMemory(const QString &Header)
{
    CreateForms();
    MainForm->show();
    QCoreApplication::processEvents();
    WaitForUser();
    const double started = ResidentMB();
    double opened = 0, windowsClosed = 0;
    {
        Walker walker;
        Timed time;
        walker.AnswerFile(Header);
        walker.Walk(MainForm->MenuItem(QStringLiteral("FileOpen")), time);
        WaitForUser();
        opened = ResidentMB();
        for (const char *name : kClosedWindows) {
            if (walker.Walk(MainForm->MenuItem(QString::fromLatin1(name)), time) != Kind::Window
                || PlanFile != Header) {
                std::fprintf(stderr, "%s showed no window on the limit plan\n", name);
                DestroyForms();
                return 1;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            WaitForUser();
        }
        windowsClosed = ResidentMB();
        walker.Walk(MainForm->MenuItem(QStringLiteral("CloseDBMenuChoice")), time);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WaitForUser();
        if (!PlanFile.isEmpty()) {
            std::fprintf(stderr, "the plan was not closed\n");
            DestroyForms();
            return 1;
        }
    }
    std::printf("%.1f\t%.1f\t%.1f\t%.1f\t%.1f\n", started, opened, windowsClosed, ResidentMB(),
                PeakResidentMB());
    std::fflush(stdout);
    DestroyForms();
    return 0;
}

// The limit plan's two files copied into Folder as Grans.teu and Grans.mdb
// (the master copy each run's plan is copied from); the header's path,
// empty when they could not be copied.
QString MakeLimitPlan(const QString &Folder)
{
    const QString header = Folder + QStringLiteral("/Grans.teu");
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

// Each item's walks over the runs, by its name, in the order of the walk.
struct ItemRuns {
    QString name, caption, kind;
    std::vector<double> firstCpu, firstWall, againCpu;
};

bool ReadRun(const QByteArray &Printed, std::vector<ItemRuns> &Items)
{
    bool any = false;
    for (const QByteArray &line : Printed.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 7)
            continue;
        any = true;
        const QString name = QString::fromUtf8(f[0]);
        auto it = std::find_if(Items.begin(), Items.end(),
                               [&](const ItemRuns &r) { return r.name == name; });
        if (it == Items.end())
            it = Items.insert(Items.end(),
                              {name, QString::fromUtf8(f[1]), QString::fromUtf8(f[2]), {}, {}, {}});
        it->firstCpu.push_back(f[3].toDouble());
        it->firstWall.push_back(f[4].toDouble());
        if (f[5].toDouble() >= 0)
            it->againCpu.push_back(f[5].toDouble());
    }
    return any;
}

void PrintItems(const std::vector<ItemRuns> &Items)
{
    std::printf("\n%-58s %-9s %4s %11s %9s %9s %9s %5s\n", "menu item", "opens", "runs",
                "first min", "first med", "wall med", "again med", "goal");
    int overGoal = 0;
    for (const ItemRuns &item : Items) {
        const MinMedian first = MinAndMedian(item.firstCpu);
        const bool held = item.kind == u"window" || item.kind == u"dialog";
        const bool met = first.median < kGoalMs;
        overGoal += held && !met;
        char again[32] = "-";
        if (!item.againCpu.empty())
            std::snprintf(again, sizeof again, "%.1f", MinAndMedian(item.againCpu).median);
        std::printf("%-58s %-9s %4zu %11.1f %9.1f %9.1f %9s %5s\n",
                    item.caption.left(58).toUtf8().constData(), item.kind.toUtf8().constData(),
                    item.firstCpu.size(), first.min, first.median,
                    MinAndMedian(item.firstWall).median, again, held ? (met ? "met" : "NOT") : "-");
    }
    std::printf("\nprocessor time of the program in ms from the menu item to the first paint"
                " (offscreen), each run a fresh process; goal: every window and dialog under"
                " %.0f ms (the median of its first openings); %d over it\n",
                kGoalMs, overGoal);
}

// Runs this program Runs times with Flag and a fresh copy of the plan at
// Master, each in a process of its own started in Folder, each printing
// Fields numbers tab-separated; the numbers of each run into Figures.
bool MemoryRuns(const QString &Folder, const QString &Master, const char *Flag, int Runs,
                int Fields, std::vector<std::vector<double>> &Figures)
{
    for (int run = 1; run <= Runs; ++run) {
        const QString header = CopyPlan(Master, run);
        QProcess child;
        child.setWorkingDirectory(Folder);
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Flag), header});
        const QList<QByteArray> f = child.waitForFinished(600000) && child.exitCode() == 0
                                        ? child.readAllStandardOutput().trimmed().split('\t')
                                        : QList<QByteArray>();
        if (header.isEmpty() || f.size() != Fields) {
            std::fprintf(stderr, "memory run %d (%s) did not end as it should\n", run, Flag);
            return false;
        }
        std::vector<double> &figures = Figures.emplace_back();
        for (const QByteArray &field : f)
            figures.push_back(field.toDouble());
    }
    return true;
}

// The median of field Field over the runs.
double MedianOf(const std::vector<std::vector<double>> &Figures, std::size_t Field)
{
    std::vector<double> values;
    for (const std::vector<double> &f : Figures)
        values.push_back(f[Field]);
    return MinAndMedian(values).median;
}

} // namespace

int RunWindowsBenchmark(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == kMemoryFlag) {
        Application app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quorvel"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        return MeasurePrintoutMemory(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArray(argv[1]) == kClosedWindowsFlag) {
        Application app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quorvel"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        return MeasureClosedWindowsMemory(QString::fromLocal8Bit(argv[2]));
    }
    if (argc >= 3 && QByteArray(argv[1]) == kRunFlag) {
        Application app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quorvel"));
        QApplication::setStyle(QStringLiteral("Fusion"));
        const QStringList only =
            argc > 3 ? QString::fromLatin1(argv[3]).split(u',') : QStringList();
        return WalkEveryItem(QString::fromLocal8Bit(argv[2]), only);
    }
    Application app(argc, argv);
    int runs = 5;
    QString only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs")
            runs = std::clamp(std::atoi(argv[i + 1]), 1, 100);
        else if (QByteArray(argv[i]) == "--only")
            only = QString::fromLatin1(argv[i + 1]);
    }
    bool memoryOnly = false;
    for (int i = 1; i < argc; ++i)
        memoryOnly = memoryOnly || QByteArray(argv[i]) == "--memory";
    QTemporaryDir temporary;
    QString folder = temporary.path();
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--keep") {
            folder = QString::fromLocal8Bit(argv[i + 1]);
            QDir().mkpath(folder);
        }
    if (folder.isEmpty() || !CopyProgramFolder(folder)) {
        std::fprintf(stderr, "the program folder could not be copied\n");
        return 1;
    }
    const QString master = MakeLimitPlan(folder);
    if (master.isEmpty()) {
        std::fprintf(stderr, "the limit plan could not be made\n");
        return 1;
    }
    std::printf("platform: %s\n", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    std::vector<ItemRuns> items;
    for (int run = 1; run <= runs && !memoryOnly; ++run) {
        const QString header = CopyPlan(master, run);
        QProcess child;
        child.setWorkingDirectory(folder);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QString::fromLatin1(kRunFlag), header};
        if (!only.isEmpty())
            arguments << only;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (header.isEmpty() || !child.waitForFinished(1800000) || child.exitCode() != 0
            || !ReadRun(child.readAllStandardOutput(), items)) {
            std::fprintf(stderr, "run %d did not walk the menu\n", run);
            return 1;
        }
        std::printf("run %d walked\n", run);
        std::fflush(stdout);
    }
    if (!memoryOnly)
        PrintItems(items);

    // The printout's memory, each run in a fresh process.
    std::vector<std::vector<double>> printout;
    if (!MemoryRuns(folder, master, kMemoryFlag, runs, 3, printout))
        return 1;
    std::vector<double> kept;
    for (const std::vector<double> &f : printout)
        kept.push_back(f[2] - f[0]);
    std::printf(
        "\nresident MB of the program, median of %d fresh processes: the limit plan open %.1f,"
        " peak while the printout \"6 - Bidr.kalk/omg\" was made and shown %.1f, after its"
        " preview closed %.1f; kept %.1f (least %.1f, most %.1f), goal under %.0f\n",
        runs, MedianOf(printout, 0), MedianOf(printout, 1), MedianOf(printout, 2),
        MinAndMedian(kept).median, *std::min_element(kept.begin(), kept.end()),
        *std::max_element(kept.begin(), kept.end()), kMemoryGoalMB);

    // The memory closed windows and a closed plan leave, each run in a
    // fresh process.
    std::vector<std::vector<double>> closed;
    if (!MemoryRuns(folder, master, kClosedWindowsFlag, runs, 5, closed))
        return 1;
    std::vector<double> windowsKept, planKept;
    for (const std::vector<double> &f : closed) {
        windowsKept.push_back(f[2] - f[1]);
        planKept.push_back(f[3] - f[0]);
    }
    const MinMedian windows = MinAndMedian(windowsKept), plan = MinAndMedian(planKept);
    std::printf("\nresident MB of the program, median of %d fresh processes: started %.1f, the"
                " limit plan open %.1f, after Kulturdata, Försäljningspriser, LP >"
                " Utvecklingsdata, Bidragskalkyl and Ytplanering were opened and closed %.1f,"
                " after the plan was closed %.1f (peak %.1f)\n",
                runs, MedianOf(closed, 0), MedianOf(closed, 1), MedianOf(closed, 2),
                MedianOf(closed, 3), MedianOf(closed, 4));
    std::printf("the windows closed keep %.1f MB over the plan open (least %.1f, most %.1f),"
                " goal under %.0f: %s\n",
                windows.median, windows.min,
                *std::max_element(windowsKept.begin(), windowsKept.end()), kClosedGoalMB,
                windows.median < kClosedGoalMB ? "met" : "NOT met");
    std::printf("the plan closed keeps %.1f MB over the program's start (least %.1f, most %.1f),"
                " goal under %.0f: %s\n",
                plan.median, plan.min, *std::max_element(planKept.begin(), planKept.end()),
                kClosedGoalMB, plan.median < kClosedGoalMB ? "met" : "NOT met");
    return 0;
}

} // namespace brumeo::test
