/*
 * Runs one plan operation in a child copy of this test program and lets the parent kill it at a
 * chosen moment, then reads back what the plan's files hold. KilledRunChild spawns the child with
 * the operation in its environment. The child's RunChildOperation says one-byte words over a pipe:
 * 'S' just before the operation starts writing, 'C' when a stop after commit was asked for, and
 * 'E' when it has finished. The parent reads these with Next, kills the child or waits for it, and
 * ReadPlanState turns the plan into comparable text.
 */
#include "tests/shell/killedrun.h"

#include "core/db/maindatamodule.h"
#include "core/db/schemamodule.h"
#include "core/dosimport/dosplanimport.h"
#include "core/planfile/planheader.h"
#include "devplan/rules/cropfilelayout.h"
#include "devplan/rules/cropfilereader.h"
#include "economy/calc/gmcalc.h"
#include "economy/sales/salesimport.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/filedialogs.h"
#include "shell/housesform.h"
#include "shell/mainform.h"
#include "shell/planfiles.h"
#include "shell/startup.h"
#include "tests/support/fixedclock.h"
#include "tests/support/scriptedmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment is copied from here into the child's.
extern char **environ;

namespace brumeo::test {

namespace {

// The spawn actions duplicate the pipe's write end onto this descriptor, so Say in the child
// writes to the parent without any other setup.
constexpr int kChildWords = 3; // the pipe's end in the child

// Writes one byte, which the parent receives through Next. The result of the write is ignored.
void Say(char Word)
{
    (void)::write(kChildWords, &Word, 1);
}

// Builds one "NAME=value" environment entry with the value in UTF-8.
QByteArray Env(const char *Name, const QString &Value)
{
    return QByteArray(Name) + '=' + Value.toUtf8();
}

// Runs the operation Operation on the plan Header in the program's
// windows, in the program folder ProgramDir: File > New of the plan (the
// file dialog answered with its name), File > Open of it, or the plan
// opened and, in the
// houses window, house 3 deleted (the questions answered yes) or given a
// larger area and stored by the navigator's post. The program ends as soon
// as the operation has: closing its windows is no part of it.
bool RunInTheWindows(const QString &Operation, const QString &Header, const QString &ProgramDir)
{
    // The program folder becomes the current directory, since the program works relative to it. If
    // it cannot be set, the run counts as failed.
    if (!QDir::setCurrent(ProgramDir))
        return false;
    ScriptedMessages messages;
    // Every file dialog answers with the plan's header, so File > New and File > Open both land on
    // this plan.
    SetFileDialogHandler([Header](const FileDialogRequest &) { return Header; });
    CreateForms();
    MainForm->show();
    if (Operation == QLatin1String("new")) {
        Say('S');
        MainForm->FileNew();
        if (PlanFile != Header)
            return false;
    } else if (Operation == QLatin1String("open")) {
        Say('S');
        MainForm->FileOpen();
        if (PlanFile != Header)
            return false;
    } else {
        // For the house operations, the opening comes before 'S'. A kill timed from 'S' then falls
        // in the house change, not in the opening.
        MainForm->FileOpen();
        if (PlanFile != Header)
            return false;
        // This is expected to show the houses window, and the check of Ytor below catches when it
        // did not.
        MainForm->MenuItem(QStringLiteral("Odlingsytor1"))->trigger();
        Dataset &hus = MastData->TbHus;
        if (!Ytor || !hus.Locate(QStringLiteral("Nr"), 3))
            return false;
        if (Operation == QLatin1String("housepost")) {
            hus.Edit();
            hus.FieldByName(QStringLiteral("YtaN")).SetValue(2500.0);
            hus.FieldByName(QStringLiteral("YtaB")).SetValue(2700.0);
            Say('S');
            Ytor->DBNavigator1->Button(NavigateBtn::Post)->click();
            // The dataset is back in browse state only when the post stored the row.
            if (hus.State() != DatasetState::Browse)
                return false;
        } else {
            const int houses = hus.RecordCount();
            // These queued answers cover the two questions the delete raises, in this order.
            messages.Answer(ModalResult::Ok).Answer(ModalResult::Yes);
            Say('S');
            Ytor->DBNavigator1->Button(NavigateBtn::Delete)->click();
            // The delete counts only if exactly one house is gone.
            if (hus.RecordCount() != houses - 1)
                return false;
        }
    }
    Say('E');
    // _exit skips stdio's flushing, so buffered log output is flushed first. _exit also runs no
    // destructors and closes no windows.
    std::fflush(nullptr);
    ::_exit(0);
}

} // namespace

// The read end is opened with O_CLOEXEC so the child does not inherit it. dup2 clears that flag on
// descriptor 3, so fd 3 is the only copy of the write end the child keeps.
KilledRunChild::KilledRunChild(const ChildOperation &Operation, const QString &Log)
{
    int pipe[2];
    // If the pipe cannot be made, nothing is spawned.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return;
    // words_ is only set once the pipe exists.
    words_ = pipe[0];
    // The child runs the one test its arguments name: not a shard of this
    // run's tests (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX) nor into its
    // report, whatever GoogleTest settings this run was given.
    std::vector<QByteArray> env;
    // Inherited BRUMEO_CHILD_ and GTEST_ entries are dropped, so only the four set below reach the
    // child.
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("BRUMEO_CHILD_") && !QByteArray(*e).startsWith("GTEST_"))
            env.emplace_back(*e);
    env.push_back(Env("BRUMEO_CHILD_OPERATION", Operation.Name));
    env.push_back(Env("BRUMEO_CHILD_PLAN", Operation.Plan));
    env.push_back(Env("BRUMEO_CHILD_INPUT", Operation.Input));
    // An empty value means the child runs to its end.
    env.push_back(Env("BRUMEO_CHILD_STOP", Operation.StopAfterCommit ? "commit" : ""));
    std::vector<char *> envp;
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // The child is this same test program.
    QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    // The child runs only KilledRunChild.DISABLED_Run. Disabled tests need the second flag to run
    // at all.
    QByteArray filter("--gtest_filter=KilledRunChild.DISABLED_Run");
    QByteArray disabled("--gtest_also_run_disabled_tests");
    char *argv[] = {program.data(), filter.data(), disabled.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], kChildWords);
    const QByteArray log = QFile::encodeName(Log);
    // The child's stdout is appended to the log. This must come before the next action, which
    // points stderr at whatever descriptor 1 then is.
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A failed spawn leaves pid_ at -1, so Kill and Wait do nothing.
    if (::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv, envp.data()) != 0)
        pid_ = -1;
    // Closing the parent's copy of the write end lets the read end reach end-of-file once the
    // child has ended.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
}

