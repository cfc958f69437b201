#pragma once

// Shared set-up of the fuzz targets of the DOS row-file readers: one plan
// database in memory with a house, two crops and a batch, and a DOS folder.
// Each input becomes the reader's file; the reader runs inside a
// transaction that is rolled back afterwards. A reader may refuse the file
// with DosFileError; any other exception or a crash is a finding.

#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrowfiles.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace brumeo::fuzz {

using DosReader = std::function<void(Connection &, const DosFolder &, QStringList &)>;

inline Connection &FuzzPlan()
{
    static Connection conn;
    if (!conn.isOpen()) {
        conn.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
        TDataModule2(conn).CreateAllTables();
        conn.execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Hus A')"));
        for (const char *crop : {"ROS", "TUL"})
            conn.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) "
                                        "VALUES (1, '0', ?, ?)"),
                         {QString::fromLatin1(crop), QString::fromLatin1(crop)});
        conn.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr) "
                                    "VALUES (1, '0', 'ROS', 'a', 1)"));
    }
    return conn;
}

inline int RunDosReader(const std::uint8_t *data, std::size_t size, const char *fileName,
                        const DosReader &reader)
{
    static QTemporaryDir dir;
    Connection &conn = FuzzPlan();
    {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(fileName)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    const DosFolder folder(QDir(dir.path()).filePath(QStringLiteral("GND.TXT")));
    Transaction transaction(conn);
    QStringList skipped;
    try {
        reader(conn, folder, skipped);
    } catch (const DosFileError &) {}
    return 0;
}

} // namespace brumeo::fuzz
