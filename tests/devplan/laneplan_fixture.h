#pragma once

// A line-production day plan over 2011-001 .. 2012-035 (400 days, the plan
// the first 365 of them) with lane "1": its gutter house "1R" of 20
// gutters, and crop "ROS" of the lane (49 plants a tray, 25 holes a
// gutter, gutter house "1R"). Tests add batches, work rows and
// development-time rows, then open the modules on the lane.

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devdatamodule.h"
#include "platform/db/transaction.h"
#include "tests/lp/lpkeyfixture.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>
#include <vector>

namespace brumeo::test {

class LanePlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 400, 366);
        plan.Header().PlanLength = 365;
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("1");
        plan.Header().MallTyp = 4;
        plan.WriteHeader();
        plan.AddHouse({.ID = QStringLiteral("1R"), .RannAnt = 20});
        plan.AddHouseGroup(QStringLiteral("1"));
        AddCrop(QStringLiteral("ROS"));
    }

    void AddCrop(const QString &IDK, const QString &Lane = QStringLiteral("1"))
    {
        plan.AddCrop({.HGrupp = Lane, .IDK = IDK, .Sista = 4});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt=49, HalPerRanna=25,"
                                           " HusID='1R' WHERE IDK=?"),
                            {IDK});
    }

    // A batch of crop IDK in lane 1 from day Start to day Slut of 2011.
    int AddBatch(int Start, int Slut, double Antal, const QString &IDK = QStringLiteral("ROS"))
    {
        return plan.AddBatch({.HGrupp = QStringLiteral("1"),
                              .IDK = IDK,
                              .TmSStart = Day(Start),
                              .TmSSlut = Day(Slut),
                              .Antal = Antal,
                              .RowTimes = {Day(Start), Day(Start), Day(Start), Day(Slut)}});
    }

    void AddDevRow(const QString &Week, int UtvTid, int TidIGro, int UtvInnanRannor,
                   const QString &IDK = QStringLiteral("ROS"))
    {
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", QStringLiteral("1")},
                                                  {"IDK", IDK},
                                                  {"RadNr", 0},
                                                  {"TmSTPkt", Week},
                                                  {"UtvTid", UtvTid},
                                                  {"TidIGro", TidIGro},
                                                  {"UtvInnanRannor", UtvInnanRannor}});
    }

    // Every batch sells the harvest of its crop's fourth work row as
    // product "P", priced 10 in every period: the LP export has margins to
    // choose by. Run after the batches and work rows are added.
    void SellEveryBatch()
    {
        plan.AddProduct(QStringLiteral("P"));
        Transaction tx(plan.Conn());
        for (int i = 1; i <= TimeAxisCount(); ++i)
            plan.AddPrice(QStringLiteral("P"), TimeAxis[static_cast<size_t>(i)].TmSW, 10, 10);
        tx.commit();
        plan.Conn().execute(QStringLiteral("UPDATE Omg SET IDP = 'P'"));
        plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Skord = 100 WHERE RadNr = 4"));
    }

    void AddDevHeader(const QString &IDK = QStringLiteral("ROS"))
    {
        plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", QStringLiteral("1")}, {"IDK", IDK}});
    }

    // The solver's report at Path, an optimum with one table line for each
    // variable: its name and value (no reduced cost); the key of its model,
    // written from the plan as it stands, goes beside it first.
    void WriteLpReport(const QString &Path,
                       const std::vector<std::pair<QString, double>> &Variables)
    {
        WriteLpKeyOfPlan(plan.Conn(), QFileInfo(Path).path());
        QString text = QStringLiteral("LP OPTIMUM FOUND AFTER 1 ITERATIONS\r\n\r\n\r\n"
                                      "VARIABLES %1\r\n\r\n\r\nVARIABLE   VALUE   COST\r\n")
                           .arg(Variables.size());
        for (const auto &[name, value] : Variables)
            text += QStringLiteral("%1 %2      0.0\r\n").arg(name, -10).arg(value, 0, 'f', 6);
        QFile report(Path);
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write((text + QStringLiteral("\r\n")).toLatin1());
    }

    static QString Day(int N, int Year = 2011)
    {
        return QStringLiteral("%1-%2").arg(Year).arg(N, 3, 10, QLatin1Char('0'));
    }

    // Loads the plan into memory and opens the module on lane 1.
    template <class Module> std::unique_ptr<Module> Open(const QString &Lane = QStringLiteral("1"))
    {
        DataModule3->ReadAccessData();
        messages.Clear(); // what the loader says of the plan
        auto module = std::make_unique<Module>(plan.Mast());
        module->OpenLane(Lane);
        return module;
    }

    SwedishFormatGuard swedish;
    FixturePlan plan;
    ScriptedMessages messages;
};

} // namespace brumeo::test
