/*
 * Checks a benchmark's plan in the order File > Open does: the header is read, then matched to its
 * database, then the database is checked. The first refusal found is returned. The Require
 * functions pass any refusal to EndUnlessEmpty, which prints it and ends the process with status
 * 1.
 */
#include "tests/support/bench/openableplan.h"

#include "core/planfile/planheader.h"
#include "core/planfile/fileerror.h"
#include "shell/planfiles.h"
#include "tests/support/fixtureplan.h"

#include <cstdio>
#include <cstdlib>

namespace brumeo::test {

namespace {

// The check of the database alone; a database that lacks what an upgrade
// adds is refused too.
QString DatabaseRefusal(const QString &DbPath)
{
    QStringList upgradable;
    const QString refusal = CheckPlanDatabase(DbPath, &upgradable);
    // A refusal from the check itself wins; otherwise a non-empty upgradable list turns an
    // accepted database into a refusal, its entries joined by ", ".
    if (!refusal.isEmpty() || upgradable.isEmpty())
        return refusal;
    return QStringLiteral("%1 lacks %2").arg(DbPath, upgradable.join(QStringLiteral(", ")));
}

void EndUnlessEmpty(const QString &Refusal, const char *Name)
{
    if (Refusal.isEmpty())
        return;
    std::fprintf(stderr, "the benchmark's plan %s is one the program does not open: %s\n", Name,
                 Refusal.toUtf8().constData());
    std::exit(1);
}

} // namespace

QString OpenRefusal(const QString &HeaderPath)
{
    const QString db = PlanDbPath(HeaderPath);
    // A header that cannot be read refuses before the database is looked at.
    try {
        ReadPlanHeaderFile(HeaderPath);
    } catch (const FileError &error) {
        return error.message();
    }
    if (const QString another = HeaderOfAnotherDatabase(HeaderPath, db); !another.isEmpty())
        return another;
    return DatabaseRefusal(db);
}

void RequireOpenablePlan(const QString &HeaderPath, const char *Name)
{
    EndUnlessEmpty(OpenRefusal(HeaderPath), Name);
}

void RequireUsableDatabase(const QString &DbPath, const char *Name)
{
    EndUnlessEmpty(DatabaseRefusal(DbPath), Name);
}

void RequireOpenablePlan(FixturePlan &Plan, const char *Name)
{
    // The header is written first so that the read in OpenRefusal sees the plan's current header.
    Plan.WriteHeader();
    RequireOpenablePlan(Plan.HeaderPath(), Name);
}

} // namespace brumeo::test
