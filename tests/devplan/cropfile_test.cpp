// The crop data file: written from one plan and read into another, its
// refusals, its file name, and the batch list file.
#include "devplan/rules/batchlistfile.h"
#include "devplan/rules/cropfilereader.h"
#include "devplan/rules/cropfilewriter.h"
#include "tests/devplan/twolane_fixture.h"

#include "core/db/schemamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/db/dberror.h"
#include "platform/text/codepage.h"
#include "tests/support/dbrows.h"
#include "tests/support/tempdir.h"

namespace brumeo {
namespace {

using test::ColumnTexts;

// Fixture on the two-lane plan: tomat names the crop the tests write out, OtherPlan gives a second
// database to read it into, Parse checks a file against this plan, and ValueLine and WithLine find
// and replace the line of one value so a test can break a good file in exactly one place.
class CropFileTest : public test::TwoLanePlanTest {
protected:
    // The crop every test writes out, code TOMAT-1S under "01"; the refusal test shows this code
    // is refused under "01" in its own plan but taken under "02".
    const CropKey tomat{QStringLiteral("01"), QStringLiteral("TOMAT-1S")};

    // Another plan's database with the same time axis, empty otherwise.
    struct OtherPlan {
        // Declared before conn, so the folder exists when conn creates its file and is destroyed
        // only after conn, members being destroyed in reverse order.
        test::TempDir dir;
        Connection conn;
        // Axis is the source plan's connection; only its TidAxel rows are copied, so time points
        // written from the source plan fall on the same axis here while every other table stays
        // empty.
        explicit OtherPlan(Connection &Axis)
        {
            conn.open(dir.file(QStringLiteral("other.mdb")), Connection::OpenMode::Create);
            // The schema module creates every table, all empty, so the only rows after a read are
            // the ones the reader inserted.
            TDataModule2 schema(conn);
            schema.CreateAllTables();
            // One insert per source row, with the four columns copied as they stand.
            Statement q = Axis.prepare(QStringLiteral("SELECT W, TmSW, M, TmSM FROM TidAxel"));
            while (q.step())
                conn.execute(
                    QStringLiteral("INSERT INTO TidAxel (W, TmSW, M, TmSM) VALUES (?, ?, ?, ?)"),
                    {q.columnValue(0), q.columnValue(1), q.columnValue(2), q.columnValue(3)});
        }
    };

    // Uses this plan's own layout and plan data, so a file written from Conn() and changed by a
    // test is checked as if read back into the plan it came from.
    CropFileContent Parse(const QByteArray &Bytes)
    {
        return ParseCropFile(Bytes, CropFileLayoutOf(Conn()), CropFilePlanOf(Conn()));
    }

