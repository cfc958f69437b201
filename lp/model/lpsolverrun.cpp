/*
 * Runs the solver program as a blocking child process in Folder and turns each failure into a
 * message for the grower. The old report is removed first, so a report found afterwards can only
 * come from this run. The program is checked before the working text is shown. RunLpSolver clears
 * the progress text after any failure.
 */
#include "lp/model/lpsolverrun.h"

#include "core/planfile/globsettings.h"
#include "lp/model/lpfiles.h"
#include "lp/solver/solverprogram.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace brumeo {

namespace {

LpSolverRun SolverRunOutcome(const QString &Folder, const QString &Script,
                             const LpProgress &Progress)
{
    const QString program = Folder + QLatin1Char('/') + QLatin1String(kSolverProgramName);
    const QString report = Folder + QLatin1Char('/') + QLatin1String(kLpReportFile);
    // If an old report cannot be removed, the run stops, so a stale solution can never be read as
    // a new one.
    if (QFile::exists(report) && !QFile::remove(report))
        return {false, ProgramText("Den gamla LP-lösningen %1 kan inte tas bort.",
                                   "The old LP solution %1 cannot be removed.")
                           .arg(report)};
    if (!QFileInfo(program).isFile())
        return {false, ProgramText("LP-lösaren hittades inte: %1",
                                   "The LP solver was not found: %1")
                           .arg(program)};
    Progress(ProgramText("LP-lösaren arbetar med ", "The LP solver is working on ") + Script, true);
    QProcess solver;
    solver.setWorkingDirectory(Folder);
    // The solver is started with the script and the report path as its two arguments and runs with
    // Folder as its working directory.
    solver.start(program, {Script, report});
    // A timeout of -1 means the wait has no limit; the caller blocks until the process has started
    // or failed to start.
    if (!solver.waitForStarted(-1))
        return {false, ProgramText("LP-lösaren %1 kunde inte startas.",
                                   "The LP solver %1 could not be started.")
                           .arg(program)};
    solver.waitForFinished(-1);
    // A crash is reported with code -1; the solver's standard error is trimmed and kept to its
    // first 2000 characters.
    if (solver.exitStatus() != QProcess::NormalExit || solver.exitCode() != 0) {
        const QString said =
            QString::fromLocal8Bit(solver.readAllStandardError()).trimmed().left(2000);
        return {false, ProgramText("LP-lösaren avslutades med fel (%1).\n%2",
                                   "The LP solver ended with an error (%1).\n%2")
                           .arg(solver.exitStatus() == QProcess::NormalExit ? solver.exitCode()
                                                                            : -1)
                           .arg(said)};
    }
    // A clean exit with code 0 still fails if no report file was written.
    if (!QFile::exists(report))
        return {false, ProgramText("LP-lösaren skrev ingen lösning (%1).",
                                   "The LP solver wrote no solution (%1).")
                           .arg(report)};
    Progress(ProgramText("LP-lösningen har skrivits till filen ",
                         "The LP solution has been written to the file ") +
                 report,
             false);
    return {true, QString()};
}

} // namespace

LpSolverRun RunLpSolver(const QString &Folder, const QString &Script, const LpProgress &Progress)
{
    const LpSolverRun run = SolverRunOutcome(Folder, Script, Progress);
    // A run that failed leaves no "working" text behind; its message says
    // what happened.
    if (!run.Ok)
        Progress(QString(), true);
    return run;
}

} // namespace brumeo
