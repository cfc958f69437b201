/*
 * Tests the import of a whole DOS plan (ReadDosData) and of its crop data alone (ReadDosKultData)
 * into an open plan. The fixture fills the plan with older rows and saves a sample DOS plan to a
 * temporary folder, and the cases spoil single records or lines of that sample. The full import
 * replaces houses, crops, batches, accounts and the header. The crop import adds crops and batches
 * beside the open plan's own houses. A file that cannot be read throws DosFileError, and Snapshot
 * must show nothing changed. A batch the plan cannot hold is passed over whole and returned as a
 * report naming its file and line.
 */
#include "core/dosimport/dosplanimport.h"

#include "core/db/schemamodule.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "platform/notify/usernotices.h"
#include "tests/core/dossampleplan.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace brumeo {
namespace {

using namespace test;

// Empty when the file cannot be opened, so a missing header file compares as empty bytes.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The status line's texts, in order.
class StatusRecorder : public UserNotices {
public:
    // Installs itself as the notice sink and puts the previous sink back in its destructor, so
    // status texts are caught only while the recorder lives.
    StatusRecorder() : previous_(SetUserNotices(this)) {}
    ~StatusRecorder() override { SetUserNotices(previous_); }
    void Show(NoticeKind, const QString &) override {}
    void ShowCaptioned(const QString &, const QString &) override {}
    void ShowErrorOrAbort(const QString &) override {}
    // Answers no to every question.
    bool AskYes(const QString &) override { return false; }
    void SetStatus(const QString &text) override { Texts << text; }
    void BeginBusy() override {}
    void EndBusy() override {}
    // Every status text in order, including the final empty one.
    QStringList Texts;

private:
    UserNotices *previous_;
};

// An open plan holding an older plan's rows (a house in a house group, a
// crop, a product with weekly figures, an account with budget rows), and a
// DOS plan's folder.
class DosPlanImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Weeks 1-30 of 2011. The off-axis cases rely on week 40 lying beyond this axis.
        plan.AddTimeAxis(2011, 1, 30);
        plan.AddHouse({.ID = QStringLiteral("G"), .Namn = QStringLiteral("Gammalt")});
        plan.AddHouseGroup(QStringLiteral("1"));
        plan.AddGroupMember(QStringLiteral("1"), 1, 1);
        plan.AddCrop({.IDK = QStringLiteral("GML")});
        plan.AddProduct(QStringLiteral("GML"));
        plan.Insert(QStringLiteral("VeckoProd"), {{"IDP", "GML"}, {"TmSVecka", "2011-01"}});
        plan.Insert(QStringLiteral("Kontoplan"),
                    {{"Konto", "9999"}, {"Namn", "Gammal"}, {"RadNr", 1}});
        plan.Insert(QStringLiteral("LikvBud"), {{"Konto", "9999"}, {"TmSMonth", "2011-01"}});
        plan.Header().Foretagsnamn = QStringLiteral("Gammal firma");
        // The header is written to its file as well, so Snapshot can compare the file's bytes.
        plan.WriteHeader();
    }

    QStringList Column(const QString &sql) { return ColumnTexts(plan.Conn(), sql); }
    QString Gnd() const { return dir.file(QStringLiteral("gnd.txt")); }
    QStringList Full()
    {
        TDataModule2 schema(plan.Conn());
        // A full import through a schema module on the plan's connection. The list returned holds
        // one report per batch passed over and is empty when every batch was read.
        return ReadDosData(schema, Gnd(), sourceDataDir(), false);
    }
    // What the tests compare before and after an import that must change
    // nothing: a few tables and the header, in memory and in its file.
    QStringList Snapshot()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT Nr||ID||Namn FROM Hus", "SELECT IDK FROM Klt ORDER BY IDK",
              "SELECT ProduktKod FROM Produkter", "SELECT IDP FROM VeckoProd",
              "SELECT Konto||Namn FROM Kontoplan ORDER BY Konto", "SELECT TmSW FROM TidAxel",
              "SELECT HusGID||HusNr FROM HusGHus", "SELECT Konto FROM LikvBud",
              "SELECT count(*) FROM Omg", "SELECT count(*) FROM ArbMom"})
            out << Column(QString::fromLatin1(sql)).join(u',');
        // The header file as hex, so any changed byte shows.
        out << QString::fromLatin1(FileBytes(plan.HeaderPath()).toHex());
        // The header held in memory, beside its file.
        out << brumeo::Gnd.Foretagsnamn.str();
        return out;
    }

    FixturePlan plan;
    TempDir dir;
    DosPlan dos;
    ScriptedMessages messages;
};