    // The line (1-based) of Column's value in row Row (0 the first) of
    // Section among a file's Lines; -1 when the table has no such column.
    static int ValueLine(const QList<QByteArray> &Lines, const char *Section,
                         const CropFileTable &Table, const char *Column, int Row = 0)
    {
        // Each round searches from one past the last find, so after Row + 1 rounds section is the
        // 0-based index of the Row-th line equal to Section plus "\r"; the "\r" is there because
        // Lines come from a split on "\n".
        qsizetype section = -1;
        for (int r = 0; r <= Row; ++r)
            section = Lines.indexOf(QByteArray(Section) + "\r", section + 1);
        for (std::size_t c = 0; c < Table.size(); ++c)
            if (Table[c].Name.compare(QLatin1String(Column), Qt::CaseInsensitive) == 0)
                return static_cast<int>(section) + 2 + static_cast<int>(c);
        // Column names match without regard to case; no match gives -1.
        return -1;
    }
    // The file of Lines with line Line (1-based) replaced by Text.
    static QByteArray WithLine(QList<QByteArray> Lines, int Line, const QByteArray &Text)
    {
        // Line is 1-based; the new text gets back the "\r" the split on "\n" left on every line,
        // so the join restores the file's "\r\n" breaks.
        Lines[Line - 1] = Text + "\r";
        return Lines.join('\n');
    }
};

TEST_F(CropFileTest, ACropWithItsBatchesGoesIntoAnotherPlanAsItWas)
{
    // The first batch gets a comment with double quotes, a semicolon and an SQL-doubled
    // apostrophe, a NULL Utfall and a fractional Antal, so the round trip below checks each of
    // them.
    Conn().execute(QStringLiteral("UPDATE Omg SET Kommentar='Säg \"nej\"; ''ja''', Utfall=NULL,"
                                  " Antal=12.75 WHERE Recnum=?"),
                   {tomatBatches[0]});
    const QByteArray file = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    // A file opens with the line Kultur and then holds one value per line as
    // value;;column;;position, Rnum first; either 0 or 1 is accepted as that value.
    EXPECT_TRUE(file.startsWith("Kultur\r\n0;;Rnum;;1\r\n")
                || file.startsWith("Kultur\r\n1;;Rnum;;1\r\n"));
    EXPECT_TRUE(file.contains("12,75\r\n")); // the user's decimal comma
    EXPECT_TRUE(file.endsWith("Slut\r\n"));

    OtherPlan other(Conn());
    const CropFileLayout layout = CropFileLayoutOf(other.conn);
    // Parsed with the receiving plan's layout and plan data, as an import into it would be.
    const CropFileContent content = ParseCropFile(file, layout, CropFilePlanOf(other.conn));
    ASSERT_TRUE(content.Ok()) << content.BadLine << " " << content.Problem.toStdString();
    EXPECT_EQ(content.IDK, "TOMAT-1S");
    EXPECT_EQ(content.Batches.size(), 3u);
    // An empty refusal means the crop code is free under "07" in the receiving plan.
    EXPECT_TRUE(CropFileRefusal(other.conn, content, QStringLiteral("07")).isEmpty());
    ReadWinKultData(other.conn, layout, content, {QStringLiteral("07"), 1, 1});

    const auto value = [&](const char *Sql) {
        return other.conn.queryValue(QString::fromUtf8(Sql)).toString();
    };
    // The crop takes group 07 and Rnum 1 in the new plan, while its list, comment and gutter
    // figure come from the file.
    EXPECT_EQ(value("SELECT HGrupp||'|'||Rnum||'|'||Lista||'|'||Kommentar||'|'||HalPerRanna"
                    " FROM Klt WHERE IDK='TOMAT-1S'"),
              "07|1|eko|Se \"här\"|12.5");
    // The template rows arrive in RadNr order with their times.
    EXPECT_EQ(value("SELECT group_concat(Tid,' ') FROM (SELECT Tid FROM OdlRad ORDER BY RadNr)"),
              "2.5 3.5");
    // Each template row is linked to the new template's Recnum, none to the source plan's.
    EXPECT_EQ(value("SELECT COUNT(*) FROM OdlRad WHERE OdlRnum<>(SELECT Recnum FROM Odl)"), "0");
    // The lighting row, the development-time header and its three rows in group 07 all arrive.
    EXPECT_EQ(value("SELECT tim1||'|'||(SELECT KalkSommOkn FROM UtvTid)||'|'"
                    "||(SELECT COUNT(*) FROM UtvTidRad WHERE HGrupp='07') FROM Belysn"),
              "7.25|0.5|3");
    const QStringList batches =
        ColumnTexts(other.conn, QStringLiteral("SELECT Rnum||'|'||HGrupp||'|'||Antal||'|'"
                                               "||IFNULL(Utfall,'null')||'|'||Kommentar FROM Omg"
                                               " ORDER BY Rnum"));
    ASSERT_EQ(batches.size(), 3);
    // The decimal comma of 12,75 reads back as 12.75, the NULL Utfall stays NULL, and the comment
    // returns with its quotes and a single apostrophe.
    EXPECT_EQ(batches[0], "1|07|12.75|null|Säg \"nej\"; 'ja'");
    EXPECT_EQ(batches[1], "2|07|101.0|100.0| ");
    // Each batch row belongs to its own new batch.
    EXPECT_EQ(value("SELECT COUNT(*) FROM OmgRad r JOIN Omg o ON o.Recnum=r.OmgRnum"
                    " WHERE r.TmSTPkt IN (o.TmSStart, o.TmSSlut) AND r.HGrupp='07'"),
              "6");
}

// The rows of a crop's tables as cells, in the order the file holds them,
// without the columns the reader sets itself (the row counter, the house
// group, the places in the crop and batch orders, the links to the new
// template and batches).
std::vector<QStringList> CropTableCells(Connection &Conn, const QString &IDK)
{
    // Each table goes with the columns that order its rows, so both plans list them alike; OmgRad
    // needs two, its batch number and then its row number.
    const std::pair<const char *, const char *> tables[] = {
        {"Klt", "Recnum"},      {"ArbRad", "RadNr"}, {"Belysn", "Vecka"},
        {"Odl", "OmgNr"},       {"OdlRad", "RadNr"}, {"UtvTid", "Recnum"},
        {"UtvTidRad", "RadNr"}, {"Omg", "OmgNr"},    {"OmgRad", "OmgNr, RadNr"},
    };
    const QStringList set = {"Recnum", "HGrupp", "Rnum", "OdlRnum", "OmgRnum"};
    std::vector<QStringList> rows;
    for (const auto &[table, order] : tables) {
        QStringList columns;
        Statement info = Conn.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        info.bind({QString::fromLatin1(table)});
        while (info.step())
            if (!set.contains(info.columnText(0), Qt::CaseInsensitive))
                columns << info.columnText(0);
        // Column and table names are put into the text of the query since names cannot be bound;
        // only the crop code is a parameter.
        Statement q =
            Conn.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE IDK=? ORDER BY %3")
                             .arg(columns.join(u','), QLatin1String(table), QLatin1String(order)));
        q.bind({IDK});
        while (q.step()) {
            // The table name leads each row, so rows of different tables never compare equal.
            QStringList cells{QString::fromLatin1(table)};
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant v = q.columnValue(c);
                // Doubles are shown with 17 significant digits, enough to tell any two doubles
                // apart, so a third or 0.1+0.2 that came back off by its last bit would differ.
                cells << columns[c] + QLatin1Char('=')
                             + (v.isNull() ? QStringLiteral("Null")
                                : v.typeId() == QMetaType::Double
                                    ? QString::number(v.toDouble(), 'g', 17)
                                    : v.toString());
            }
            rows.push_back(cells);
        }
    }
    return rows;
}

