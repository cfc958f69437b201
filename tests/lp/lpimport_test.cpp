// The LP solution import on a plan: what it writes, for which batches,
// and the reports it refuses without changing anything.
#include "lp/import/lpimport.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "tests/lp/lpfixture.h"

#include <QFileInfo>

#include <filesystem>

namespace brumeo {
namespace {

class LpImport : public test::LpPlanTest {
protected:
    LpImportResult Read(bool setOrgAntal = false)
    {
        LpImportRequest request = LpImportInFolder(files.path(), setOrgAntal);
        request.Progress = [this](const QString &text) { progress.push_back(text); };
        return ReadLP(plan.Conn(), request);
    }
    void ExpectRefusedAndNothingWritten(int a1, int a2, const char *where, const char *quoted)
    {
        EXPECT_EQ(Read(true).End, LpImportEnd::Failed);
        EXPECT_TRUE(Value(a1, "LPAntal").isNull());
        EXPECT_EQ(Value(a1, "Antal").toDouble(), 5);
        EXPECT_TRUE(Value(a2, "LPAntal").isNull());
        EXPECT_TRUE(messages.Last().text.contains(QString::fromUtf8(where)))
            << messages.Last().text.toStdString();
        if (quoted) {
            EXPECT_TRUE(messages.Last().text.contains(QString::fromUtf8(quoted)))
                << messages.Last().text.toStdString();
        }
    }
    std::vector<QString> progress;
};

TEST_F(LpImport, StoresTheLpQuantityAndReducedCostOfTheGroupsBatchesOnly)
{
    const int a1 = Batch("A", 12, 20, 5), a2 = Batch("A", 14, 22, 6), b = Batch("B", 12, 20, 7);
    SetGroup("A");
    WriteReport({{"OMG1", "8.149000", "-2.500000"}, {"OMG2", "65.100000"}, {"OMG3", "1.0"}});

    // The closing box is Swedish in English too: one language.
    GlobSettings.EngelskText = true;
    const LpImportResult result = Read();
    GlobSettings.EngelskText = false;

    EXPECT_EQ(result.End, LpImportEnd::Imported);
    EXPECT_EQ(Value(a1, "LPAntal").toDouble(), 8.149);
    EXPECT_EQ(Value(a1, "Reduced_Cost").toDouble(), -2.5);
    EXPECT_EQ(Value(a2, "LPAntal").toDouble(), 65.1);
    EXPECT_EQ(Value(a1, "Antal").toDouble(), 5); // the current plan is not touched
    EXPECT_TRUE(Value(b, "LPAntal").isNull());   // another group's batch
    EXPECT_EQ(result.OutsideGroup, 1);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal \n"
                             "1 variabel i LP-lösningen gäller en omgång utanför aktuell husgrupp "
                             "och lästes inte in."));
    EXPECT_EQ(progress, (std::vector<QString>{QStringLiteral("Läser LP-lösning från fil ....."),
                                              QString()}));

    // A solution naming no batch of the group writes nothing, and the box
    // says so instead of saying it was put in the field.
    WriteReport({{"OMG3", "1.0"}});
    EXPECT_EQ(Read().Written, 0);
    EXPECT_TRUE(Value(b, "LPAntal").isNull());
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("LP-lösningen har lästs in, men ingen omgång fick något värde ur den.\n"
                       "1 variabel i LP-lösningen gäller en omgång utanför")))
        << messages.Last().text.toStdString();
}

std::string Omg(int rnum)
{
    return "OMG" + std::to_string(rnum);
}

