#include "lp/model/lpexport.h"

#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "lp/model/lpareatypes.h"
#include "lp/model/lpcollect.h"
#include "lp/model/lpearnings.h"
#include "lp/model/lperrors.h"
#include "lp/model/lpfiles.h"
#include "lp/model/lpgutters.h"
#include "lp/model/lpkey.h"
#include "lp/model/lpscript.h"
#include "lp/model/qpscript.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/files/wholefile.h"

#include <QFile>

namespace brumeo {

namespace {

QString InFolder(const QString &Folder, const char *Name)
{
    return Folder + QLatin1Char('/') + QLatin1String(Name);
}

void OpenForWriting(WholeFile &File)
{
    if (!File.open(QIODevice::WriteOnly))
        throw LpFileError(File.Failure());
}

void Commit(WholeFile &File)
{
    if (const QString failure = File.Commit(); !failure.isEmpty())
        throw LpFileError(failure);
}

// The copy for the solver, whole or not at all.
void CopyWhole(const QString &From, const QString &To)
{
    QFile source(From);
    if (!source.open(QIODevice::ReadOnly))
        throw LpFileError(From + QStringLiteral(": ") + source.errorString());
    WholeFile target(To);
    OpenForWriting(target);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty())
            throw LpFileError(From + QStringLiteral(": ") + source.errorString());
        if (target.write(chunk) != chunk.size())
            break; // the failure is told by the commit
    }
    Commit(target);
}

// The minimums written as the batches' starting sizes: the plan may ask
// first.
bool MinimumsAsStartSizes(const LpOptions &O)
{
    if (!O.Kvadratisk)
        return false;
    if (!O.LPVal[9])
        return true;
    return AskYes(QStringLiteral("Ska minimigränser skrivas in som omgångsstorlek?"));
}

void StoreStartSizes(Connection &Conn, const std::vector<std::pair<int, double>> &Sizes)
{
    if (Sizes.empty())
        return;
    // Each batch by its own row: two lanes' batches may share a number.
    for (const auto &[recnum, size] : Sizes)
        WriteBatchVersions(Conn, recnum, {.SimAntal = size});
}

LpExportOutcome Export(CalcState &Calc, TDataModule3 &Loader, Connection &Conn, LpExportForm Form,
                       const QString &Folder, const LpProgress &Progress)
{
    Progress(QStringLiteral("Skriver LP-data till fil"), true);
    Transaction tx(Conn);
    LpCollected collected = CollectLpModel(Calc, Loader, Conn, Form, Progress);
    const LpModel &model = collected.Model;
    if (const QString missing = MissingAreaTypesProblem(model); !missing.isEmpty())
        throw LpExportRefused(missing);
    if (const QString gutters = UncountedGuttersProblem(model); !gutters.isEmpty())
        throw LpExportRefused(gutters);
    if (const LpEarnings earnings = FreeBatchEarnings(model); !earnings.Causes.isEmpty()) {
        if (earnings.NoneEarns)
            throw LpExportRefused(NothingEarnsText(earnings));
        if (!AskYes(SomeEarnNothingQuestion(earnings)))
            throw LpExportDeclined();
    }
    const QString copy = InFolder(Folder, kLpScriptCopyFile);
    if (QFile::exists(copy) && !QFile::remove(copy))
        throw LpFileError(copy + QStringLiteral(": kan inte tas bort"));

    const bool startSizes = !model.Batches.empty() && MinimumsAsStartSizes(model.Options);
    const QString linearPath = InFolder(Folder, kLpScriptFile);
    WholeFile linear(linearPath);
    OpenForWriting(linear);
    const LpScriptResult written =
        WriteLpScript(model, linear, startSizes, collected.GroupBatchCount, Progress);
    Commit(linear);
    // Which batch each variable stands for, with the script it goes with:
    // the report names batches by numbers that move when the plan changes.
    // Written after the scripts, so that a failed export leaves the key of
    // the scripts before it.
    const auto writeKey = [&] {
        if (const QString failure = WriteWholeFile(InFolder(Folder, kLpKeyFile),
                                                   LpKeyText(LpKeyOf(model, Conn, linearPath)));
            !failure.isEmpty())
            throw LpFileError(failure);
    };
    if (!written.HasBatches) {
        writeKey();
        ChangeDatabaseAndHeader(Conn, [] {}); // the header with the results it marks
        tx.commit();
        ShowInfo(0, QStringLiteral("Ingen kultur odlas under planeringsperioden"));
        if (model.Options.LPVal[8] && !model.Options.Kvadratisk)
            CopyWhole(linearPath, copy);
        return {};
    }
    Progress(QStringLiteral("Indata för LP-optimering har skrivits till filen ") + linearPath,
             false);

    QString solverScript = linearPath;
    if (model.Options.Kvadratisk) {
        solverScript = InFolder(Folder, kQpScriptFile);
        QFile source(linearPath);
        if (!source.open(QIODevice::ReadOnly))
            throw LpFileError(linearPath + QStringLiteral(": ") + source.errorString());
        WholeFile quadratic(solverScript);
        OpenForWriting(quadratic);
        WriteQpScript(written, source, quadratic, Progress);
        Commit(quadratic);
    }
    writeKey();
    StoreStartSizes(Conn, written.StartSizes);
    ChangeDatabaseAndHeader(Conn, [] {}); // the header with the results it marks
    tx.commit();
    if (model.Options.LPVal[8])
        CopyWhole(solverScript, copy);
    if (model.Options.Kvadratisk)
        ShowInfoText(QStringLiteral("Indata för QP-optimering har skrivits till filen ")
                     + solverScript + QStringLiteral(" "));
    return {solverScript, written.FreeBatches};
}

} // namespace

LpExportOutcome MakeLPMatrix(CalcState &Calc, TDataModule3 &Loader, Connection &Conn,
                             LpExportForm Form, const QString &Folder, const LpProgress &Progress)
{
    const auto flagsBefore = Gnd.CalcFlags;
    try {
        LpExportOutcome outcome = Export(Calc, Loader, Conn, Form, Folder, Progress);
        // The batch list built at the start still holds what a new build
        // would read: the export writes only the batches' results and start
        // sizes, which the list does not hold.
        ShowStatus(QString());
        return outcome;
    } catch (...) {
        // The engine's results were rolled back with the transaction, and
        // the plan's state is what it was.
        Calc.GMStored.Rows.clear();
        Gnd.CalcFlags = flagsBefore;
        ShowStatus(QString());
        throw;
    }
}

} // namespace brumeo