// A crop holding what the windows take at their edges goes through its
// file into another plan and reads back equal: texts with line breaks, the
// pair ";;" (which ends a value of the crop part), the word "Null", letters
// Windows-1252 lacks; numbers of seventeen digits; a development-time row
// whose nursery and gutter times are negative ("Plantering" above UtvTid,
// TidIGro above "Plantering").
TEST_F(CropFileTest, ACropAtTheEdgesOfWhatTheWindowsTakeReadsBackEqual)
{
    // Holds each line break the file itself uses, a lone "\n" and a lone "\r", plus the pair ";;".
    const QString lines = QString::fromUtf8("Rad 1\r\nRad 2\nRad 3;;\r");
    // A value no finite decimal writes exactly.
    const double third = 1.0 / 3;
    // The name is the word Null as text, the list holds ";;", and the code carries letters outside
    // Windows-1252.
    Conn().execute(QStringLiteral("UPDATE Klt SET Namn='Null', Lista='a;;b', Kommentar=?,"
                                  " HalPerRanna=?, MGKod=? WHERE IDK='TOMAT-1S'"),
                   {lines, third, QString::fromUtf8("Łódź")});
    // 0.1+0.2 is a double just above 0.3, which a rounded write would lose.
    Conn().execute(QStringLiteral("UPDATE ArbRad SET Kommentar=?, Skord=0.1+0.2"
                                  " WHERE IDK='TOMAT-1S'"),
                   {QString::fromUtf8("Första\nandra ∑")});
    // Top values: 24 lighting hours and a CO2 level of 65535.
    Conn().execute(QStringLiteral("UPDATE Belysn SET tim1=24, tim2=?, ppm1=65535"
                                  " WHERE IDK='TOMAT-1S'"),
                   {third});
    Conn().execute(QStringLiteral("UPDATE UtvTid SET Kommentar=? WHERE IDK='TOMAT-1S'"), {lines});
    Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=14, TidIGro=7, UtvInnanRannor=21,"
                                  " StartVecka=8, UtstVecka=9, TidIBK=14, PlantVecka=12,"
                                  " TidIRannor=-7, SkordeDag=66 WHERE IDK='TOMAT-1S'"
                                  " AND TmSTPkt='2011-10'"));
    // The largest 32-bit integer, and its negative, as times of a second development-time row.
    Conn().execute(QStringLiteral("UPDATE UtvTidRad SET UtvTid=2147483647, UtvInnanRannor=0,"
                                  " TidIGro=-2147483647 WHERE IDK='TOMAT-1S'"
                                  " AND TmSTPkt='2011-11'"));
    Conn().execute(QStringLiteral("UPDATE Omg SET Kommentar='Null', LKommentar=?, MKommentar='x;y',"
                                  " Antal=? WHERE IDK='TOMAT-1S'"),
                   {lines, third});
    // Mixes letters Windows-1252 has with letters it lacks in one comment.
    Conn().execute(QStringLiteral("UPDATE OmgRad SET Kommentar=? WHERE IDK='TOMAT-1S'"),
                   {QString::fromUtf8("Ø ŁŃ €")});
    // Snapshot of every crop table before the round trip, to compare cell by cell.
    const std::vector<QStringList> before = CropTableCells(Conn(), tomat.IDK);

    const QByteArray file = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    OtherPlan other(Conn());
    const CropFileLayout layout = CropFileLayoutOf(other.conn);
    const CropFileContent content = ParseCropFile(file, layout, CropFilePlanOf(other.conn));
    ASSERT_TRUE(content.Ok()) << content.BadLine << " " << content.Problem.toStdString();
    ReadWinKultData(other.conn, layout, content, {QStringLiteral("07"), 1, 1});
    const std::vector<QStringList> after = CropTableCells(other.conn, tomat.IDK);
    // Same row count, then the same cells row by row, tables in the order CropTableCells lists
    // them.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 0; r < before.size(); ++r)
        EXPECT_EQ(after[r], before[r]) << r;
    // A text written as it stands keeps the form every reader knows.
    EXPECT_TRUE(file.contains("\r\nTOM\r\n"));
}