TEST_F(DosPlanImportTest, FullImportReplacesThePlanByTheDosPlan)
{
    dos.Save(dir);
    StatusRecorder status;
    // An empty list: no batch was passed over.
    EXPECT_EQ(Full(), QStringList());
    ASSERT_GE(status.Texts.size(), 4);
    EXPECT_EQ(status.Texts[0], QStringLiteral("Läser data från ") + Gnd());
    EXPECT_TRUE(status.Texts.contains(QStringLiteral("Läser grundinställningar")));
    EXPECT_TRUE(status.Texts.indexOf(QStringLiteral("Läser budgetinställningar"))
                > status.Texts.indexOf(QStringLiteral("Läser grundinställningar")));
    // The status line is cleared at the end of the import.
    EXPECT_EQ(status.Texts.last(), QString());

    EXPECT_EQ(Column("SELECT Nr||'|'||ID||'|'||Namn FROM Hus ORDER BY Nr"),
              (QStringList{"1|A|Norrhus", "2|B|Sydhus", "3|C|Glashus"}));
    // The old house group 1 is gone. Only group 0 is left, and it has no members.
    EXPECT_EQ(Column("SELECT ID FROM HusGrupp"), QStringList{"0"});
    EXPECT_EQ(Column("SELECT count(*) FROM HusGHus"), QStringList{"0"});
    // 159 time points, from period 1 up to week 53 of 2013.
    EXPECT_EQ(Column("SELECT count(*)||'|'||min(TmSW)||'|'||max(TmSW) FROM TidAxel"),
              QStringList{"159|" + Period(1) + "|" + DosPeriodText(DosPeriod(2013, 53))});
    EXPECT_EQ(Column("SELECT ProduktKod||'|'||ProduktNamn FROM Produkter ORDER BY ProduktKod"),
              (QStringList{"ROS|Rosor  Röda", "TUL|Tulpaner"}));
    EXPECT_EQ(Column("SELECT ProduktKod||'|'||TmSPeriod FROM Pris ORDER BY ProduktKod, TmSPeriod"),
              (QStringList{"ROS|" + Period(10), "ROS|" + Period(20), "TUL|" + Period(12)}));
    // The weekly figures of the old products are gone; the table stays.
    EXPECT_EQ(Column("SELECT count(*) FROM VeckoProd"), QStringList{"0"});

    EXPECT_EQ(Column("SELECT Rnum||'|'||IDK||'|'||HGrupp FROM Klt ORDER BY Rnum"),
              (QStringList{"1|ROS|0", "2|TUL|0"}));
    EXPECT_EQ(
        Column("SELECT IDK||RadNr||'|'||Mom||'|'||MomTyp FROM ArbRad ORDER BY IDK, RadNr"),
        (QStringList{"ROS1|Start|1", "ROS2|Putsning|0", "TUL1|Försäljning|9", "TUL2|Putsning|0"}));
    EXPECT_EQ(Column("SELECT MomTyp FROM ArbMom WHERE Moment='Putsning'"), QStringList{"0"});
    EXPECT_EQ(Column("SELECT IDK||'|'||Vecka||'|'||tim1 FROM Belysn ORDER BY Vecka"),
              (QStringList{"ROS|5|8.0", "ROS|10|6.0"}));

    // The house rows name the houses by their codes, as the batch windows
    // write them and read them back.
    EXPECT_EQ(Column("SELECT IDK||'|'||HVal||'|'||HusVal0||'|'||HusVal1||'|'||ifnull(HusVal2,'')"
                     "||'|'||Till||'|'||TmSUtv0||'|'||TmSUtv9 FROM Omg ORDER BY IDK"),
              (QStringList{"ROS|1 3 0 0 2 0 0 0 0 0 0 0 0 0 0 0|A C|B||0 1 4|" + Period(10) + "|"
                               + Period(18),
                           "TUL|2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|B|||||"}));
    // No archive or LP starting plan held them.
    EXPECT_EQ(Column("SELECT IDK||'|'||ifnull(OrgAntal,'-')||'|'||ifnull(SimAntal,'-') FROM Omg"
                     " ORDER BY IDK"),
              (QStringList{"ROS|-|-", "TUL|-|-"}));
    // Rows keep their file order, not time order: row 3 at period 18 follows row 2 at period 20.
    EXPECT_EQ(Column("SELECT r.RadNr||'|'||r.TmSTPkt FROM OmgRad r JOIN Omg o ON o.Recnum=r.OmgRnum"
                     " WHERE o.IDK='ROS' ORDER BY r.RadNr"),
              (QStringList{"1|" + Period(10), "2|" + Period(20), "3|" + Period(18)}));
    EXPECT_EQ(Column("SELECT IDK||'|'||HusVal0||'|'||ifnull(HusVal1,'') FROM Odl"),
              QStringList{"ROS|A B|"});
    EXPECT_EQ(
        Column("SELECT r.RadNr FROM OdlRad r JOIN Odl o ON o.Recnum=r.OdlRnum ORDER BY r.RadNr"),
        (QStringList{"1", "2"}));
    EXPECT_EQ(Column("SELECT TmSPeriod||'|'||Bransle FROM EAPris ORDER BY TmSPeriod"),
              (QStringList{Period(1) + "|2.0", Period(2) + "|3.0"}));

    // A new plan's chart of accounts and printouts, the accounts renamed
    // from the DOS plan; the old account and its budget rows are gone.
    EXPECT_EQ(Column("SELECT Namn FROM Kontoplan WHERE RadNr=2"), QStringList{"Rubrik 2"});
    // The old account 9999 and its budget row are gone.
    EXPECT_EQ(Column("SELECT count(*) FROM Kontoplan WHERE Konto='9999'"), QStringList{"0"});
    EXPECT_EQ(Column("SELECT count(*) FROM LikvBud"), QStringList{"0"});
    // A new plan's printouts are written.
    EXPECT_NE(Column("SELECT count(*) FROM Utskrifter"), QStringList{"0"});
    // The plan is complete in the current layout, upgrade columns included.
    EXPECT_EQ(Column("SELECT count(*) FROM pragma_table_info('Omg') WHERE name='MarvoBrickor'"),
              QStringList{"1"});

    // The header, in memory and in its file.
    EXPECT_EQ(brumeo::Gnd.Version.str(), QStringLiteral("3.20"));
    EXPECT_EQ(brumeo::Gnd.Foretagsnamn.str(), QStringLiteral("T2"));
    GndType written{};
    const QByteArray bytes = FileBytes(plan.HeaderPath());
    // The header file is exactly one GndType image, so it can be copied back byte for byte.
    ASSERT_EQ(bytes.size(), qsizetype(sizeof written));
    std::memcpy(&written, bytes.constData(), sizeof written);
    EXPECT_EQ(written.Foretagsnamn.str(), QStringLiteral("T2"));
}

