#include "lp/model/lpsolverrun.h"

#include "lp/model/lpfiles.h"
#include "lp/solver/solverprogram.h"

#include <QFile>
#include <QProcess>

namespace brumeo {

LpSolverRun RunLpSolver(const QString &Folder, const QString &Script, const LpProgress &Progress)
{
    const QString program = Folder + QLatin1Char('/') + QLatin1String(kSolverProgramName);
    const QString report = Folder + QLatin1Char('/') + QLatin1String(kLpReportFile);
    if (QFile::exists(report) && !QFile::remove(report))
        return {false, QStringLiteral("Den gamla LP-lösningen %1 kan inte tas bort.").arg(report)};
    Progress(QStringLiteral("LP-lösaren arbetar med ") + Script, true);
    QProcess solver;
    solver.setWorkingDirectory(Folder);
    solver.start(program, {Script, report});
    if (!solver.waitForStarted(-1))
        return {false, QStringLiteral("LP-lösaren %1 kunde inte startas: %2")
                           .arg(program, solver.errorString())};
    solver.waitForFinished(-1);
    if (solver.exitStatus() != QProcess::NormalExit || solver.exitCode() != 0) {
        const QString said =
            QString::fromLocal8Bit(solver.readAllStandardError()).trimmed().left(2000);
        return {false,
                QStringLiteral("LP-lösaren avslutades med fel (%1).\n%2")
                    .arg(solver.exitStatus() == QProcess::NormalExit ? solver.exitCode() : -1)
                    .arg(said)};
    }
    if (!QFile::exists(report))
        return {false, QStringLiteral("LP-lösaren skrev ingen lösning (%1).").arg(report)};
    Progress(QStringLiteral("LP-lösningen har skrivits till filen ") + report, false);
    return {true, QString()};
}

} // namespace brumeo