TEST_F(CropFileTest, TheLineProductionFormWritesItsBatchesIntoAFileOfTheirOwn)
{
    // In this form the crop file has no batch section; the batches go to BatchFileText instead.
    const QByteArray crop = CropFileText(Conn(), tomat, CropFileForm::LineProduction, true);
    EXPECT_FALSE(crop.contains("\r\nOmg\r\n"));
    const QByteArray batches = BatchFileText(Conn(), tomat);
    EXPECT_TRUE(batches.startsWith("Omg\r\nOmg\r\n"));
    // One OmgRad section per batch row of the crop.
    EXPECT_EQ(batches.count("\r\nOmgRad\r\n"), 6);
    // The crop file alone still parses, with its three development-time rows and no batches.
    const CropFileContent content = Parse(crop);
    ASSERT_TRUE(content.Ok());
    EXPECT_TRUE(content.Batches.empty());
    EXPECT_EQ(content.UtvTidRad.size(), 3u);
}

TEST_F(CropFileTest, AFileWhoseCropCodeIsInThePlanIsRefusedWithNothingChanged)
{
    const CropFileContent content = Parse(CropFileText(Conn(), tomat, CropFileForm::Lp, true));
    ASSERT_TRUE(content.Ok());
    // The refusal names the crop code; the check takes the receiving side's lane as its third
    // argument.
    EXPECT_EQ(CropFileRefusal(Conn(), content, QStringLiteral("01")), "Kulturen TOMAT-1S finns redan!");
    // Another lane of the family may grow its own crop of the code.
    EXPECT_EQ(CropFileRefusal(Conn(), content, QStringLiteral("02")), "");
}

