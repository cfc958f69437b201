// The contents page and the batch print of the printout settings: which
// rows start, the printer dialog, the guard of the area planning, the
// period dialog and the printouts not part of the program yet.

#include "tests/print/printfixture.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "print/batchprint.h"
#include "print/choicedialogs.h"
#include "print/printoutentries.h"
#include "tests/support/modalscript.h"
#include "tests/support/scriptedmessages.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

namespace brumeo {
namespace {

using test::PrintFixture;

// Puts stand-in entry points in place of some printouts for one test: each
// writes a one-page document titled with its row and records its call.
class StandInPrintouts {
public:
    // For each listed printout, the constructor saves the entry and replaces it with a lambda. The
    // lambda records the call, opens a document in the call's Mode, writes one headline carrying
    // call.nr and closes the document with the call's PrSetup, so close counts and printer
    // requests still occur per row.
    explicit StandInPrintouts(std::initializer_list<Printout> printouts)
    {
        for (Printout p : printouts) {
            PrintoutEntry &entry = StartOf(p).entry;
            // The original entry is kept so that the destructor can put it back.
            saved_[p] = entry;
            // The lambda captures this, so the object must outlive every run that may call the
            // entry.
            entry = [this](TUtskrifter &form, const PrintoutCall &call) {
                calls.push_back(call);
                form.OpenVPEDoc(call.Mode, false);
                // Headline takes the page counter by reference, and it starts at 0.
                int SidaNr = 0;
                form.Headline(QStringLiteral("Utskrift %1").arg(call.nr), call.nr, SidaNr);
                form.CloseVPEDoc(call.Mode, call.PrSetup);
            };
        }
    }
    // Restores every saved entry on scope exit, so later tests get the program's own printouts
    // even when an ASSERT ends a test early.
    ~StandInPrintouts()
    {
        for (auto &[p, entry] : saved_)
            StartOf(p).entry = entry;
    }

    // Every call made to a replaced entry, in order, which tests check for nr, Mode and the
    // periods.
    std::vector<PrintoutCall> calls;

private:
    std::map<Printout, PrintoutEntry> saved_;
};

TEST(ContentsPage, ListsEveryNumberAndNamesOnlyTheMarkedRows)
{
    PrintFixture f;
    // Rows 0, 3 and 12 are marked, and row 0 is the contents page itself.
    f.AddSettingsRows({0, 3, 12});
    f.form->SkrivInnehall(0, 1, true);

    const QStringList texts = f.recorder->Texts();
    QStringList numbers;
    for (int i = 1; i <= 18; ++i)
        numbers << QString::number(i);
    // indexOf searches from the last match, so each number 1..18 must appear after its predecessor
    // and out-of-order numbers fail.
    int at = 0;
    for (const QString &n : numbers) {
        at = texts.indexOf(n, at);
        ASSERT_GE(at, 0) << "number " << n.toStdString() << " missing or out of order";
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("  -  Bidragskalkyl per 1000")));
    EXPECT_TRUE(texts.contains(QStringLiteral("  -  Inventeringslista")));
    // Only rows 3 and 12 get a named line, because the contents page does not name itself.
    EXPECT_EQ(texts.filter(QStringLiteral("  -  ")).size(), 2) << texts.join('|').toStdString();
    // The heading joins the fixture's company name with the plan's period range.
    EXPECT_TRUE(texts.contains(QStringLiteral("Gröna Hus AB\n\n2011-010 - 2011-029")));
    // The contents page carries no "Sida:" page label.
    EXPECT_FALSE(texts.join('|').contains(QStringLiteral("Sida:")));
    // Printed straight away, with the printer dialog, and closed.
    ASSERT_EQ(f.recorder->PrintRequests().size(), 1u);
    EXPECT_TRUE(f.recorder->PrintRequests()[0].withSetup);
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    EXPECT_FALSE(f.form->TbUtsk.Active()) << "the contents page closes the settings datasets";
}

TEST(ContentsPage, ListsAllNumbersWhenTheTableHasFewerRows)
{
    PrintFixture f;
    // No rows are marked in the settings table, yet all 18 numbers are listed and none is named.
    f.form->SkrivInnehall(0, 1, false);
    const QStringList texts = f.recorder->Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("18")));
    EXPECT_TRUE(texts.filter(QStringLiteral("  -  ")).isEmpty());
}

