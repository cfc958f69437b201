#pragma once

// For tests that write a solver's report by hand: the key of a model
// written from the plan as it stands, in Folder beside the report. Every
// batch of the plan is a variable named as the export names it ("OMG" and
// its running number, "OMGR" and its row where batches share a number),
// and the key goes with the linear script of Folder (a small one is
// written first when there is none, so that a report written afterwards is
// not older than its model).
//
//   test::WriteLpKeyOfPlan(plan.Conn(), folder.path());
//   ... write WINLINDO.OUT ...
//   ReadLP(plan.Conn(), LpImportInFolder(folder.path(), false));

#include "lp/model/lpfiles.h"
#include "lp/model/lpkey.h"
#include "platform/db/connection.h"
#include "platform/files/wholefile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo::test {

inline void WriteLpKeyOfPlan(Connection &Conn, const QString &Folder)
{
    const QString script = Folder + QLatin1Char('/') + QLatin1String(kLpScriptFile);
    if (!QFile::exists(script)) {
        ASSERT_EQ(WriteWholeFile(script, "MAX\r\nEND\r\n"), QString());
    }
    LpKey key;
    key.Plan = LpKeyPlan(Conn);
    key.Model = LpModelFingerprint(script);
    key.LastRecnum = Conn.queryValue(QStringLiteral("SELECT MAX(Recnum) FROM Omg")).toLongLong();
    Statement q = Conn.prepare(
        QStringLiteral("SELECT Recnum, Rnum, HGrupp, IDK, ID,"
                       " (SELECT COUNT(*) FROM Omg o WHERE o.Rnum = Omg.Rnum) FROM Omg"));
    while (q.step()) {
        const std::int64_t recnum = q.columnInt(0);
        key.Batches.push_back({q.columnInt(5) > 1 ? "OMGR" + std::to_string(recnum)
                                                  : "OMG" + std::to_string(q.columnInt(1)),
                               recnum, q.columnText(2).trimmed(), q.columnText(3).trimmed(),
                               q.columnText(4).trimmed()});
    }
    ASSERT_EQ(WriteWholeFile(Folder + QLatin1Char('/') + QLatin1String(kLpKeyFile), LpKeyText(key)),
              QString());
}

} // namespace brumeo::test