TEST_F(DosPlanImportTest, BadDosPlanLeavesThePlanAsItWas)
{
    // A house, or a crop with lighting rows, in place of the plan's.
    using Values = std::vector<std::pair<QString, QVariant>>;
    // Makes a spoiler that replaces the house file with one house carrying the given fields.
    const auto house = [](const Values &Lines) {
        return [Lines](DosPlan &d) {
            DosRecord r(DosLayout::House());
            for (const auto &[name, value] : Lines)
                r.Set(name, value);
            d.Husf = DosFile();
            d.Husf.Add(r);
        };
    };
    // Makes a spoiler that replaces the crop file with a single crop (ROS unless named) holding
    // the given lighting rows.
    const auto lights = [](std::vector<DosRecord> Lights, const char *IDK = "ROS") {
        return [Lights, IDK](DosPlan &d) {
            d.Kltf = DosFile();
            d.Kltf.Add(DosCrop{DosRecord(DosLayout::Crop(), {{"IDK", IDK}}), {}, Lights}.Lines());
        };
    };
    // A lighting row for one week, with further fields set as given.
    const auto light = [](int Vecka, const Values &Lines = {}) {
        DosRecord r(DosLayout::LightRow(), {{QStringLiteral("Vecka"), Vecka}});
        for (const auto &[name, value] : Lines)
            r.Set(name, value);
        return r;
    };
    constexpr int kFirstLight = 39 + 10 * 25 + 1; // a crop's first lighting line
    const struct {
        const char *what;
        std::function<void(DosPlan &)> spoil;
        const char *file;
        int line;
        const char *said = nullptr;
    } cases[] = {
        {"batch file ends early", [](DosPlan &d) { d.Omgf.Truncate(140); }, "OmgF.TXT", 141},
        {"period code not a number",
         [](DosPlan &d) {
             // A period code given as text, so the first line of the time axis file fails.
             d.Tidf = DosFile();
             d.Tidf.Add(DosRecord(DosLayout::TimeAxis(), {{"W", "v1"}}));
         },
         "TIDF.TXT", 1},
        {"energy prices missing", [](DosPlan &d) { d.Eacf = DosFile(); }, "EACF.TXT", 0},
        // Texts wider than their columns, as the crop data file refuses them.
        {"a house ID of 300 characters", house({{"ID", QString(300, u'H')}}), "HUSF.TXT", 1,
         "\"HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH...\" är längre än de 3 tecken som kolumnen "
         "ID rymmer"},
        {"a house name of 9 characters", house({{"ID", "A"}, {"Namn", "Norrhuset"}}), "HUSF.TXT", 2,
         "de 8 tecken som kolumnen Namn rymmer"},
        {"a crop code of 17 characters", lights({}, "ROSOR-I-VAXTHUS-1"), "KltF.TXT", 1,
         "kolumnen IDK"},
        // Areas a house can have.
        {"a negative net area", house({{"ID", "A"}, {"YtaN", -5}}), "HUSF.TXT", 3,
         "ytan -5 m² ryms inte (0..100000000)"},
        {"a gross area of 1e20", house({{"ID", "A"}, {"YtaB", "1e20"}}), "HUSF.TXT", 4,
         "ytan 1e20 m²"},
        // Working hours and LP penalty prices as their windows hold them.
        {"1000 own working hours a week",
         [](DosPlan &d) {
             d.Tidf = DosFile();
             d.Tidf.Add(DosRecord(
                 DosLayout::TimeAxis(),
                 {{"W", DosPeriod(2011, 1)}, {"M", DosPeriod(2011, 1)}, {"EgetArbete", 1000}}));
         },
         "TIDF.TXT", 4, "EgetArbete: arbetstiden 1000 timmar per vecka ryms inte (0..999)"},
        {"employees' working hours below 0",
         [](DosPlan &d) {
             d.Tidf = DosFile();
             d.Tidf.Add(DosRecord(
                 DosLayout::TimeAxis(),
                 {{"W", DosPeriod(2011, 1)}, {"M", DosPeriod(2011, 1)}, {"FastArbete", "-0.5"}}));
         },
         "TIDF.TXT", 5, "FastArbete: arbetstiden -0.5 timmar per vecka ryms inte (0..999)"},
        {"a penalty price of 150", [](DosPlan &d) { d.GndNy[9] = QStringLiteral("150"); },
         "GNDNY.TXT", 10, "Straffpris för yttyp 2: 150 ryms inte (0..99,99)"},
        {"a negative penalty price", [](DosPlan &d) { d.GndNy[7] = QStringLiteral("-1"); },
         "GNDNY.TXT", 8, "Straffpris för yttyp 0: -1 ryms inte"},
        // Lighting rows as the lighting file refuses them.
        {"lighting week 54", lights({light(54)}), "KltF.TXT", kFirstLight,
         "vecka 54 finns inte (1..53)"},
        {"a CO2 level of 70000", lights({light(5, {{"ppm1", 70000}})}), "KltF.TXT", kFirstLight + 5,
         "CO2-halten 70000 ryms inte"},
        {"25 lighting hours a day", lights({light(5, {{"CO2tim2", 25}})}), "KltF.TXT",
         kFirstLight + 4, "25 timmar per dygn ryms inte"},
        {"a lighting week twice", lights({light(5), light(5)}), "KltF.TXT", kFirstLight + 7,
         "vecka 5 finns redan"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sample for each case, so only the spoilt part differs from the good plan.
        DosPlan spoilt;
        c.spoil(spoilt);
        spoilt.Save(dir);
        if (spoilt.Eacf.Lines().isEmpty())
            QFile::remove(dir.file(QStringLiteral("EACF.TXT")));
        // Taken after the files are saved and before the import runs.
        const QStringList before = Snapshot();
        try {
            Full();
            ADD_FAILURE() << "no error";
        } catch (const DosFileError &error) {
            EXPECT_TRUE(error.fileName().endsWith(QString::fromLatin1(c.file)))
                << error.fileName().toStdString();
            EXPECT_EQ(error.line(), c.line);
            if (c.said) {
                EXPECT_TRUE(error.problem().contains(QString::fromUtf8(c.said)))
                    << error.problem().toStdString();
            }
        }
        // Whatever failed, the plan's tables, header file and header in memory are as they were.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(DosPlanImportTest, BatchNamingHouse111IsReportedAndPassedOverWhole)
{
    DosRecord bad = dos.RosBatch;
    // Slot 2 names house 111, which does not exist. The batch is reported and skipped rather than
    // failing the import.
    bad.Set(QStringLiteral("Slot2"), 111);
    dos.SetBatches(bad);
    dos.Save(dir);
    const QStringList skipped = Full();
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("OmgF.TXT"))) << skipped[0].toStdString();
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("17")))
        << skipped[0].toStdString(); // slot 2's line
    // Neither the batch nor any row of it; the rest of the plan is there.
    EXPECT_EQ(Column("SELECT IDK FROM Omg"), QStringList{"TUL"});
    EXPECT_EQ(Column("SELECT count(*) FROM OmgRad"), QStringList{"0"});
    EXPECT_EQ(Column("SELECT count(*) FROM Odl"), QStringList{"1"});
}

