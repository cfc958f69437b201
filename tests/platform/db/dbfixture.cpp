#include "tests/platform/db/dbfixture.h"

namespace brumeo::test {

void DbTest::SetUp()
{
    conn.open(dir.file(QStringLiteral("plan.mdb")), Connection::OpenMode::Create);
    conn.executeScript(QStringLiteral(
        "CREATE TABLE Hus(Recnum INTEGER PRIMARY KEY AUTOINCREMENT, Nr SMALLINT NOT NULL,"
        " ID VARCHAR(3) COLLATE NOCASE, Namn VARCHAR(8) COLLATE NOCASE, YtaN FLOAT,"
        " Aktiv BOOLEAN, Kommentar LONGTEXT COLLATE NOCASE, Skala INTEGER DEFAULT 1);"
        "CREATE UNIQUE INDEX Index1_Hus ON Hus(Nr);"
        "CREATE TABLE HusGrupp(Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
        " ID VARCHAR(4) COLLATE NOCASE NOT NULL UNIQUE, Namn VARCHAR(20) COLLATE NOCASE);"
        "CREATE TABLE HusGHus(Recnum INTEGER PRIMARY KEY AUTOINCREMENT,"
        " HusGID VARCHAR(4) COLLATE NOCASE NOT NULL REFERENCES HusGrupp(ID) ON UPDATE CASCADE,"
        " HusNr SMALLINT NOT NULL, Skala INTEGER);"));
}

void DbTest::addHouse(int nr, const QString &id, double area)
{
    conn.execute(QStringLiteral("INSERT INTO Hus(Nr, ID, Namn, YtaN) VALUES (?,?,?,?)"),
                 {nr, id, QStringLiteral("Hus %1").arg(nr), area});
}

int DbTest::count(const QString &table)
{
    return conn.queryValue(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

void DbTest::recordEvents(Dataset &ds, const QString &prefix)
{
    using E = Dataset::Event Dataset::*;
    const std::pair<E, const char *> events[] = {
        {&Dataset::BeforeInsert, "BeforeInsert"}, {&Dataset::AfterInsert, "AfterInsert"},
        {&Dataset::OnNewRecord, "OnNewRecord"},   {&Dataset::BeforeEdit, "BeforeEdit"},
        {&Dataset::AfterEdit, "AfterEdit"},       {&Dataset::BeforePost, "BeforePost"},
        {&Dataset::AfterPost, "AfterPost"},       {&Dataset::BeforeCancel, "BeforeCancel"},
        {&Dataset::AfterCancel, "AfterCancel"},   {&Dataset::BeforeDelete, "BeforeDelete"},
        {&Dataset::AfterDelete, "AfterDelete"},   {&Dataset::BeforeScroll, "BeforeScroll"},
        {&Dataset::AfterScroll, "AfterScroll"},
    };
    for (const auto &[event, name] : events) {
        const QString entry = prefix + QLatin1String(name);
        ds.*event = [this, entry](Dataset &) { log << entry; };
    }
}

} // namespace brumeo::test