// A child still running is killed and reaped before the pipe is closed.
KilledRunChild::~KilledRunChild()
{
    Kill();
    if (words_ >= 0)
        ::close(words_);
}

// Returns the child's next word, or 0 on timeout, end of file, error, or a missing pipe. A
// negative TimeoutMs waits without limit, as poll does.
char KilledRunChild::Next(int TimeoutMs)
{
    if (words_ < 0)
        return 0;
    pollfd p{words_, POLLIN, 0};
    if (::poll(&p, 1, TimeoutMs) <= 0)
        return 0;
    char word = 0;
    return ::read(words_, &word, 1) == 1 ? word : 0;
}

// The child is killed with SIGKILL and then reaped. Setting pid_ to -1 makes later Kill and Wait
// calls do nothing.
void KilledRunChild::Kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Returns true only for a normal exit with status 0. A killed or failing child gives false.
bool KilledRunChild::Wait()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the environment that KilledRunChild's constructor set up. Without an operation or a plan
// there is nothing to run.
bool RunChildOperation()
{
    const QString operation = qEnvironmentVariable("BRUMEO_CHILD_OPERATION");
    const QString header = qEnvironmentVariable("BRUMEO_CHILD_PLAN");
    const QString input = qEnvironmentVariable("BRUMEO_CHILD_INPUT");
    if (operation.isEmpty() || header.isEmpty())
        return false;
    // The runs are compared row by row: the same moment in each.
    FixedClockGuard clock(QDateTime(QDate(2011, 3, 15), QTime(12, 0)));
    // Installs a hook that says 'C' and then sleeps until the parent kills the process, which
    // stops the run at the hook's point.
    if (qEnvironmentVariable("BRUMEO_CHILD_STOP") == QLatin1String("commit"))
        BetweenCommitAndHeader = [] {
            Say('C');
            for (;;)
                ::pause();
        };
    try {
        const QString database = PlanDbPath(header);
        if (operation == QLatin1String("new") || operation == QLatin1String("open")
            || operation == QLatin1String("housedelete") || operation == QLatin1String("housepost"))
            return RunInTheWindows(operation, header, input);
        if (operation == QLatin1String("copy")) {
            // A copy of the plan onto the plan Input, as "Spara en kopia"
            // makes it.
            const QByteArray record = EncodePlanHeader(ReadPlanHeaderFile(header));
            Say('S');
            const QString error = ReplacePlanFiles(database, record, input);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return false;
            }
            Say('E');
            return true;
        }
        // MastData points at this object while the unique_ptr owns it until the function returns.
        auto mast = std::make_unique<TMastData>();
        MastData = mast.get();
        PlanFile = header;
        mast->OpenConn(database);
        Connection &conn = mast->ADOConn;
        if (operation == QLatin1String("cropfile")) {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = file.readAll();
            const CropFileLayout layout = CropFileLayoutOf(conn);
            const CropFileContent content = ParseCropFile(bytes, layout, CropFilePlanOf(conn));
            // A crop file that fails to parse or is refused ends the run before 'S'. Such a run
            // never says start.
            if (!content.Ok() || !CropFileRefusal(conn, content, QStringLiteral("0")).isEmpty())
                return false;
            Say('S');
            ReadWinKultData(conn, layout, content, {QStringLiteral("0"), 1, 1});
        } else if (operation == QLatin1String("dos")) {
            Gnd = ReadPlanHeaderFile(header);
            TDataModule2 schema(conn);
            Say('S');
            ReadDosData(schema, input, sourceDataDir(), false);
        } else if (operation == QLatin1String("sales")) {
            // The sales file Input imported, its reports written into the
            // plan's folder.
            Gnd = ReadPlanHeaderFile(header);
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const SalesFileContent content = ParseSalesFile(file.readAll(), Gnd.PeriodsPerYear);
            // A sales file with no lines is treated as a failure before 'S'.
            if (content.Lines.empty())
                return false;
            Say('S');
            ImportSales(conn, content.Lines, QDate(2011, 3, 15), QFileInfo(header).absolutePath());
        } else if (operation == QLatin1String("grossmargin")) {
            DataModule3->ReadAccessData();
            Say('S');
            TGMCalc1(mast->Calc()).InKalk(true);
        } else {
            return false;
        }
        Say('E');
        return true;
    } catch (const std::exception &e) {
        // Exceptions go to stderr, which is the log, and count as a failed run.
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

// Leftover writes beside the plan are settled first, so the state matches what the next opening of
// the plan would find.
PlanState ReadPlanState(const QString &HeaderPath, const QStringList &FilesBefore)
{
    PlanState state;
    const QString database = PlanDbPath(HeaderPath);
    SettleKilledWritesBesidePlan(HeaderPath, database);
    QFile header(HeaderPath);
    if (header.open(QIODevice::ReadOnly))
        state.Header = header.readAll();
    try {
        Connection conn;
        conn.open(database);
        const QString integrity =
            conn.queryValue(QStringLiteral("PRAGMA integrity_check")).toString();
        // integrity_check answers "ok" when sound. Otherwise its first message becomes the
        // Problem.
        if (integrity != QLatin1String("ok"))
            state.Problem = QStringLiteral("integrity_check: ") + integrity;
        // The foreign key check runs only when integrity passed, so the first problem found is
        // kept.
        if (state.Problem.isEmpty()
            && conn.queryValue(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check"))
                       .toInt()
                   > 0)
            state.Problem = QStringLiteral("foreign_key_check finds rows without their parent");
        QStringList tables;
        Statement names = conn.prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (names.step())
            tables << names.columnText(0);
        for (const QString &table : tables) {
            Statement rows =
                conn.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (rows.step()) {
                QString row = table;
                for (int c = 0; c < rows.columnCount(); ++c) {
                    const QVariant v = rows.columnValue(c);
                    // Each row becomes its table name followed by "|type:text" per column. A NULL
                    // column has no type name, so an empty one is written.
                    row += QLatin1Char('|') + QString::fromLatin1(v.typeName() ? v.typeName() : "")
                           + QLatin1Char(':') + v.toString();
                }
                state.Tables << row;
            }
        }
    } catch (const DbError &e) {
        state.Problem = e.message();
    }
    state.Another = HeaderOfAnotherDatabase(HeaderPath, database);
    const QString folder = QFileInfo(HeaderPath).path();
    // The database's own rollback journal of a transaction that never
    // committed is the database's to handle: it rolls back what that
    // transaction wrote, or is passed over and replaced by the next one.
    const QString journal = QFileInfo(database).fileName() + QStringLiteral("-journal");
    // Hidden files are listed too. Only names absent from FilesBefore count, apart from the
    // database's journal.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (!FilesBefore.contains(name) && name != journal)
            state.Leftovers << QStringLiteral("%1 (%2 bytes)")
                                   .arg(name)
                                   .arg(QFileInfo(QDir(folder).filePath(name)).size());
    return state;
}

} // namespace brumeo::test