TEST(ContentsPage, LandscapeMarkTurnsThePageButSetsNoLetter)
{
    PrintFixture f;
    f.AddSettingsRows({0});
    f.SetLandscape(0, true);
    // The value is set beforehand so that any write to the global setting during printing would
    // show.
    GlobSettings.Orientering = QStringLiteral("PP");
    f.form->SkrivInnehall(0, 1, false);
    EXPECT_EQ(f.recorder->Document()->pages[0].orientation, PrintOrientation::Landscape);
    EXPECT_EQ(GlobSettings.Orientering.str(), QStringLiteral("PP"));
}

// Keeps the printer requests of every document of a run.
class RunRecorder : public RecordingBackend {
public:
    // Records each request's withSetup in order, then lets the base backend record it as usual.
    void Print(bool withSetup) override
    {
        printerDialogs.push_back(withSetup);
        RecordingBackend::Print(withSetup);
    }
    std::vector<bool> printerDialogs;
};

TEST(BatchPrint, OnlyTheFirstOfPrintoutsZeroToFourOffersThePrinterDialog)
{
    PrintFixture f;
    auto run = std::make_shared<RunRecorder>();
    f.form->VPEngine1.SetBackend(run);
    // Row 3 is GrossMarginPer1000 and row 5 is PriceAnalysis, both replaced below.
    f.AddSettingsRows({0, 3, 5});
    StandInPrintouts standIn{Printout::GrossMarginPer1000, Printout::PriceAnalysis};
    TUtskrValForm periods;
    const BatchPrintResult r = RunBatchPrint(*f.form, periods);

    // The contents page asks, row 3 goes straight to the printer, row 5
    // always asks.
    EXPECT_EQ(run->printerDialogs, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(standIn.calls.size(), 2u);
    EXPECT_EQ(standIn.calls[0].nr, 3);
    // Row 3's call carries Mode 1, the mode the replacing entry passes to OpenVPEDoc.
    EXPECT_EQ(standIn.calls[0].Mode, 1);
    // Three closes come from the contents page plus the two replaced rows.
    EXPECT_EQ(run->CloseCount(), 3) << "each printout is closed before the next";
    // Every marked row has an entry, so nothing is reported as not built.
    EXPECT_TRUE(r.notBuilt.isEmpty());
}

TEST(BatchPrint, GuardRefusesRowsNineToEighteenUntilAreaPlanningIsDone)
{
    PrintFixture f;
    std::set<int> all;
    for (int i = 0; i <= 18; ++i)
        all.insert(i);
    f.AddSettingsRows(all);
    // Two batches; the contents page reloads the plan, so the header file
    // holds the status bits.
    f.plan.AddCrop({.IDK = QStringLiteral("ROS")});
    for (int i = 0; i < 2; ++i)
        f.plan.AddBatch({.IDK = QStringLiteral("ROS"),
                         .TmSStart = QStringLiteral("2011-012"),
                         .TmSSlut = QStringLiteral("2011-020"),
                         .RowTimes = {QStringLiteral("2011-012")}});
    // Flag 3 is cleared and written to the header file, so the guard sees it after the contents
    // page reloads the plan.
    ClearCalcFlag(3);
    f.plan.WriteHeader();
    // The budgets stand in too: the plan's budget is refused (its headings
    // have no accounts), which would end the run at row 9.
    StandInPrintouts standIn{Printout::AreaPlan,           Printout::FreeAreas,
                             Printout::GrossMarginPer1000, Printout::GrossMarginPerBatch,
                             Printout::PriceAnalysis,      Printout::KeyFigures,
                             Printout::LabourChart,        Printout::OperatingBudget,
                             Printout::CashFlowBudget,     Printout::InventoryList,
                             Printout::WeeklyWorkList};
    test::ScriptedMessages boxes;
    TUtskrValForm periods;
    const BatchPrintResult r = RunBatchPrint(*f.form, periods);

    int refusals = 0;
    for (const MessageRequest &m : boxes.Shown())
        refusals += m.text == QStringLiteral("Definiera hus och antal först!");
    EXPECT_EQ(refusals, 1) << "the ten guarded rows are told in one box";
    EXPECT_EQ(standIn.calls.size(), 7u) << "rows 1 to 7 print";
    // The contents page plus rows 1 to 7 give eight printed names.
    EXPECT_EQ(r.printed.size(), 8);
    EXPECT_TRUE(r.notBuilt.isEmpty());

    // With the area planning done the guarded rows start: the period dialog
    // comes first and its choice reaches the printout.
    SetCalcFlag(3);
    f.plan.WriteHeader();
    standIn.calls.clear();
    test::ModalScript script;
    // Script steps answer the modal dialogs in order: first the period dialog of row 11, then that
    // of row 12, whose chosen periods are changed.
    script.Then([](Dialog &d) {
        auto &form = dynamic_cast<TUtskrValForm &>(d);
        EXPECT_EQ(form.Label3->text(), QStringLiteral("Veckoarbetslista"));
        d.PressButton(ModalResult::Ok);
    });
    script.Then([](Dialog &d) {
        auto &form = dynamic_cast<TUtskrValForm &>(d);
        EXPECT_EQ(form.Label3->text(), QStringLiteral("Inventeringslista"));
        // These chosen periods must reach the call as VBeg and VEnd.
        form.ComboBox1->setCurrentText(QStringLiteral("2011-020"));
        form.ComboBox2->setCurrentText(QStringLiteral("2011-030"));
        d.PressButton(ModalResult::Ok);
    });
    script.Press(ModalResult::Cancel); // the next printout's dialog ends the run
    // Quiet swallows any boxes of the second run, so it needs no script of its own.
    test::ScriptedMessages quiet;
    RunBatchPrint(*f.form, periods);
    ASSERT_FALSE(standIn.calls.empty());
    // The run ends at the dialog after row 12's, so row 12's call is the last recorded.
    const PrintoutCall &inventory = standIn.calls.back();
    EXPECT_EQ(inventory.nr, 12);
    EXPECT_EQ(inventory.VBeg, QStringLiteral("2011-020"));
    EXPECT_EQ(inventory.VEnd, QStringLiteral("2011-030"));
}

// The guard's refusal and the period dialog's title of a guarded printout
// are in the program's language.
TEST(BatchPrint, TheGuardAndThePeriodDialogSpeakTheProgramsLanguage)
{
    const struct {
        bool english;
        const char *guard;
        const char *title;
    } cases[] = {
        {false, "Definiera hus och antal först!", "Veckoarbetslista"},
        {true, "Define the houses and quantities first!", "Labor each week"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        PrintFixture f;
        f.AddSettingsRows({11});
        // Two batches are set directly in Gnd, and with flag 3 cleared the guard refuses row 11.
        Gnd.GN[kGNBatches].N = 2; // two batches, the area planning not done
        ClearCalcFlag(3);
        StandInPrintouts standIn{Printout::WeeklyWorkList};
        GlobSettings.EngelskText = c.english;
        // The destructor resets the language even when an ASSERT returns early, so the next case
        // and later tests start in Swedish.
        struct Swedish {
            ~Swedish() { GlobSettings.EngelskText = false; }
        } swedishAfter;
        TUtskrValForm periods;
        {
            test::ScriptedMessages boxes;
            RunBatchPrint(*f.form, periods);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.guard));
        }
        SetCalcFlag(3);
        QString title;
        test::ModalScript script;
        // The step captures the dialog's title and then cancels, so nothing prints and calls stays
        // empty.
        script.Then([&](Dialog &d) {
            title = dynamic_cast<TUtskrValForm &>(d).Label3->text();
            d.PressButton(ModalResult::Cancel);
        });
        RunBatchPrint(*f.form, periods);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(standIn.calls.empty());
    }
}