TEST_F(DosPlanImportTest, InEnglishItsStatusAndReportsAreEnglish)
{
    // Switches the global settings to English for this test and restores them on leaving scope,
    // even when an assertion returns early.
    struct English {
        GlobSettingsType saved = GlobSettings;
        English() { GlobSettings.EngelskText = true; }
        ~English() { GlobSettings = saved; }
    } english;
    DosRecord bad = dos.RosBatch;
    bad.Set(QStringLiteral("Slot2"), 111);
    dos.SetBatches(bad);
    dos.Save(dir);
    StatusRecorder status;
    const QStringList skipped = Full();
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("House 111 does not exist")))
        << skipped[0].toStdString();
    ASSERT_FALSE(status.Texts.isEmpty());
    EXPECT_EQ(status.Texts[0], QStringLiteral("Reading data from ") + Gnd());
    for (const QString &text : status.Texts)
        EXPECT_FALSE(text.startsWith(QStringLiteral("Läser"))) << text.toStdString();

    // With the crop file gone, the crop import throws, and the problem text is in English too.
    QFile::remove(dir.file(QStringLiteral("KltF.TXT")));
    try {
        ReadDosKultData(plan.Conn(), Gnd());
        ADD_FAILURE() << "a missing file was not reported";
    } catch (const DosFileError &error) {
        EXPECT_EQ(error.problem(), QStringLiteral("The file does not exist."));
    }
}

