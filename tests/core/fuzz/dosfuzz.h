#pragma once

// Shared set-up of the fuzz targets of the DOS row-file readers: one plan
// database in memory with a house, the weeks of 2011 as its time axis, two
// crops and a batch, and a DOS folder.
// Each input becomes the reader's file; the reader runs inside a
// transaction that is rolled back afterwards. A reader may refuse the file
// with DosFileError; any other exception or a crash is a finding, and so
// is a stored row the plan cannot use: a text its column cannot hold
// (platform/db/storedtext.h), a house area no house has, a lighting value
// the lighting rule refuses.

#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "core/model/houserow.h"
#include "core/model/lightingrow.h"
#include "platform/db/columntype.h"
#include "platform/db/connection.h"
#include "platform/db/storedtext.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace brumeo::fuzz {

using DosReader = std::function<void(Connection &, const DosFolder &, QStringList &)>;

inline Connection &FuzzPlan()
{
    static Connection conn;
    if (!conn.isOpen()) {
        conn.open(QStringLiteral(":memory:"), Connection::OpenMode::Create);
        TDataModule2(conn).CreateAllTables();
        conn.execute(QStringLiteral("INSERT INTO Hus (Nr, ID, Namn) VALUES (1, 'A', 'Hus A')"));
        // The weeks of 2011, where the seeds' batches lie.
        for (int week = 1; week <= 53; ++week)
            conn.execute(
                QStringLiteral("INSERT INTO TidAxel (W, TmSW, M, TmSM) VALUES (?, ?, 0, '')"),
                {(2011 << 16) + week, DosPeriodText((2011 << 16) + week)});
        for (const char *crop : {"ROS", "TUL"})
            conn.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) "
                                        "VALUES (1, '0', ?, ?)"),
                         {QString::fromLatin1(crop), QString::fromLatin1(crop)});
        conn.execute(QStringLiteral("INSERT INTO Omg (Rnum, HGrupp, IDK, ID, OmgNr) "
                                    "VALUES (1, '0', 'ROS', 'a', 1)"));
    }
    return conn;
}

// Whether every row the readers may have written holds what the plan can
// use.
inline bool StoredRowsFit(Connection &conn)
{
    // The width of each text column of a table (0 for the other columns),
    // in the order of its columns.
    static std::map<QString, std::vector<int>> widths;
    for (const char *table : {"Hus", "TidAxel", "EAPris", "Produkter", "Pris", "Klt", "ArbRad",
                              "ArbMom", "Belysn", "Omg", "OmgRad", "Odl", "OdlRad"}) {
        std::vector<int> &width = widths[QString::fromLatin1(table)];
        if (width.empty()) {
            Statement columns =
                conn.prepare(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"));
            columns.bind({QString::fromLatin1(table)});
            while (columns.step()) {
                int w = 0;
                width.push_back(
                    FieldTypeFromDeclaration(columns.columnText(0), &w) == FieldType::String ? w
                                                                                             : 0);
            }
        }
        Statement rows = conn.prepare(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        while (rows.step()) {
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QString name = rows.columnName(c);
                const int w = width[static_cast<std::size_t>(c)];
                if (w > 0 && StoredTextFault(rows.columnText(c), TextColumnRuleOf(name, w)))
                    return false;
                if (rows.isNull(c))
                    continue;
                const QLatin1StringView t(table);
                if (t == QLatin1StringView("Hus") && (name == u"YtaN" || name == u"YtaB")
                    && !HouseAreaProblem(rows.columnDouble(c), QString()).isEmpty())
                    return false;
                if (t == QLatin1StringView("Belysn")
                    && !LightingValueProblem(LightingValueOf(name), rows.columnDouble(c), QString())
                            .isEmpty())
                    return false;
            }
        }
    }
    return true;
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
    if (!StoredRowsFit(conn))
        std::abort();
    return 0;
}

} // namespace brumeo::fuzz
