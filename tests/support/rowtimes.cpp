#include "tests/support/rowtimes.h"

#include "platform/db/silentabort.h"

#include <gtest/gtest.h>

namespace brumeo::test {

void PostRowTimes(Dataset &Rows, ScriptedMessages &Messages,
                  std::initializer_list<RowTimeCase> Cases)
{
    for (const RowTimeCase &c : Cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        Messages.Clear();
        ASSERT_TRUE(Rows.Locate(QStringLiteral("RadNr"), c.RadNr));
        Rows.Edit();
        Rows.FieldByName(QStringLiteral("TmSTPkt")).SetAsString(c.Typed);
        if (*c.Told) {
            EXPECT_THROW(Rows.Post(), SilentAbort);
            ASSERT_EQ(Messages.Count(), 1);
            EXPECT_TRUE(Messages.Last().text.startsWith(QString::fromUtf8(c.Told)))
                << Messages.Last().text.toStdString();
        } else {
            Rows.Post();
            EXPECT_EQ(Messages.Count(), 0);
        }
    }
}

QString StoredRowTimes(Connection &Conn, int OmgRnum)
{
    return Conn
        .queryValue(QStringLiteral("SELECT group_concat(TmSTPkt, ' ') FROM (SELECT TmSTPkt "
                                   "FROM OmgRad WHERE OmgRnum=? ORDER BY RadNr)"),
                    {OmgRnum})
        .toString();
}

} // namespace brumeo::test
