#pragma once

// A week plan with two house groups "A" and "B" for the LP import and the
// transfers: crops "ROS" in both groups (54 plants a tray in "A", none in
// "B"), a report folder, and helpers that write a solver report (with the
// key of its model) and read a batch's plan versions back.

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "tests/lp/lpkeyfixture.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QVariant>

#include <string>
#include <vector>

namespace brumeo::test {

class LpPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 160, 53, 10); // plan start 2011-010, 52 periods
        plan.AddHouseGroup(QStringLiteral("A"));
        plan.AddHouseGroup(QStringLiteral("B"));
        plan.AddCrop({.HGrupp = QStringLiteral("A"), .IDK = QStringLiteral("ROS")});
        plan.AddCrop({.HGrupp = QStringLiteral("B"), .IDK = QStringLiteral("ROS")});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET AntPerBratt = 54 WHERE HGrupp = 'A'"));
    }

    void SetGroup(const QString &group, bool lineProduction = false)
    {
        plan.Header().AktHusGrupp = group;
        plan.Header().Linjeproduktion = lineProduction;
        plan.WriteHeader();
        DataModule3->ReadAccessData();
        messages.Clear(); // the load's own notes on the short axis
    }

    // A batch of crop ROS in group from slot first to slot last.
    int Batch(const QString &group, int first, int last, double antal,
              const QString &idk = QStringLiteral("ROS"))
    {
        return plan.AddBatch({.HGrupp = group,
                              .IDK = idk,
                              .TmSStart = TimeAxis[first].TmSW,
                              .TmSSlut = TimeAxis[last].TmSW,
                              .Antal = antal});
    }

    QVariant Value(int rnum, const char *column)
    {
        return plan.Conn().queryValue(
            QStringLiteral("SELECT %1 FROM Omg WHERE Rnum = ?").arg(QLatin1String(column)), {rnum});
    }
    void Set(int rnum, const char *column, const QVariant &value)
    {
        plan.Conn().execute(
            QStringLiteral("UPDATE Omg SET %1 = ? WHERE Rnum = ?").arg(QLatin1String(column)),
            {value, rnum});
    }

    QString ReportPath() const { return files.file(QStringLiteral("WINLINDO.OUT")); }
    QString ScriptPath() const { return files.file(QStringLiteral("LPPLAN.LTX")); }

    // A report with the banner, the head and one table line per entry
    // ({name, value, reduced cost}).
    static std::string ReportText(const std::vector<std::vector<std::string>> &rows,
                                  const std::string &banner = "LP OPTIMUM FOUND AFTER 3 ITERATIONS")
    {
        std::string text = banner + "\r\n\r\n        OBJECTIVE VALUE  1.0\r\n        VARIABLES "
                           + std::to_string(rows.size())
                           + "\r\n        ITERATIONS 3\r\n\r\nVARIABLE   VALUE   COST\r\n";
        for (const auto &row : rows) {
            std::string name = row[0];
            name.resize(10, ' ');
            text += name + "   " + row[1] + "   " + (row.size() > 2 ? row[2] : "0.000000") + "\r\n";
        }
        return text + "\r\n";
    }
    // The report, answering a model written from the plan as it stands
    // (its key written first, lpkeyfixture.h).
    void WriteReport(const std::vector<std::vector<std::string>> &rows,
                     const std::string &banner = "LP OPTIMUM FOUND AFTER 3 ITERATIONS")
    {
        WriteLpKeyOfPlan(plan.Conn(), files.path());
        WriteReportText(ReportText(rows, banner));
    }
    void WriteReportText(const std::string &text)
    {
        QFile file(ReportPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), qint64(text.size()));
    }

    FixturePlan plan;
    TempDir files;
    ScriptedMessages messages;
};

} // namespace brumeo::test
