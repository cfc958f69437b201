// Start-up to the first window, beside its floor: a bare Qt window.
//
// Each run is a fresh process (this program started again with --program
// or --bare): the time from the start of the process to the first paint of
// its window, the program's main window after the program's own start
// (the forms created, the main window shown) or a plain window of the same
// size in the same style. The runs go in pairs, the order turned each pair,
// and every run counts, the first included. At the end a table prints the
// start-up beside the bare window with the goal of the ratio (1.5).
//
// Runs in the staged program folder when it exists (the start reads the
// program's files from the working folder). The platform is the
// environment's (offscreen when none is set).
//
//   bench_shell [--runs N]
#include "platform/ui/application.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kLaunchVariable = "BRUMEO_BENCH_LAUNCH_NS";

long long NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Ends the process at the first paint of its window, printing the time
// since the parent started it.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const long long launched = qEnvironmentVariable(kLaunchVariable).toLongLong();
            std::printf("%.3f\n", double(NowNs() - launched) / 1e6);
            std::fflush(stdout);
            _exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int RunProgram(int argc, char **argv)
{
    brumeo::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    brumeo::CreateForms();
    FirstPaint first;
    brumeo::MainForm->installEventFilter(&first);
    brumeo::MainForm->show();
    return QApplication::exec();
}

int RunBare(int argc, char **argv, const QSize &size)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.resize(size);
    FirstPaint first;
    window.installEventFilter(&first);
    window.show();
    return QApplication::exec();
}

// Milliseconds from the start of one run to its first paint, or -1.
double TimeRun(const QString &mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLaunchVariable), QString::number(NowNs()));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(60000))
        return -1;
    bool ok = false;
    const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString app = QString::fromUtf8(BRUMEO_APP_DIR);
    if (QDir(app).exists())
        QDir::setCurrent(app);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"--program")
        return RunProgram(argc, argv);
    if (mode == u"--bare")
        return RunBare(argc, argv, QSize(640, 466)); // the main window's least size

    QCoreApplication parent(argc, argv);
    int runs = 5;
    if (mode == u"--runs" && argc > 2)
        runs = std::clamp(std::atoi(argv[2]), 1, 100);
    std::vector<double> program, bare, ratios;
    for (int i = 0; i < runs; ++i) {
        // The order is turned each pair, so that neither side always runs
        // on what the other left in the caches.
        double p = 0, b = 0;
        if (i % 2 == 0) {
            p = TimeRun(QStringLiteral("--program"));
            b = TimeRun(QStringLiteral("--bare"));
        } else {
            b = TimeRun(QStringLiteral("--bare"));
            p = TimeRun(QStringLiteral("--program"));
        }
        if (p < 0 || b <= 0) {
            std::fprintf(stderr, "run %d did not reach its first window\n", i + 1);
            return 1;
        }
        std::printf("run %2d: start-up %8.1f ms   bare window %8.1f ms\n", i + 1, p, b);
        program.push_back(p);
        bare.push_back(b);
        ratios.push_back(p / b);
    }
    std::printf("\n%-24s %10s %10s %10s %10s %7s %6s\n", "first window", "min ms", "median ms",
                "floor min", "floor med", "ratio", "goal");
    std::printf("%-24s %10.1f %10.1f %10.1f %10.1f %7.2f %6.1f\n", "start-up",
                *std::min_element(program.begin(), program.end()), Median(program),
                *std::min_element(bare.begin(), bare.end()), Median(bare), Median(ratios), 1.5);
    return 0;
}