// The LP column holds one solution: a batch of the group that the solution
// leaves out (one the model did not hold) has the LP quantity of an earlier
// solution emptied and counted, so that it is not shown, nor taken by
// "LP --> Plan", as this solution's; another group keeps its own.
TEST_F(LpImport, BatchesTheSolutionLeavesOutKeepNoEarlierLpQuantity)
{
    const int a1 = Batch("A", 12, 20, 5), a2 = Batch("A", 14, 22, 6), b = Batch("B", 12, 20, 7);
    for (int x : {a1, a2, b}) {
        Set(x, "LPAntal", 9);
        Set(x, "Reduced_Cost", 1);
    }
    SetGroup("A");
    WriteReport({{Omg(a1), "2.0"}, {Omg(b), "3.0"}});
    EXPECT_EQ(Read().Emptied, 1);
    EXPECT_EQ(Value(a1, "LPAntal").toDouble(), 2);
    EXPECT_TRUE(Value(a2, "LPAntal").isNull());
    EXPECT_TRUE(Value(a2, "Reduced_Cost").isNull());
    EXPECT_EQ(Value(a2, "Antal").toDouble(), 6);
    EXPECT_EQ(Value(b, "LPAntal").toDouble(), 9);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal \n"
                             "1 variabel i LP-lösningen gäller en omgång utanför aktuell husgrupp "
                             "och lästes inte in.\n"
                             "1 omgång finns inte i LP-lösningen: dess LPAntal från en "
                             "tidigare lösning har tömts."));

    // Read under "0", a solution for group A empties nothing of group B.
    SetGroup("0");
    WriteReport({{Omg(a1), "2.0"}});
    EXPECT_EQ(Read().Emptied, 0);
    EXPECT_EQ(Value(b, "LPAntal").toDouble(), 9);
}

// In line production the archive holds whole trays: the former quantity
// goes there as "Plan --> Arkiv" puts it (1.0 thousand plants at 54 a tray
// are 19 trays, rounded); a batch whose crop has no plants per tray keeps
// its archive. The closing text names both, in Swedish as the closing
// itself also in English, the lanes of the batches' names with it.
TEST_F(LpImport, SetOrgAntalKeepsTheFormerQuantityInTraysInLineProduction)
{
    plan.AddCrop({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("XYZ")});
    const int a = Batch("A", 12, 20, 1.0), x = Batch("A", 12, 20, 2.0, "XYZ");
    Set(x, "OrgAntal", 7);
    SetGroup("A", true);
    WriteReport({{Omg(a), "3.0"}, {Omg(x), "4.0"}});
    GlobSettings.EngelskText = true;
    Read(true);
    GlobSettings.EngelskText = false;
    EXPECT_EQ(Value(a, "Antal").toDouble(), 3);
    EXPECT_EQ(Value(a, "OrgAntal").toDouble(), 19);
    EXPECT_EQ(Value(x, "Antal").toDouble(), 4);
    EXPECT_EQ(Value(x, "OrgAntal").toDouble(), 7);
    EXPECT_TRUE(messages.Last().text.endsWith(
        QString::fromUtf8("\n1 omgång hade inte ett helt antal brätt och har avrundats till "
                          "hela brätt i arkivet: ROS (bana A) 11012·11020.\n1 omgång kan inte "
                          "räknas om till brätt (kulturen saknar antal per brätt), och dess arkiv "
                          "har lämnats som det var: XYZ 11012·11020.")))
        << messages.Last().text.toStdString();
}

TEST_F(LpImport, HouseGroupZeroReachesEveryBatch)
{
    const int a = Batch("A", 12, 20, 5), b = Batch("B", 12, 20, 7);
    SetGroup("0");
    WriteReport({{"OMG1", "1.5"}, {"OMG2", "2.5"}});
    EXPECT_EQ(Read().Written, 2) << messages.Last().text.toStdString();
    EXPECT_EQ(Value(a, "LPAntal").toDouble(), 1.5);
    EXPECT_EQ(Value(b, "LPAntal").toDouble(), 2.5);
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("LP-lösning har lästs in och lagts i fältet LPantal "));
}

TEST_F(LpImport, QuadraticModelRoundsToTheTraysOfTheBatchsOwnCrop)
{
    const int a = Batch("A", 12, 20, 5), b1 = Batch("B", 12, 20, 7), b2 = Batch("B", 13, 20, 7);
    plan.Header().LPKvadratisk = true;
    SetGroup("0");
    WriteReport({{"OMG1", "1.0"}, {"OMG2", "1.0"}, {"OMG3", "1.0"}});
    Read();
    EXPECT_EQ(Value(a, "LPAntal").toDouble(), 1.026); // 54 a tray in group A
    // Crop ROS of group B has no plants per tray: said once, 1 plant a tray.
    EXPECT_EQ(Value(b1, "LPAntal").toDouble(), 1.0);
    EXPECT_EQ(Value(b2, "LPAntal").toDouble(), 1.0);
    ASSERT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("Antal per brätt måste anges för ROS"));
}

