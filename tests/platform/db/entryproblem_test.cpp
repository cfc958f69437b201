// What a field tells of a typed number it cannot read: in the program's
// language, naming the decimal sign the program reads.

#include "platform/db/entryproblem.h"
#include "platform/db/field.h"
#include "platform/text/formatsettings.h"
#include "platform/text/language.h"
#include "tests/platform/db/dbfixture.h"

namespace brumeo::test {
namespace {

bool entryInEnglish = false;

using EntryProblemTest = DbTest;

TEST_F(EntryProblemTest, ANumberWithTheOtherDecimalSignIsToldWhichSignIsRead)
{
    addHouse(1, QStringLiteral("A"));
    Dataset houses(&conn);
    houses.SetSQL(QStringLiteral("SELECT * FROM Hus"));
    houses.Open();
    const Field &area = houses.FieldByName(QStringLiteral("YtaN"));
    SetEnglishTextsFlag([] { return entryInEnglish; });
    struct Case {
        bool english, decimalPoint;
        const char *typed, *problem;
    };
    const Case cases[] = {
        {true, true, "387,61", "Nettoyta must be a number; the decimal sign is a point"},
        {true, true, "387.61", ""},
        {true, true, "tre", "Nettoyta must be a number; the decimal sign is a point"},
        {false, true, "387,61", "Nettoyta måste vara ett tal; decimaltecknet är punkt"},
        // Beside a decimal comma a point is read as well.
        {false, false, "387.61", ""},
        {false, false, "387,61", ""},
        {false, false, "3,8,7", "Nettoyta måste vara ett tal; decimaltecknet är komma"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        entryInEnglish = c.english;
        FormatSettings settings = FormatSettings::Swedish();
        if (c.decimalPoint) {
            settings.DecimalSeparator = QLatin1Char('.');
            settings.ThousandSeparator = QLatin1Char(',');
        }
        const FormatSettings previous = SetFormatSettings(settings);
        EXPECT_EQ(EntryProblem(area, QString::fromLatin1(c.typed), QStringLiteral("Nettoyta")),
                  QString::fromUtf8(c.problem));
        SetFormatSettings(previous);
    }
    SetEnglishTextsFlag(nullptr);
}

} // namespace
} // namespace brumeo::test
