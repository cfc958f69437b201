// How a lane quantity is read as it is typed: a whole number without a
// decimal sign is trays, a number written with a decimal part is thousands
// of plants and must come to whole plants, in Swedish and English number
// settings.

#include "devplan/data/lanequantity.h"

#include "core/planfile/globsettings.h"
#include "platform/text/formatsettings.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using Kind = LaneQuantity::Kind;

TEST(LaneQuantity, WholeNumbersAreTraysAndDecimalsThousandsOfWholePlants)
{
    const struct {
        bool english;
        const char *typed;
        double perTray;
        // A whole-number entry gives thousands = typed × perTray / 1000: "12" at 54 plants a tray
        // is 648 plants, so 0.648. A perTray of 0 stands for a crop without plants per tray.
        Kind what;
        double thousands;
        // Whether the entry was read as a tray count; only checked for Taken cases.
        bool trays;
        // The exact message expected; empty when the entry is taken or empty.
        const char *problem;
    } cases[] = {
        {false, "4", 54, Kind::Taken, 0.216, true, ""},
        {false, "12", 54, Kind::Taken, 0.648, true, ""},
        {false, " 12 ", 54, Kind::Taken, 0.648, true, ""},
        {false, "4,0", 54, Kind::Taken, 4, false, ""},
        {false, "8,0", 54, Kind::Taken, 8, false, ""},
        {false, "7,5", 54, Kind::Taken, 7.5, false, ""},
        {false, "1,001", 54, Kind::Taken, 1.001, false, ""},
        {false, "4.0", 54, Kind::Taken, 4, false, ""},
        {false, "0", 54, Kind::Taken, 0, true, ""},
        {false, "0", 0, Kind::Taken, 0, true, ""},
        {false, "0,0005", 54, Kind::Refused, 0, false,
         "Antal måste vara ett helt antal plantor: 0,0005 tusen plantor är 0,5 plantor"},
        {false, "-3", 54, Kind::Refused, 0, false,
         "Antal måste vara ett tal från 0 till 39 768 215 brickor"},
        {false, "-3,0", 54, Kind::Refused, 0, false,
         "Antal måste vara ett tal från 0 till 2 147 483,647"},
        {false, "12", 0, Kind::Refused, 0, false,
         "Antal: ett heltal räknas som brickor, men kulturen har inget antal plantor per brätt. "
         "Skriv antalet i tusen plantor med decimaltecken"},
        {false, "12,0", 0, Kind::Taken, 12, false, ""},
        {false, "tolv", 54, Kind::NotANumber, 0, false,
         "Antal måste vara ett tal; decimaltecknet är komma"},
        {false, "", 54, Kind::Empty, 0, false, ""},
        {true, "4.0", 54, Kind::Taken, 4, false, ""},
        {true, "4", 54, Kind::Taken, 0.216, true, ""},
        {true, "7.5", 54, Kind::Taken, 7.5, false, ""},
        {true, "4,0", 54, Kind::NotANumber, 0, false,
         "Number must be a number; the decimal sign is a point"},
        {true, "0.0005", 54, Kind::Refused, 0, false,
         "Number must be a whole number of plants: 0.0005 thousand plants are 0.5 plants"},
    };
    // The format settings are process-wide, so they are saved here and put back at the end for
    // later tests.
    const FormatSettings before = CurrentFormatSettings();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.english ? "English " : "Swedish ") + "'" + c.typed + "'");
        // Both the language flag and the number format are set for each case, because the message
        // text follows the first and the decimal sign the second; "4,0" is NotANumber in English.
        GlobSettings.EngelskText = c.english;
        SetFormatSettings(c.english ? FormatSettings{} : FormatSettings::Swedish());
        const LaneQuantity q =
            ReadLaneQuantity(QString::fromUtf8(c.typed), c.perTray, c.english ? "Number" : "Antal");
        EXPECT_EQ(q.What, c.what);
        EXPECT_EQ(q.Problem, QString::fromUtf8(c.problem));
        // Thousands and Trays are compared only for taken entries; for the other kinds their
        // values are not checked.
        if (c.what == Kind::Taken) {
            EXPECT_DOUBLE_EQ(q.Thousands, c.thousands);
            EXPECT_EQ(q.Trays, c.trays);
        }
    }
    // The language is set back to Swedish and the saved number format restored, whichever case ran
    // last.
    GlobSettings.EngelskText = false;
    SetFormatSettings(before);
}

} // namespace
} // namespace brumeo