TEST(BatchPrint, PrintoutsNotYetBuiltAreNamedInOneClosingMessage)
{
    PrintFixture f;
    f.AddSettingsRows({0, 6, 7, 8});
    // Rows 6 and 7 stand for printouts without an entry point.
    PrintoutEntry &keyFigures = StartOf(Printout::KeyFigures).entry;
    PrintoutEntry &labourChart = StartOf(Printout::LabourChart).entry;
    const PrintoutEntry savedKeyFigures = keyFigures, savedLabourChart = labourChart;
    // Assigning {} empties both entries, so rows 6 and 7 have no entry point during the run.
    keyFigures = labourChart = {};
    test::ScriptedMessages boxes;
    TUtskrValForm periods;
    const BatchPrintResult r = RunBatchPrint(*f.form, periods);
    // Both entries are restored right after the run, before any check can end the test.
    keyFigures = savedKeyFigures;
    labourChart = savedLabourChart;
    // Of the marked rows, only the contents page is listed as printed.
    EXPECT_EQ(r.printed, QStringList{QStringLiteral("0 - Innehållsförteckning")});
    EXPECT_EQ(r.notBuilt, (QStringList{QStringLiteral("6 - Ekonomisk planöversikt"),
                                       QStringLiteral("7 - Arbetsåtgång per vecka")}));
    // One closing box lists the unbuilt rows at its end, one per line.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.endsWith(
        QStringLiteral("6 - Ekonomisk planöversikt\n7 - Arbetsåtgång per vecka")))
        << boxes.Last().text.toStdString();
}