TEST_F(DosPlanImportTest, CropImportAddsCropsAndLeavesTheRestAlone)
{
    dos.Save(dir);
    const QStringList before = Snapshot();
    const GndType headerBefore = ReadPlanHeaderFile(plan.HeaderPath());
    // An empty list: every batch was read.
    EXPECT_EQ(ReadDosKultData(plan.Conn(), Gnd()), QStringList());

    EXPECT_EQ(Column("SELECT IDK FROM Klt ORDER BY IDK"), (QStringList{"GML", "ROS", "TUL"}));
    EXPECT_EQ(Column("SELECT count(*) FROM ArbRad"), QStringList{"4"});
    EXPECT_EQ(Column("SELECT count(*) FROM OmgRad"), QStringList{"3"});
    EXPECT_EQ(Column("SELECT count(*) FROM OdlRad"), QStringList{"2"});
    // The batches name the open plan's houses, by their codes.
    EXPECT_EQ(Column("SELECT HusVal0 FROM Omg WHERE IDK='ROS'"), QStringList{"G"});
    // Houses, accounts, time axis and header as they were, but for the
    // header's count of the batches, which counts those read.
    const QStringList after = Snapshot();
    // Snapshot indices 0 and 2-7 cover houses, products, weekly figures, accounts, time axis,
    // group members and budget rows, and 11 is the name in memory. Index 1 and the counts at 8 and
    // 9 change with the new crops and batches. Index 10, the header file, differs in its batch
    // count.
    for (int i : {0, 2, 3, 4, 5, 6, 7, 11})
        EXPECT_EQ(after[i], before[i]) << i;
    GndType header = ReadPlanHeaderFile(plan.HeaderPath());
    // The header's batch count matches the batches now in the table.
    EXPECT_EQ(QString::number(header.GN[kGNBatches].N), Column("SELECT count(*) FROM Omg")[0]);
    // With that count put back, the header is byte for byte the one before.
    header.GN[kGNBatches].N = headerBefore.GN[kGNBatches].N;
    EXPECT_EQ(EncodePlanHeader(header), EncodePlanHeader(headerBefore));
}