TEST_F(LpImport, SetOrgAntalMakesTheSolutionTheCurrentPlanTwice)
{
    const int a = Batch("A", 12, 20, 5);
    plan.Header().CalcFlags.exclude(kBudgetMatrixDue);
    SetGroup("A");
    WriteReport({{"OMG1", "3.0", "1.0"}});
    Read(true);
    // The budget of the replaced quantities is due, also in the header that
    // the reload read again.
    EXPECT_TRUE(IsCalcFlag(kBudgetMatrixDue));
    EXPECT_TRUE(ReadPlanHeaderFile(plan.HeaderPath()).CalcFlags.contains(kBudgetMatrixDue));
    EXPECT_EQ(Value(a, "Antal").toDouble(), 3);
    EXPECT_EQ(Value(a, "LPAntal").toDouble(), 3);
    EXPECT_EQ(Value(a, "OrgAntal").toDouble(), 5);
    ASSERT_TRUE(DataModule3->ReadOmgR(a)); // the plan in memory follows (loaded again)
    EXPECT_EQ(CurrentBatch.Antal, 3);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(messages.Last().text,
              QStringLiteral("LP-lösning har lästs in och lagts i fältet PLANERAT ANTAL som "
                             "flyttats till OrgAntal "));
    Read(true); // the second time the imported quantity goes to the archive
    EXPECT_EQ(Value(a, "OrgAntal").toDouble(), 3);
}

TEST_F(LpImport, ALineRefusedHalfwayLeavesEveryBatchAsItWas)
{
    const int a1 = Batch("A", 12, 20, 5), a2 = Batch("A", 12, 20, 5);
    SetGroup("A");
    struct Case {
        std::vector<std::vector<std::string>> lines;
        const char *where;
        const char *quoted;
    };
    const Case cases[] = {
        {{{"OMG1", "2.0"}, {"OMG2", "2,5"}}, "på rad 9", "\"2,5\""},
        {{{"OMG1", "2.0"}, {"OMG2", "-2.000000"}}, "på rad 9", "\"-2.000000\""},
        {{{"OMG1", "2.0"}, {"OMG1", "3.0"}}, "på rad 9", "\"OMG1\""},
        // The plan's two batches give the model two variables.
        {{{"OMG1", "2.0"}, {"OMG2", "2.0"}, {"OMG3", "2.0"}}, "på rad 10", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        WriteReport(c.lines);
        ExpectRefusedAndNothingWritten(a1, a2, c.where, c.quoted);
    }
    // A copy in UTF-16 and a file of other bytes are refused at line 1,
    // not read as a report without an optimum.
    std::string utf16 = "\xff\xfe";
    for (const char ch : std::string("LP OPTIMUM FOUND AFTER 3 ITERATIONS\r\n"))
        utf16 += std::string{ch, '\0'};
    for (const std::string &text : {utf16, std::string("\x7f"
                                                       "ELF\x02\x01\x01\0\0\0\n")}) {
        WriteReportText(text);
        ExpectRefusedAndNothingWritten(a1, a2, "på rad 1:", "inte text");
    }
}

TEST_F(LpImport, RefusesAMissingStaleOrNonOptimalReport)
{
    const int a = Batch("A", 12, 20, 5);
    SetGroup("A");
    EXPECT_EQ(Read().End, LpImportEnd::Refused);
    EXPECT_TRUE(messages.Last().text.contains(ReportPath()));

    WriteReport({{"OMG1", "2.0"}});
    {
        QFile script(ScriptPath());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    }
    namespace fs = std::filesystem;
    fs::last_write_time(fs::path(ReportPath().toStdString()),
                        fs::last_write_time(fs::path(ScriptPath().toStdString())) -
                            std::chrono::seconds(5));
    EXPECT_EQ(Read().End, LpImportEnd::Refused);
    EXPECT_TRUE(messages.Last().text.contains(ScriptPath()));

    WriteReport({{"OMG1", "2.0"}}, "LP INFEASIBLE: NO SOLUTION SATISFIES ALL ROWS");
    EXPECT_EQ(Read().End, LpImportEnd::NoOptimum);
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("LP-lösning existerar ej. Förändra begränsningarna och försök igen! \n"
                       "LP-lösaren fann modellen omöjlig")))
        << messages.Last().text.toStdString();
    EXPECT_TRUE(Value(a, "LPAntal").isNull());
    EXPECT_TRUE(progress.empty());
}

} // namespace
} // namespace brumeo
