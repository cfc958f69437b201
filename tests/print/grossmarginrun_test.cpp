// The gross-margin reports as the menu starts them, on a plan computed by
// the gross-margin engine: the stored results are brought up to date
// before they are printed, the report's settings row chooses the batches
// recomputed and printed, and the CSV variant writes the same batches.

#include "tests/print/grossmarginreports.h"
#include "tests/print/printfixture.h"

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "platform/text/codepage.h"
#include "print/economic/grossmarginrun.h"
#include "print/economic/reportcells.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::PageRows;
using test::PrintFixture;

constexpr double kStale = 12345;

// The plan of PrintFixture (2011-010 .. 2011-029) with one product priced 5
// (first quality) and 3 (second) in every period, labour at 100 an hour,
// and three crops: pot plants (chosen), vegetables and cuttings. Every
// batch starts with a stale stored margin.
class GrossMarginRun : public ::testing::Test {
protected:
    explicit GrossMarginRun(const test::PrintAxis &axis = {}) : f(axis) {}

    void SetUp() override
    {
        f.AddSettingsRows();
        f.plan.AddProduct(QStringLiteral("P"), QStringLiteral("Produkt"), true);
        {
            Transaction tx(f.plan.Conn());
            for (int p = 1; p <= 200; ++p)
                f.plan.AddPrice(QStringLiteral("P"), T(p), 5, 3);
            tx.commit();
        }
        f.plan.Insert(QStringLiteral("EAPris"), {{"TmSPeriod", T(1)}, {"Karbete", 100.0}});
        Crop("K1", "Krukor", 1, true);
        Crop("K2", "Gurka", 2, false);
        Crop("K7", "Sticklingar", 7, false);
        Batch("K1", "in", 12, 18, 2, {{"EgnaPlant", true}, {"Plantor", 7.0}});
        Batch("K1", "before", 5, 14, 1);
        Batch("K1", "internal", 15, 20, 1, {{"IntSell", true}});
        Batch("K2", "veg", 14, 35, 1);
        Batch("K7", "cuttings", 16, 22, 3);
        f.plan.Header().ComparisonDays = 365;
        f.plan.Header().Produktionstyp = 1;
        f.plan.Header().NormBelaggning = 365;
        f.plan.Header().Energiinnehall = 10;
        f.plan.Header().Verkningsgrad = 90;
        f.plan.Header().BruttoNettoKvot = 1.2;
        f.plan.WriteHeader();
    }

    static QString T(int slot) { return TimeAxis[slot].TmSW; }

    void Crop(const char *code, const char *name, int type, bool chosen)
    {
        f.plan.AddCrop({.IDK = code, .Namn = name, .KulturTyp = type, .Vald = chosen});
        f.plan.Insert(
            QStringLiteral("ArbRad"),
            {{"HGrupp", "0"}, {"IDK", code}, {"RadNr", 1}, {"Passning", 1.0}, {"Yta", 10.0}});
        f.plan.Insert(QStringLiteral("ArbRad"), {{"HGrupp", "0"},
                                                 {"IDK", code},
                                                 {"RadNr", 2},
                                                 {"Yta", 10.0},
                                                 {"Skord", 100.0},
                                                 {"Ettor", 60.0}});
    }

    void Batch(const char *code, const char *id, int start, int end, double antal,
               const std::vector<std::pair<QString, QVariant>> &fields = {})
    {
        const int recnum = f.plan.AddBatch({.IDK = code,
                                            .ID = id,
                                            .IDP = "P",
                                            .TmSStart = T(start),
                                            .TmSSlut = T(end),
                                            .Antal = antal,
                                            .RowTimes = {T(start), T(start + 2)}});
        f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET TB = ? WHERE Recnum = ?"),
                              {kStale, recnum});
        for (const auto &[column, value] : fields)
            f.plan.Conn().execute(
                QStringLiteral("UPDATE Omg SET %1 = ? WHERE Recnum = ?").arg(column),
                {value, recnum});
    }

    double Stored(const char *column, const char *id)
    {
        return f.plan.Conn()
            .queryValue(
                QStringLiteral("SELECT %1 FROM Omg WHERE ID = ?").arg(QLatin1String(column)),
                {QString::fromLatin1(id)})
            .toDouble();
    }

    // The pass-1 row of a batch on the first page.
    QString ResultRow(const char *id)
    {
        for (const QString &row : PageRows(f.recorder->Document()->pages[0]))
            if (row.contains(QStringLiteral("L:%1 ").arg(QLatin1String(id))))
                return row;
        return QString();
    }

    // The per-batch report as the menu starts it: every batch recomputed
    // and printed with the results the engine stored.
    void ExpectThePrintedResultsStored()
    {
        SkrivBidrKalkV(*f.form, QStringLiteral("per omgång"), false, 0, true, false);
        ASSERT_EQ(f.recorder->PageCount(), 4);
        EXPECT_TRUE(f.recorder->PreviewShown());
        for (const char *id : {"in", "before", "internal", "veg", "cuttings"}) {
            const double tb = Stored("TB", id);
            EXPECT_NE(tb, kStale) << id << ": recomputed before printing";
            const QString row = ResultRow(id);
            const QString margin = GroupedNumber(Stored("Antal", id) * tb, 0);
            EXPECT_TRUE(row.contains(QStringLiteral(" 1510R:") + margin + QLatin1Char(' ')))
                << id << " margin " << margin.toStdString() << " in " << row.toStdString();
            // A year as area-time unit: one decimal.
            const QString area =
                GroupedNumber(Stored("Antal", id) * Stored("ArealSummaPer", id) / 365, 1);
            EXPECT_TRUE(row.contains(QStringLiteral(" 1680R:") + area + QLatin1Char(' ')))
                << id << " area " << area.toStdString() << " in " << row.toStdString();
        }
        EXPECT_TRUE(ResultRow("before").contains(QStringLiteral("550L:<")));
        EXPECT_TRUE(ResultRow("veg").contains(QStringLiteral("550L:>")));
        const QStringList rows = PageRows(f.recorder->Document()->pages[0]);
        EXPECT_TRUE(rows.filter(QStringLiteral("för eget bruk")).size() == 1)
            << rows.join('\n').toStdString();
        EXPECT_EQ(messages.Count(), 0) << (messages.Count() ? messages.Last().text.toStdString() : "");
    }

    PrintFixture f;
    test::SwedishFormatGuard swedish;
    test::ScriptedMessages messages;
};