// A batch with a time point that the plan's time axis lacks (the open
// plan's weeks 1-30 of 2011 in the crop import, the DOS plan's own 2011-2013
// in the full one) would be placed nowhere: its area and margin would be
// computed short. It is passed over whole, with its rows, and reported at
// its line; the crops, the template and the other batch are read.
struct OffAxisCase {
    const char *name;
    // True runs the full import; false runs the crop import into the open plan.
    bool whole;
    void (*change)(DosPlan &);
    const char *file;
    int line;
    // The missing time point as the report writes it.
    const char *period;
};

class DosImportOffAxisTest : public DosPlanImportTest,
                             public ::testing::WithParamInterface<OffAxisCase> {};

TEST_P(DosImportOffAxisTest, BatchIsPassedOverWholeAndReported)
{
    const OffAxisCase &c = GetParam();
    c.change(dos);
    dos.Save(dir);
    const QStringList skipped = c.whole ? Full() : ReadDosKultData(plan.Conn(), Gnd());
    ASSERT_EQ(skipped.size(), 1) << skipped.join(u'\n').toStdString();
    const QString note = skipped[0];
    EXPECT_TRUE(note.contains(QString::fromLatin1(c.file))) << note.toStdString();
    // The report names the batch's file and the line holding the offending point.
    EXPECT_TRUE(note.contains(QStringLiteral("rad %1:").arg(c.line))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Tidpunkten %1 finns inte på planens tidsaxel")
                                  .arg(QString::fromLatin1(c.period))))
        << note.toStdString();
    // Only TUL's batch is left, and the empty OmgRad shows that ROS's rows went with its batch.
    // Both crops and the template are still read.
    EXPECT_EQ(Column("SELECT IDK FROM Omg"), QStringList{"TUL"});
    EXPECT_EQ(Column("SELECT count(*) FROM OmgRad"), QStringList{"0"});
    EXPECT_EQ(Column("SELECT IDK FROM Klt WHERE IDK <> 'GML' ORDER BY IDK"),
              (QStringList{"ROS", "TUL"}));
    EXPECT_EQ(Column("SELECT count(*) FROM Odl"), QStringList{"1"});
}

