// A plan database from outside: each input is a list of changes made to a
// plan database of the current layout, one a line, as a file of an older
// version or another program could hold it:
//   drop TABLE              the table is missing
//   dropcol TABLE COLUMN    the column is missing
//   addcol TABLE NAME       an extra column; NAME is the rest of the line
//   row TABLE               a row of default values
//   set TABLE COLUMN VALUE  every row takes VALUE (the rest of the line)
// Lines of another form are passed over; a change the database refuses is
// left out. The changes are made with quoted names and bound values here;
// what is tested is the program's side: the check made when a plan is
// opened, the upgrade of a plan it lets through, and a copy of the first
// crop. Each may refuse the plan with its message; SQL it builds must stay
// SQL (no syntax error, no unknown column), and an upgraded plan lacks
// nothing. Seeds: seeds/plandatabase.
#include "core/db/planschema.h"
#include "core/db/schemamodule.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "crops/rules/cropcopy.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/transaction.h"
#include "shell/planfiles.h"
#include "tests/support/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace brumeo;
using fuzz::Check;

// A refusal of the database, not SQL the program built wrongly.
void CheckRefusal(const DbError &e)
{
    const QString text = e.message();
    Check(!text.contains(QLatin1String("syntax error"))
          && !text.contains(QLatin1String("no such column"))
          && !text.contains(QLatin1String("unrecognized token")));
}

void TryExecute(Connection &conn, const QString &sql, const SqlParams &params = {})
{
    try {
        conn.execute(sql, params);
    } catch (const DbError &) {}
}

void ApplyChanges(Connection &conn, const QByteArray &input)
{
    const auto name = [](const QString &n) { return QuotedIdentifier(n); };
    for (const QByteArray &raw : input.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString verb = line.section(u' ', 0, 0);
        const QString table = line.section(u' ', 1, 1);
        if (table.isEmpty())
            continue;
        if (verb == QLatin1String("drop")) {
            TryExecute(conn, QStringLiteral("DROP TABLE ") + name(table));
        } else if (verb == QLatin1String("dropcol")) {
            TryExecute(conn, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                 .arg(name(table), name(line.section(u' ', 2, 2))));
        } else if (verb == QLatin1String("addcol")) {
            TryExecute(conn, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                 .arg(name(table), name(line.section(u' ', 2))));
        } else if (verb == QLatin1String("row")) {
            TryExecute(conn, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name(table)));
        } else if (verb == QLatin1String("set")) {
            TryExecute(conn,
                       QStringLiteral("UPDATE %1 SET %2=?")
                           .arg(name(table), name(line.section(u' ', 2, 2))),
                       {line.section(u' ', 3)});
        }
    }
}

void CopyFirstCrop(Connection &conn)
{
    QString group, code;
    try {
        Statement q = conn.prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt LIMIT 1"));
        if (!q.step())
            return;
        group = q.columnText(0);
        code = q.columnText(1);
    } catch (const DbError &) {
        return;
    }
    Transaction transaction(conn);
    try {
        CopyCrop(conn, {.HGrupp = group,
                        .IDK = code,
                        .NewIDK = QStringLiteral("FUZZCOPY"),
                        .NewNamn = QStringLiteral("Kopia"),
                        .NewHGrupp = group,
                        .CopyBatches = true});
    } catch (const DbError &e) {
        CheckRefusal(e);
    } catch (const SilentAbort &) {}
}

// The folder of the plans: in memory where the system offers a folder
// there, for every input is a plan database written and synced several
// times over, and on a disk the syncs, not the program, took most of each
// run's time.
QString ScratchTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    return memory.isDir() && memory.isWritable()
               ? memory.filePath() + QStringLiteral("/brumeo-fuzz-XXXXXX")
               : QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString scratch = ScratchTemplate();
    static QTemporaryDir dir = scratch.isEmpty() ? QTemporaryDir() : QTemporaryDir(scratch);
    static const QString current = QDir(dir.path()).filePath(QStringLiteral("current.mdb"));
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("plan.mdb"));
    static const bool made = [] {
        Connection conn;
        conn.open(current, Connection::OpenMode::Create);
        TDataModule2(conn).CreateAllTables();
        return true;
    }();
    (void)made;

    QFile::remove(path);
    Check(QFile::copy(current, path));
    {
        Connection conn;
        conn.open(path);
        ApplyChanges(
            conn, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    }

    QStringList upgradable;
    if (!CheckPlanDatabase(path, &upgradable).isEmpty())
        return 0;
    Connection conn;
    conn.open(path);
    PlanFile = QDir(dir.path()).filePath(QStringLiteral("plan.teu"));
    Gnd = GndType{};
    InitGnd();
    Gnd.Version = QStringLiteral("3.10");
    TDataModule2 schema(conn);
    schema.ChooseClimateFile = [] { return true; };
    try {
        schema.UpgradePlan(true);
        Check(MissingPlanSchema(conn).isEmpty());
    } catch (const DbError &e) {
        CheckRefusal(e);
    } catch (const FileError &) {}
    CopyFirstCrop(conn);
    return 0;
}
