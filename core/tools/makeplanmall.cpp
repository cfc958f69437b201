// Build-time tool: writes the template database that every new plan is
// copied from, holding every table of the current layout and no rows except
// the default house group.

#include "core/db/schemamodule.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeplanmall <output file>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString tmp = out + ".tmp";
    QFile::remove(tmp);
    try {
        brumeo::Connection conn;
        conn.open(tmp, brumeo::Connection::OpenMode::Create);
        {
            brumeo::Transaction tx(conn);
            brumeo::TDataModule2 schema(conn);
            schema.CreateAllTables();
            tx.commit();
        }
        conn.close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "makeplanmall: %s\n", e.what());
        QFile::remove(tmp);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(tmp, out)) {
        std::fprintf(stderr, "makeplanmall: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