TEST_F(GrossMarginRun, PerBatchReportPrintsTheResultsTheEngineStored)
{
    ExpectThePrintedResultsStored();
}

// The same batches on a plan of months and one of days, the plan from slot
// 10 and the batch "in" (slots 12..18) across the new year 2026/27: the
// batch running at the plan start is still marked "<", the one past its
// end ">", each printed as the engine stored it.
class GrossMarginRunOverTheNewYear : public GrossMarginRun,
                                     public ::testing::WithParamInterface<test::PrintAxis> {
protected:
    GrossMarginRunOverTheNewYear() : GrossMarginRun(GetParam()) {}
};

TEST_P(GrossMarginRunOverTheNewYear, PerBatchReportPrintsTheResultsTheEngineStored)
{
    ASSERT_LT(T(12).left(4), T(18).left(4)) << "the batch crosses the new year";
    ExpectThePrintedResultsStored();
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrossMarginRunOverTheNewYear,
                         ::testing::Values(test::PrintAxis{2025, 12, 200, 12, 10, 20},
                                           test::PrintAxis{2026, 350, 200, 366, 10, 20}),
                         [](const auto &info) {
                             return std::string(info.param.perYear == 12 ? "Months" : "Days");
                         });

// Area planning done, and every batch put in the plan's one house of 50 m2:
// most batches do not fit in most of their periods. The run tells it in one
// box, each batch once with its periods, consecutive ones joined.
TEST_F(GrossMarginRun, BatchesThatDoNotFitTheirHousesAreToldInOneBox)
{
    f.plan.AddHouse({.ID = QStringLiteral("A"), .YtaN = 50, .YtaB = 60});
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Omg SET HVal = '1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ', Till = '0'"));
    SetCalcFlag(kAreaPlanDone);
    f.plan.WriteHeader();
    SkrivBidrKalkV(*f.form, QStringLiteral("per omgång"), false, 0, true, false);
    ASSERT_EQ(messages.Count(), 1);
    const QStringList lines = messages.Last().text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Omgången får ej plats i valda hus K1 in vecka ")
                               + T(12) + QStringLiteral(" – ") + T(18)))
        << messages.Last().text.toStdString();
    for (const char *id : {"before", "internal", "veg", "cuttings"})
        EXPECT_EQ(lines.filter(QLatin1String(id)).size(), 1) << id;
}

TEST_F(GrossMarginRun, SettingsRowChoosesTheCropsRecomputedAndPrinted)
{
    f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Alla = 0 WHERE Nr = 4"));
    SkrivBidrKalkV(*f.form, QStringLiteral("per omgång"), false, 0, true, false);
    EXPECT_NE(Stored("TB", "in"), kStale);
    EXPECT_EQ(Stored("TB", "veg"), kStale) << "a crop not chosen is not recomputed";
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("Gurka")), nullptr);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("Krukor")), nullptr);
    EXPECT_EQ(f.recorder->FindText(QStringLiteral("TOMMA YTOR")), nullptr) << "only with all crops";

    f.form->VPEngine1.CloseDoc();
    f.plan.Conn().execute(
        QStringLiteral("UPDATE Utskrifter SET Alla = 1, Kultur = 0 WHERE Nr = 3"));
    SkrivBidrKalkT(*f.form, QStringLiteral("Per 1000"), true, 0, true, false);
    EXPECT_NE(f.recorder->FindText(QStringLiteral("BIDRAGSKALKYL Per 1000 (medelhus) per produkt")),
              nullptr)
        << f.recorder->Texts().join('|').toStdString();
    EXPECT_NE(f.recorder->FindText(QStringLiteral("  P")), nullptr);
    EXPECT_NE(Stored("TB", "veg"), kStale);
}

TEST_F(GrossMarginRun, CsvVariantWritesOnePassWithoutADocument)
{
    const QString path = f.programFolder.file(QStringLiteral("TBper1000.csv"));
    SkrivBidrKalkT(*f.form, QStringLiteral("Per 1000"), true, 0, true, true, path);
    EXPECT_EQ(f.recorder->OpenCount(), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        FromCp1252(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Two header lines, five batches and the cuttings' own use.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("K1;in; ;"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("K7;cuttings; ;"))) << lines[6].toStdString();
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral(";för eget bruk;"))) << lines[7].toStdString();
    EXPECT_EQ(lines[2].split(';')[9], PlainNumber(Stored("TB", "in"), 0)) << "the margin per unit";
}

} // namespace
} // namespace brumeo
