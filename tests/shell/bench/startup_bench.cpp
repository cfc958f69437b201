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
// each side and their ratios (least to least, median to median) beside the
// goal (1.5).
//
// Runs in the staged program folder when it exists (the start reads the
// program's files from the working folder). The platform is the
// environment's (offscreen when none is set).
//
//   bench_shell [--runs N]
#include "platform/ui/application.h"
#include "shell/mainform.h"
#include "shell/startup.h"
#include "tests/shell/bench/firstpaint.h"

#include <QApplication>
#include <QDir>
#include <QProcess>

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
    double ms = -1; // from the start of the process to the first paint
    QStringList size; // width and height of the window painted
};

// One run of Program to its first paint; ms -1 when it did not get there.
FirstWindow TimeRun(const QString &Program, const QStringList &Arguments)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLaunchVariable), QString::number(MonotonicNs()));
    child.setProcessEnvironment(env);
    child.start(Program, Arguments);
    if (!child.waitForFinished(60000))
        return {};
    QStringList printed =
        QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(u' ');
    bool ok = false;
    const double ms = printed.value(0).toDouble(&ok);
    if (!ok || printed.size() != 3)
        return {};
    return {ms, printed.mid(1)};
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

    QCoreApplication parent(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bareWindow = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_shell_bare");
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
            pw = TimeRun(self, {QStringLiteral("--program")});
            size = pw.size;
            bw = TimeRun(bareWindow, size);
        } else {
            bw = TimeRun(bareWindow, size);
            pw = TimeRun(self, {QStringLiteral("--program")});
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
    const double programMin = *std::min_element(program.begin(), program.end());
    const double bareMin = *std::min_element(bare.begin(), bare.end());
    std::printf("\n%-12s %9s %9s %9s %9s %9s %9s %5s\n", "first window", "min ms", "median ms",
                "floor min", "floor med", "ratio min", "ratio med", "goal");
    std::printf("%-12s %9.1f %9.1f %9.1f %9.1f %9.2f %9.2f %5.1f\n", "start-up", programMin,
                Median(program), bareMin, Median(bare), programMin / bareMin,
                Median(program) / Median(bare), 1.5);
    return 0;
}