TEST_F(CropFileTest, ALineThatDoesNotFitItsColumnIsRefusedWithItsNumberAndItsStart)
{
    const QByteArray good = CropFileText(Conn(), tomat, CropFileForm::Lp, false);
    QList<QByteArray> lines = good.split('\n');
    const auto broken = [&](int Line, const QByteArray &Text) {
        return WithLine(lines, Line, Text);
    };
    // A line of 0 leaves BadLine unchecked, and a null quoted leaves the message unchecked.
    struct Case {
        const char *name;
        QByteArray bytes;
        int line;
        const char *quoted;
    };
    // Line 2 is Rnum, line 11 Sista; the work row's Yta follows its RadNr.
    const Case cases[] = {
        {"a word for a whole number",
         broken(2, ToCp1252(QStringLiteral("många")) + QByteArray(60, 'x') + ";;Rnum;;1"), 2,
         "\"många"},
        {"a crop without a code", broken(4, ";;IDK;;3"), 4, nullptr},
        {"a file that ends in a row", good.left(good.indexOf("Arbrad") + 12), 0, nullptr},
        {"nothing", QByteArray(), 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CropFileContent content = Parse(c.bytes);
        EXPECT_FALSE(content.Ok());
        // The cut file has no single line to blame, so only its refusal is checked.
        if (c.line > 0) {
            EXPECT_EQ(content.BadLine, c.line);
        }
        if (c.quoted) {
            // The message quotes the start of the bad line yet stays under 120 characters,
            // although the line carries 60 extra letters.
            EXPECT_TRUE(content.Problem.contains(QString::fromUtf8(c.quoted)));
            EXPECT_LT(content.Problem.size(), 120);
        }
        // A refused file hands back neither template rows nor batches.
        EXPECT_TRUE(content.Odl.empty() && content.Batches.empty());
    }
    // One byte over kCropFileLimit is enough to refuse a file.
    EXPECT_FALSE(Parse(QByteArray(kCropFileLimit + 1, 'x')).Ok());
}

TEST_F(CropFileTest, AValueThePlanCannotUseIsRefusedAtItsLine)
{
    // Two houses are added so the house choice "2 1 ..." tried last names houses the plan has,
    // while house 3 is refused.
    plan.AddHouse({.ID = QStringLiteral("A")});
    plan.AddHouse({.ID = QStringLiteral("B")});
    const QByteArray good = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    // The unchanged file must parse, or each case below could fail for some other reason.
    ASSERT_TRUE(Parse(good).Ok()) << Parse(good).Problem.toStdString();
    const QList<QByteArray> lines = good.split('\n');
    const CropFileLayout layout = CropFileLayoutOf(Conn());
    const auto lineOf = [&](const char *Section, const CropFileTable &Table, const char *Column,
                            int Row = 0) { return ValueLine(lines, Section, Table, Column, Row); };
    const auto with = [&](int Line, const QByteArray &Text) { return WithLine(lines, Line, Text); };
    const auto devLine = [&](const char *Column, int Row = 0) {
        return lineOf("UtvTidRad", layout.UtvTidRad, Column, Row);
    };
    const int week = lineOf("Belysn", layout.Belysn, "Vecka");
    // The lighting row once more after it.
    const qsizetype light = good.indexOf("\r\nBelysn\r\n"), odl = good.indexOf("\r\nOdl\r\n");
    // The lighting section, from its leading "\r\n" up to the one before Odl, is copied in front
    // of Odl, so the file holds the same lighting week twice.
    QByteArray twoWeeks = good;
    twoWeeks.insert(odl, good.mid(light, odl - light));
    const int namn = 1 + 6; // after "Kultur", Namn is the sixth column after Recnum
    ASSERT_EQ(lines[namn - 1], "TOMAT-1S;;Namn;;6\r");
    // The first batch and its rows once more after it.
    const qsizetype first = good.indexOf("\r\nOmg\r\n"),
                    second = good.indexOf("\r\nOmg\r\n", first + 1);
    QByteArray twice = good;
    // The first batch with its rows is copied in front of the second batch, so the copy starts
    // where the second batch did.
    twice.insert(second, good.mid(first, second - first));
    const int secondBatch = static_cast<int>(good.left(second).count('\n')) + 2;

    struct Case {
        const char *name;
        QByteArray bytes;
        int line;
        const char *said;
    };
    // Each case changes one value and names the line expected in BadLine and a part of the Swedish
    // message; the width case puts 41 letters into a column the message gives as 40 wide.
    const Case cases[] = {
        {"a name one past its width", with(namn, QByteArray(41, 'N') + ";;Namn;;6"), namn,
         "de 40 tecken som kolumnen Namn rymmer"},
        {"a name of megabytes", with(namn, QByteArray(4 << 20, 'N') + ";;Namn;;6"), namn, "Namn"},
        {"a batch start off the time axis", with(lineOf("Omg", layout.Omg, "TmSStart"), "2099-001"),
         lineOf("Omg", layout.Omg, "TmSStart"), "\"2099-001\" i kolumnen TmSStart"},
        {"a move point off the axis", with(lineOf("Omg", layout.Omg, "TmSDel1"), "2011-999"),
         lineOf("Omg", layout.Omg, "TmSDel1"), "TmSDel1"},
        {"a move point before the batch's start or its first move",
         with(lineOf("Omg", layout.Omg, "TmSDel2"), "2011-001"), lineOf("Omg", layout.Omg, "TmSDel2"),
         "Flytt 2 2011-001"},
        {"a batch row time off the axis",
         with(lineOf("OmgRad", layout.OmgRad, "TmSTPkt"), "1999-010"),
         lineOf("OmgRad", layout.OmgRad, "TmSTPkt"), "TmSTPkt"},
        {"a house the plan lacks",
         with(lineOf("Omg", layout.Omg, "HVal"), "3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "),
         lineOf("Omg", layout.Omg, "HVal"), "hus nr 3"},
        {"a template house choice of words", with(lineOf("Odl", layout.Odl, "HVal"), "A B"),
         lineOf("Odl", layout.Odl, "HVal"), "\"A B\" är inget husval"},
        {"99999 lighting hours", with(lineOf("Belysn", layout.Belysn, "tim1"), "99999"),
         lineOf("Belysn", layout.Belysn, "tim1"), "99999 timmar per dygn"},
        {"a batch twice", twice, secondBatch + 1, "omgången på rad"},
        {"a whole number past its column", with(2, "99999999999;;Rnum;;1"), 2,
         "99999999999 ryms inte i kolumnen Rnum"},
        {"a NUL byte in a name", with(namn, QByteArray("TOMAT\0-1S;;Namn;;6", 18)), namn,
         "styrtecken (kod 0) vid tecken 6"},
        // Development-time and lighting rows as their own files may hold them.
        {"times whose gutter time no integer holds", with(devLine("UtvInnanRannor"), "-2147483648"),
         devLine("UtvInnanRannor"), "tiden i rännorna"},
        {"a development time beyond an integer", with(devLine("TidIGro"), "99999999999"),
         devLine("TidIGro"), "99999999999 ryms inte i kolumnen TidIGro"},
        {"a week the calendar lacks", with(devLine("TmSTPkt", 1), "2011-99"), devLine("TmSTPkt", 1),
         "\"2011-99\" är ingen vecka (ÅÅÅÅ-VV)"},
        {"a harvest week twice", with(devLine("TmSTPkt", 2), "2011-10"), devLine("TmSTPkt", 2),
         "vecka 2011-10 finns redan"},
        {"a negative harvest day", with(devLine("SkordeDag"), "-5"), devLine("SkordeDag"),
         "skördedagen -5 ryms inte (0..366)"},
        {"a CO2 level of 70000", with(lineOf("Belysn", layout.Belysn, "ppm1"), "70000"),
         lineOf("Belysn", layout.Belysn, "ppm1"), "CO2-halten 70000 ryms inte"},
        {"a lighting week 54", with(week, "54"), week, "vecka 54 finns inte (1..53)"},
        {"a lighting row without a week", with(week, "Null"), week, "veckan saknas"},
        {"a lighting week twice", twoWeeks,
         week + static_cast<int>(good.mid(light, odl - light).count('\n')), "vecka 10 finns redan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CropFileContent content = Parse(c.bytes);
        ASSERT_FALSE(content.Ok());
        EXPECT_EQ(content.BadLine, c.line) << content.Problem.toStdString();
        EXPECT_TRUE(content.Problem.contains(QString::fromUtf8(c.said)))
            << content.Problem.toStdString();
        // Even for the name of 4 MB, the message stays under 200 characters.
        EXPECT_LT(content.Problem.size(), 200);
        // Nothing of the crop or its batches is handed back from a refused file.
        EXPECT_TRUE(content.Crop.empty() && content.Batches.empty());
    }
    // The refusal speaks the program's language.
    GlobSettings.EngelskText = true;
    const CropFileContent english = Parse(with(devLine("SkordeDag"), "-5"));
    // Reset before the check, so a failed expectation cannot leave later tests in English.
    GlobSettings.EngelskText = false;
    EXPECT_EQ(english.Problem, "the harvest day -5 does not fit (0..366)");
    // Unused time points and the plan's own houses are taken; an unused
    // time point is kept blank, as no "0" opens with the plan.
    const int del1 = lineOf("Omg", layout.Omg, "TmSDel1");
    // A time point of "0" is taken as unused, not refused.
    const CropFileContent unused = Parse(with(del1, "0"));
    ASSERT_TRUE(unused.Ok()) << unused.Problem.toStdString();
    // Batch holds the values in column order with Rnum's line first, so the distance from Rnum's
    // line is TmSDel1's index.
    EXPECT_EQ(unused.Batches[0].Batch[std::size_t(del1 - lineOf("Omg", layout.Omg, "Rnum"))],
              QVariant(QString()));
    EXPECT_TRUE(
        Parse(with(lineOf("Omg", layout.Omg, "HVal"), "2 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ")).Ok());
}

TEST_F(CropFileTest, AFileTheDatabaseRefusesHalfWayLeavesThePlanAsItWas)
{
    // The receiving plan refuses the lighting rows, after the crop's
    // insert.
    const QByteArray file = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    OtherPlan other(Conn());
    // A crop already in the plan, which the failed read must leave in place.
    other.conn.execute(QStringLiteral("INSERT INTO Klt (Rnum, HGrupp, IDK, Namn) VALUES (1, '07',"
                                      " 'GURKA', 'Gurka')"));
    // Any insert into Belysn now aborts, and the crop's own row is inserted before it.
    other.conn.execute(QStringLiteral("CREATE TRIGGER Fail BEFORE INSERT ON Belysn"
                                      " BEGIN SELECT RAISE(ABORT, 'nej'); END"));
    const auto everything = [&] {
        return test::TableRows(other.conn, {"Klt", "ArbRad", "Belysn", "Odl", "OdlRad", "UtvTid",
                                            "UtvTidRad", "Omg", "OmgRad"});
    };
    const QStringList before = everything();
    const CropFileLayout layout = CropFileLayoutOf(other.conn);
    const CropFileContent content = ParseCropFile(file, layout, CropFilePlanOf(other.conn));
    ASSERT_TRUE(content.Ok()) << content.Problem.toStdString();
    // The database error reaches the caller as DbError.
    EXPECT_THROW(ReadWinKultData(other.conn, layout, content, {QStringLiteral("07"), 1, 1}),
                 DbError);
    // All nine tables read as before: GURKA is still there and none of the crop's rows is left.
    EXPECT_EQ(everything(), before);
}

// Every row of the file hangs on the crop by its code. A crop line renamed
// by hand (to read the crop in once more under another code) leaves its
// rows naming the old code: the file is refused at the first of them,
// naming both codes and the crop's line, before the database is asked.
TEST_F(CropFileTest, ARowOfAnotherCropThanTheFilesIsRefusedAtItsLine)
{
    const QByteArray good = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    const QList<QByteArray> lines = good.split('\n');
    const CropFileLayout layout = CropFileLayoutOf(Conn());
    const int cropCode = 1 + 3; // after "Kultur", IDK is the third column after Recnum
    ASSERT_EQ(lines[cropCode - 1], "TOMAT-1S;;IDK;;3\r");
    const auto codeLine = [&](const char *Section, const CropFileTable &Table) {
        return ValueLine(lines, Section, Table, "IDK");
    };
    const auto with = [&](int Line, const QByteArray &Text) { return WithLine(lines, Line, Text); };
    // The template's line and its values taken out: its rows hang on
    // nothing.
    QByteArray noTemplate = good;
    const qsizetype odl = noTemplate.indexOf("\r\nOdl\r\n"),
                    odlRad = noTemplate.indexOf("\r\nOdlRad\r\n");
    // Removes from the "\r\n" before Odl up to the one before OdlRad, which takes out the
    // template's section line and its values.
    noTemplate.remove(odl, odlRad - odl);
    // Same count as for the second batch: k breaks before the "\r\n" put OdlRad on line k + 2, and
    // that section line is where the refusal is expected.
    const int firstOdlRad = static_cast<int>(noTemplate.left(noTemplate.indexOf("\r\nOdlRad\r\n"))
                                                 .count('\n')) + 2;
    const struct {
        const char *name;
        QByteArray bytes;
        int line;
        const char *said;
    } cases[] = {
        {"the crop line renamed", with(cropCode, "TOMAT-9S;;IDK;;3"),
         codeLine("Arbrad", layout.ArbRad),
         "arbetsraden hör till kulturen \"TOMAT-1S\", inte till filens kultur \"TOMAT-9S\" "
         "(rad 4)"},
        {"a development-time row of another crop",
         with(codeLine("UtvTidRad", layout.UtvTidRad), "GURKA"),
         codeLine("UtvTidRad", layout.UtvTidRad),
         "utvecklingstidsraden hör till kulturen \"GURKA\", inte till filens kultur "
         "\"TOMAT-1S\" (rad 4)"},
        {"a batch row of another crop", with(codeLine("OmgRad", layout.OmgRad), "GURKA"),
         codeLine("OmgRad", layout.OmgRad), "omgångsraden hör till kulturen \"GURKA\""},
        {"template rows without their template", noTemplate, firstOdlRad,
         "mallraden har ingen rad \"Odl\" före sig i filen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CropFileContent content = Parse(c.bytes);
        ASSERT_FALSE(content.Ok());
        EXPECT_EQ(content.BadLine, c.line);
        // The message must begin with the expected text, not just contain it.
        EXPECT_TRUE(content.Problem.startsWith(QString::fromUtf8(c.said)))
            << content.Problem.toStdString();
    }

    // A row naming the crop in another case is the crop's: it is read in
    // under the crop's own code.
    OtherPlan other(Conn());
    const CropFileLayout otherLayout = CropFileLayoutOf(other.conn);
    // The lighting row names the crop in lower case with a trailing blank.
    const CropFileContent content =
        ParseCropFile(with(codeLine("Belysn", layout.Belysn), "tomat-1s "), otherLayout,
                      CropFilePlanOf(other.conn));
    ASSERT_TRUE(content.Ok()) << content.Problem.toStdString();
    ReadWinKultData(other.conn, otherLayout, content, {QStringLiteral("07"), 1, 1});
    // The row is stored under the crop's own spelling of the code.
    EXPECT_EQ(other.conn.queryValue(QStringLiteral("SELECT IDK FROM Belysn")).toString(),
              "TOMAT-1S");
}

TEST_F(CropFileTest, EveryCutOfAFileIsReadAsFarAsItGoesOrRefusedWithALine)
{
    const QByteArray file = CropFileText(Conn(), tomat, CropFileForm::Lp, true);
    const CropFileLayout layout = CropFileLayoutOf(Conn());
    const CropFilePlan plan = CropFilePlanOf(Conn());
    qsizetype at = 0;
    int cuts = 0;
    // Each cut ends just after one "\n"; the search starts at index 1, and the loop ends when no
    // break is left.
    while ((at = file.indexOf('\n', at + 1)) > 0) {
        const CropFileContent content = ParseCropFile(file.left(at + 1), layout, plan);
        if (content.Ok()) {
            // A file cut between rows holds whole rows only.
            EXPECT_EQ(content.Crop.size(), layout.Klt.size());
            for (const CropFileBatch &b : content.Batches)
                EXPECT_EQ(b.Batch.size(), layout.Omg.size());
        } else {
            // A cut that is refused names a line and a problem and hands back no crop or batches.
            EXPECT_GT(content.BadLine, 0);
            EXPECT_FALSE(content.Problem.isEmpty());
            EXPECT_TRUE(content.Crop.empty() && content.Batches.empty());
        }
        ++cuts;
    }
    // Over 500 cuts, so the loop cannot pass by ending early.
    EXPECT_GT(cuts, 500);
}

TEST_F(CropFileTest, TheWorkRowsAreThoseTheFileHoldsWhateverSistaSays)
{
    // Sista at 0 and at 5 both still give the one work row the file holds.
    for (int sista : {0, 5}) {
        SCOPED_TRACE(sista);
        Conn().execute(QStringLiteral("UPDATE Klt SET Sista=? WHERE IDK='TOMAT-1S'"), {sista});
        const CropFileContent content = Parse(CropFileText(Conn(), tomat, CropFileForm::Lp, true));
        ASSERT_TRUE(content.Ok()) << content.BadLine << " " << content.Problem.toStdString();
        EXPECT_EQ(content.ArbRad.size(), 1u);
        EXPECT_EQ(content.Odl.size(), 1u);
        EXPECT_EQ(content.Batches.size(), 3u);
    }
}

TEST_F(CropFileTest, AValueOfEitherDecimalSeparatorOrNullIsRead)
{
    struct Case {
        const char *text;
        CropFileColumn::Kind kind;
        QVariant value;
    };
    using K = CropFileColumn::Kind;
    // Both separators read 2.5, Null is no value for every kind, Bool takes True, -1 and False,
    // Integer gives a 64-bit value, and Text keeps its blanks.
    const Case cases[] = {
        {"2,5", K::Real, 2.5},
        {"2.5", K::Real, 2.5},
        {"Null", K::Real, QVariant()},
        {"Null", K::Text, QVariant()},
        {"True", K::Bool, true},
        {"-1", K::Bool, true},
        {"False", K::Bool, false},
        {"12", K::Integer, 12LL},
        {" x ", K::Text, QStringLiteral(" x ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QVariant v;
        ASSERT_TRUE(ReadCropFileValue(QString::fromLatin1(c.text), c.kind, v));
        EXPECT_EQ(v, c.value);
    }
    QVariant v;
    EXPECT_FALSE(ReadCropFileValue(QStringLiteral("2,5"), K::Integer, v));
    EXPECT_FALSE(ReadCropFileValue(QStringLiteral("Ja"), K::Bool, v));
    // 1e999 overflows a double, so it is refused.
    EXPECT_FALSE(ReadCropFileValue(QStringLiteral("1e999"), K::Real, v));
}

TEST_F(CropFileTest, TheBatchListHoldsEveryBatchOfThePlanInItsOrder)
{
    // Only a lower-case .teu ending is replaced; any other name gets ".txt" added.
    EXPECT_EQ(BatchListFileName(QStringLiteral("/p/Odling.teu")), "/p/Odling.txt");
    EXPECT_EQ(BatchListFileName(QStringLiteral("/p/Odling.TEU")), "/p/Odling.TEU.txt");
    // A folder named like a plan keeps its name: the list stays beside the plan.
    EXPECT_EQ(BatchListFileName(QStringLiteral("/home/g/gamla.teu/Odling.teu")),
              "/home/g/gamla.teu/Odling.txt");
    EXPECT_EQ(BatchListFileName(QStringLiteral("/p/x.teu.d/Odling.TEU")),
              "/p/x.teu.d/Odling.TEU.txt");
    // Batch 1 gets a fraction, so its line shows the decimal comma.
    Conn().execute(QStringLiteral("UPDATE Omg SET Antal=2.5 WHERE Rnum=1"));
    // The list is Windows-1252 text with "\r\n" line ends.
    const QStringList lines = FromCp1252(BatchListFileText(Conn())).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 15); // 14 batches and the end of the last line
    // Each line is split by semicolons, the batch number first, the crop code next and Antal last,
    // in batch order across both crops.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1;TOMAT-1S;")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";2,5")));
    EXPECT_TRUE(lines[13].startsWith(QStringLiteral("14;TOMAT-2S;")));
}

} // namespace
} // namespace brumeo
