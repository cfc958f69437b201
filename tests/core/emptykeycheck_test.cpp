#include "core/db/emptykeycheck.h"

#include "tests/core/keyedrowsplan.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// A key column left empty in a damaged or foreign database lets two rows
// share one key past the unique index (a Null is unlike every value, a
// text of blanks unlike the empty text, while the program reads both as
// empty): such a database is refused, naming the column and its table. A
// plan as the program writes it passes, the empty text included.
TEST(EmptyKeyCheckTest, ANullOrBlankKeyColumnIsNamedAndThePlansOwnRowsPass)
{
    const struct {
        const char *sql;
        const char *message; // null: the plan passes
    } cases[] = {
        {"UPDATE Klt SET HGrupp = NULL WHERE IDK = 'TUL'",
         "Kolumnen HGrupp i tabellen Klt är tom på en rad, och den ingår i tabellens nyckel"},
        {"UPDATE Klt SET IDK = '   ' WHERE IDK = 'TUL'",
         "Kolumnen IDK i tabellen Klt är tom på en rad, och den ingår i tabellens nyckel"},
        {"UPDATE Omg SET HGrupp = NULL",
         "Kolumnen HGrupp i tabellen Omg är tom på en rad, och den ingår i tabellens nyckel"},
        {"UPDATE Pris SET TmSPeriod = ' '",
         "Kolumnen TmSPeriod i tabellen Pris är tom på en rad, och den ingår i tabellens "
         "nyckel"},
        {"UPDATE Klt SET IDK = '' WHERE IDK = 'TUL'", nullptr},
        {"UPDATE Klt SET Namn = ' ', MGKod = NULL", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        test::FixturePlan plan;
        test::AddKeyedRows(plan);
        ASSERT_EQ(EmptyKeyValue(plan.Conn()), QString());
        plan.Conn().execute(QString::fromLatin1(c.sql));
        EXPECT_EQ(EmptyKeyValue(plan.Conn()), c.message ? QString::fromUtf8(c.message) : QString());
    }
}

} // namespace
} // namespace brumeo