// Week 40 of 2011 lies outside the open plan's weeks 1-30 of 2011.
constexpr int kWeek40 = DosPeriod(2011, 40);

// Each case moves one time point of the ROS batch off the axis. The test names come from each
// case's name field.
INSTANTIATE_TEST_SUITE_P(
    TimePoints, DosImportOffAxisTest,
    ::testing::Values(
        OffAxisCase{"End", false,
                    [](DosPlan &d) {
                        d.RosBatch.Set(QStringLiteral("TmSSlut"), kWeek40);
                        d.SetBatches(d.RosBatch);
                    },
                    "OmgF.TXT", 8, "2011-040"},
        OffAxisCase{"LightingEnd", false,
                    [](DosPlan &d) {
                        d.RosBatch.Set(QStringLiteral("TmSBel2s"), kWeek40);
                        d.SetBatches(d.RosBatch);
                    },
                    "OmgF.TXT", 12, "2011-040"},
        OffAxisCase{"MovePoint", false,
                    [](DosPlan &d) {
                        d.RosBatch.Set(QStringLiteral("TmSDel1"), kWeek40);
                        d.SetBatches(d.RosBatch);
                    },
                    "OmgF.TXT", 13, "2011-040"},
        OffAxisCase{"RowTime", false,
                    [](DosPlan &d) {
                        d.RosRows[1].Set(QStringLiteral("TmSTPkt"), kWeek40);
                        d.SetBatches(d.RosBatch);
                    },
                    "OmgF.TXT", 92 + 4 + 4, "2011-040"},
        // A row of the separate file takes out the batch read before it.
        OffAxisCase{"SeparateRowTime", false,
                    [](DosPlan &d) {
                        d.OmgRadf = DosFile();
                        d.OmgRadf.Add(DosRecord(DosLayout::BatchRowGroup(),
                                                {{"IDK", "ROS"},
                                                 {"ID", "10-20"},
                                                 {"OmgNr", 1},
                                                 {"RadNr", 3},
                                                 {"TmSTPkt", kWeek40}}));
                    },
                    "OmgRadF.TXT", 6, "2011-040"},
        OffAxisCase{"FullImportStartBeforeTheDosAxis", true,
                    [](DosPlan &d) {
                        // Week 50 of 2010 comes before the DOS plan's own 2011-2013 axis, which
                        // the full import uses.
                        d.RosBatch.Set(QStringLiteral("TmSStart"), DosPeriod(2010, 50));
                        d.SetBatches(d.RosBatch);
                    },
                    "OmgF.TXT", 7, "2010-050"}),
    [](const ::testing::TestParamInfo<OffAxisCase> &info) { return std::string(info.param.name); });