TEST(BatchPrint, CancelInAPeriodDialogEndsTheRun)
{
    PrintFixture f;
    f.AddSettingsRows({12, 13});
    StandInPrintouts standIn{Printout::InventoryList, Printout::PlantingPerCrop};
    test::ModalScript script;
    // The first period dialog is cancelled, which ends the run before any printout is called.
    script.Press(ModalResult::Cancel);
    TUtskrValForm periods;
    const BatchPrintResult r = RunBatchPrint(*f.form, periods);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(standIn.calls.empty());
    // No script step is left unused, so exactly one dialog was shown.
    EXPECT_EQ(script.PendingSteps(), 0);
}

TEST(BatchPrint, ErrorOfAPrintoutEndsTheRunWithItsDocumentClosed)
{
    PrintFixture f;
    f.AddSettingsRows({3, 5});
    StandInPrintouts standIn{Printout::PriceAnalysis};
    // Row 3's entry opens a document and then throws, while row 5's replaced entry must never run.
    PrintoutEntry &failing = StartOf(Printout::GrossMarginPer1000).entry;
    const PrintoutEntry saved = failing;
    failing = [](TUtskrifter &form, const PrintoutCall &call) {
        form.OpenVPEDoc(call.Mode, false);
        throw std::runtime_error("no prices");
    };
    TUtskrValForm periods;
    // The printout's error is not caught by the run and comes out of RunBatchPrint.
    EXPECT_THROW(RunBatchPrint(*f.form, periods), std::runtime_error);
    failing = saved;
    // The document the failing entry opened is closed even though the entry threw.
    EXPECT_FALSE(f.form->VPEngine1.IsOpen());
    EXPECT_TRUE(standIn.calls.empty()) << "the run ends at the failing printout";
}

} // namespace
} // namespace brumeo
