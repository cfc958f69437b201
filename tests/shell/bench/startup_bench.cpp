// Start-up to the first window, beside its floor: a bare Qt window.
//
// Each run is a fresh process: the time from the start of the process to
// the end of the first paint of its window (every child drawn and the frame
// flushed), the program's main window after the
// program's own start (this program started again with --program: the forms
// created, the main window shown) or a plain window of the same size in the
// same style (bench_shell_bare beside it, a program of its own, so that the
// floor pays nothing of this program's size or static start). The runs go
// in pairs, the order turned each pair, and every run counts, the first
// included. At the end a table prints the least and the median time of
// each side and the least and median of the ratios of the pairs, beside
// the goal (1.5).
//
// Runs in a temporary copy of the staged program folder when it exists
// (the start reads the program's files from the working folder and writes
// its settings file there). The platform is QT_QPA_PLATFORM's, offscreen
// when none is set, and the table says which it was.
//
//   bench_shell [--runs N]
//
// With --windows it times every window the main menu opens on the plan at
// the model's limits instead (windows_bench.cpp), with --houses-close the
// close of the houses window after a house was renamed on that plan
// (housesclose_bench.cpp):
//
//   bench_shell --windows [--runs N]
//   bench_shell --houses-close [--runs N] [--limit-order=grouped|time]
#include "platform/ui/application.h"
#include "shell/mainform.h"
#include "shell/startup.h"
#include "tests/shell/bench/firstpaint.h"
#include "tests/shell/bench/programfolder.h"
#include "tests/shell/bench/windowsbench.h"
#include "tests/support/benchfloor.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using brumeo::test::FirstPaint;
using brumeo::test::kLaunchVariable;
using brumeo::test::MonotonicNs;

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

struct FirstWindow {
    double ms = -1;   // from the start of the process to the first paint
    QStringList size; // width and height of the window painted
};

// One run of Program in Folder to its first paint; ms -1 when it did not
// get there.
FirstWindow TimeRun(const QString &Program, const QStringList &Arguments, const QString &Folder)
{
    QProcess child;
    child.setWorkingDirectory(Folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLaunchVariable), QString::number(MonotonicNs()));
    child.setProcessEnvironment(env);
    child.start(Program, Arguments);
    if (!child.waitForFinished(60000))
        return {};
    QStringList printed = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    bool ok = false;
    const double ms = printed.value(0).toDouble(&ok);
    if (!ok || printed.size() != 3)
        return {};
    return {ms, printed.mid(1)};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"--program")
        return RunProgram(argc, argv);
    if (mode.startsWith(u"--windows"))
        return brumeo::test::RunWindowsBenchmark(argc, argv);
    if (mode == u"--houses-close")
        return brumeo::test::RunHousesCloseBenchmark(argc, argv);

    QCoreApplication parent(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !brumeo::test::CopyProgramFolder(folder.path())) {
        std::fprintf(stderr, "the program folder could not be copied to a temporary folder\n");
        return 1;
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    std::printf("platform: %s\n", qPrintable(platform));
    const QString self = QCoreApplication::applicationFilePath();
    const QString bareWindow =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_shell_bare");
    int runs = 5;
    if (mode == u"--runs" && argc > 2)
        runs = std::clamp(std::atoi(argv[2]), 1, 100);
    std::vector<double> program, bare;
    // The bare window takes the size of the main window of the run before.
    QStringList size;
    for (int i = 0; i < runs; ++i) {
        // The order is turned each pair, so that neither side always runs
        // on what the other left in the caches.
        FirstWindow pw, bw;
        if (i % 2 == 0) {
            pw = TimeRun(self, {QStringLiteral("--program")}, folder.path());
            size = pw.size;
            bw = TimeRun(bareWindow, size, folder.path());
        } else {
            bw = TimeRun(bareWindow, size, folder.path());
            pw = TimeRun(self, {QStringLiteral("--program")}, folder.path());
        }
        const double p = pw.ms, b = bw.ms;
        if (p < 0 || b <= 0 || pw.size != bw.size) {
            std::fprintf(stderr, "run %d did not reach its first window\n", i + 1);
            return 1;
        }
        std::printf("run %2d: start-up %8.1f ms   bare window %8.1f ms   (%s)\n", i + 1, p, b,
                    qPrintable(size.join(u'x')));
        program.push_back(p);
        bare.push_back(b);
    }
    const brumeo::test::MinMedian p = brumeo::test::MinAndMedian(program);
    const brumeo::test::MinMedian b = brumeo::test::MinAndMedian(bare);
    const brumeo::test::MinMedian ratio = brumeo::test::PairRatios(program, bare);
    std::printf("\n%-12s %9s %9s %9s %9s %9s %9s %5s   (%s)\n", "first window", "min ms",
                "median ms", "floor min", "floor med", "pair min", "pair med", "goal",
                qPrintable(platform));
    std::printf("%-12s %9.1f %9.1f %9.1f %9.1f %9.2f %9.2f %5.1f\n", "start-up", p.min, p.median,
                b.min, b.median, ratio.min, ratio.median, 1.5);
    return 0;
}