// The DOS plan's two batches beside a plan one short of room for them:
// nothing is read, the batch file named with how many do not fit; with room
// for both the crops come in.
TEST_F(DosPlanImportTest, CropImportWhoseBatchesDoNotAllFitThePlanWritesNothing)
{
    dos.Save(dir);
    // BatchLimit - 1 batches are added, giving 11999 in a plan that holds 12000. That leaves room
    // for one of the two DOS batches, as the message states.
    plan.AddBatchesBySql(QStringLiteral("0"), QStringLiteral("GML"), BatchLimit - 2 + 1);
    const QStringList before = Snapshot();
    try {
        ReadDosKultData(plan.Conn(), Gnd());
        ADD_FAILURE() << "the crop import did not refuse";
    } catch (const DosFileError &error) {
        EXPECT_EQ(error.message(),
                  QString::fromUtf8("OmgF.TXT: Importera kulturdata från dos: 1 av de 2 omgångar "
                                    "som skulle skrivas ryms inte i planen. Planen har 11999 "
                                    "omgångar och rymmer högst 12000."));
    }
    EXPECT_EQ(Snapshot(), before);

    // Deleting one batch leaves room for exactly two, and the plan ends with BatchLimit batches.
    plan.Conn().execute(QStringLiteral("DELETE FROM Omg WHERE Recnum = 1"));
    EXPECT_EQ(ReadDosKultData(plan.Conn(), Gnd()), QStringList());
    EXPECT_EQ(Column("SELECT count(*) FROM Omg"), QStringList{QString::number(BatchLimit)});
}

// A DOS batch whose moves the plan cannot hold (out of order, outside the
// batch, or a second move without a first) is passed over whole and
// reported at the line of the point that breaks the rule, by both imports.
TEST_F(DosPlanImportTest, ABatchWithMovesOutOfOrderIsPassedOverAndReported)
{
    struct Case {
        const char *del1, *del2;
        int line;
        const char *said;
    };
    const Case cases[] = {
        {"2011-015", "2011-012", 14, "Flytt 2 2011-012 ligger inte efter Flytt 1 2011-015"},
        {"2011-008", "2011-012", 13, "Flytt 1 2011-008 ligger före Start 2011-010"},
        {"", "2011-012", 14, "Flytt 2 2011-012 följer på en tom Flytt 1"},
    };
    const auto check = [&](const Case &c, bool Whole) {
        SCOPED_TRACE(std::string(c.said) + (Whole ? " (whole)" : " (crops)"));
        const auto period = [](const char *text) {
            const QString t = QString::fromLatin1(text);
            // For example, "2011-015" gives DosPeriod(2011, 15): left(4) is 2011 and mid(5) is
            // 015. An empty text gives 0, an empty move.
            return t.isEmpty() ? 0 : DosPeriod(t.left(4).toInt(), t.mid(5).toInt());
        };
        // A fresh DOS plan for each check, so no case's changes carry into the next.
        DosPlan d;
        d.RosBatch.Set(QStringLiteral("TmSDel1"), period(c.del1));
        d.RosBatch.Set(QStringLiteral("TmSDel2"), period(c.del2));
        d.SetBatches(d.RosBatch);
        d.Save(dir);
        const QStringList skipped = Whole ? Full() : ReadDosKultData(plan.Conn(), Gnd());
        ASSERT_EQ(skipped.size(), 1) << skipped.join(u'\n').toStdString();
        EXPECT_TRUE(skipped[0].contains(QStringLiteral("OmgF.TXT, rad %1:").arg(c.line)))
            << skipped[0].toStdString();
        EXPECT_TRUE(skipped[0].contains(QString::fromUtf8(c.said))) << skipped[0].toStdString();
        EXPECT_EQ(Column("SELECT IDK FROM Omg WHERE IDK = 'ROS'"), QStringList());
    };
    // The crop data into the plan as it is, then the whole plan (each run
    // replaces the plan).
    check(cases[0], false);
    for (const Case &c : cases)
        check(c, true);
}

TEST_F(DosPlanImportTest, CropImportOfABadFileWritesNothing)
{
    // Cuts the crop file to 500 lines, so it ends early and the whole crop import throws.
    dos.Kltf.Truncate(500);
    dos.Save(dir);
    const QStringList before = Snapshot();
    EXPECT_THROW(ReadDosKultData(plan.Conn(), Gnd()), DosFileError);
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
} // namespace brumeo
