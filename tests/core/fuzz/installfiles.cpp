// Feeds arbitrary bytes to the readers of the installation's text files, as
// each of them: the calculation headings ("Kalkrub.csv") into the plan
// header, the chart of accounts ("PLANRUBS.csv") and the printout list
// ("UTSKrub.csv") into a new plan's tables, inside a transaction that is
// rolled back. Bad lines are passed over and reported; a file is refused
// only as unreadable (FileError). Seeds: seeds/installfiles (the files the
// program installs).
#include "core/db/schemamodule.h"
#include "core/planfile/calcheadings.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/support/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using brumeo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static QTemporaryDir dir;
    static Connection conn;
    static TDataModule2 *schema = nullptr;
    if (!schema) {
        conn.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
        schema = new TDataModule2(conn);
        schema->CreateAllTables();
    }
    for (const char *name : {"Kalkrub.csv", "PLANRUBS.csv", "UTSKrub.csv"}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }

    Gnd = GndType{};
    ReadKalkRub(dir.path());

    Transaction transaction(conn);
    conn.execute(QStringLiteral("DELETE FROM Kontoplan"));
    conn.execute(QStringLiteral("DELETE FROM Utskrifter"));
    int accounts = 0, printouts = 0;
    try {
        accounts = schema->WriteKontoplan(dir.path());
        printouts = schema->WriteUtsk(dir.path());
    } catch (const FileError &) {
        // Only a file larger than any installation file is unreadable here.
        Check(size > std::size_t(kInstallFileLimit));
        return 0;
    }
    Check(conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Kontoplan")).toInt() == accounts);
    Check(conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Utskrifter")).toInt() == printouts);
    return 0;
}
