#pragma once

// Two lanes ("1" and "2") that both grow a crop "ROS": one crop code under
// two keys, to show that a command on lane 1's crop leaves lane 2 alone.
// A line-production day plan from 2019-001 (400 days, the plan starting at
// day 2019-060, week 2019-09) unless a test builds a week plan instead.

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "crops/rules/croprows.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brumeo::test {

class RangeLanesTest : public ::testing::Test {
protected:
    void SetUp() override { Build(366); }

    // PerYear 366: the day plan above (or one of 400 days from day AxisFirst
    // of AxisYear, the plan starting on its day PlanStartSlot); 53: a week
    // plan of 104 weeks from week 1 of AxisYear, without line production.
    void Build(int PerYear, int AxisYear = 2019, int AxisFirst = 1, int PlanStartSlot = 60)
    {
        if (PerYear == 366)
            plan.AddTimeAxis(AxisYear, AxisFirst, 400, 366, PlanStartSlot);
        else
            plan.AddTimeAxis(AxisYear, 1, 104, 53);
        plan.Header().Linjeproduktion = PerYear == 366;
        plan.Header().AktHusGrupp = QStringLiteral("1");
        plan.Header().MallTyp = PerYear == 366 ? 4 : 0;
        plan.WriteHeader();
        for (const char *lane : {"1", "2"}) {
            plan.AddHouseGroup(QString::fromLatin1(lane));
            plan.AddCrop({.HGrupp = QString::fromLatin1(lane), .IDK = QStringLiteral("ROS")});
            plan.Insert(QStringLiteral("UtvTid"),
                        {{"HGrupp", QString::fromLatin1(lane)}, {"IDK", QStringLiteral("ROS")}});
        }
    }

    // A batch of ROS in Lane with rows 1..n at the given time points.
    int AddBatch(const QString &Lane, const QString &Start, const QString &Slut,
                 std::vector<QString> Rows = {})
    {
        if (Rows.empty())
            Rows = {Start, Start, Start, Slut};
        return plan.AddBatch({.HGrupp = Lane,
                              .IDK = QStringLiteral("ROS"),
                              .TmSStart = Start,
                              .TmSSlut = Slut,
                              .RowTimes = Rows});
    }

    void AddDevRow(const QString &Lane, const QString &Week, int UtvTid, int TidIGro,
                   int UtvInnanRannor, const QString &IDK = QStringLiteral("ROS"))
    {
        plan.Insert(QStringLiteral("UtvTidRad"), {{"HGrupp", Lane},
                                                  {"IDK", IDK},
                                                  {"TmSTPkt", Week},
                                                  {"UtvTid", UtvTid},
                                                  {"TidIGro", TidIGro},
                                                  {"UtvInnanRannor", UtvInnanRannor}});
    }

    // Everything stored of one lane's batches (but their place in the
    // plan-wide order), rows and development-time rows, to see that a
    // command left it as it was.
    QStringList LaneState(const QString &Lane)
    {
        QStringList all = ColumnTexts(
            plan.Conn(),
            QStringLiteral("SELECT Recnum||'|'||IDK||'|'||ID||'|'||TmSStart||'|'||"
                           "TmSSlut||'|'||ifnull(TmSDel1,'')||'|'||ifnull(TmSDel2,'')||'|'||"
                           "ifnull(IDP,'')||'|'||ifnull(MarknMin,'')||'|'||ifnull(TmSBel1b,'')||"
                           "'|'||ifnull(UtvTid,'')||'|'||ifnull(BkTid,'')"
                           " FROM Omg WHERE HGrupp=? ORDER BY Recnum"),
            {Lane});
        all += ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT OmgRnum||'|'||IDK||'|'||RadNr||'|'||"
                                          "ifnull(TmSTPkt,'') FROM OmgRad WHERE HGrupp=?"
                                          " ORDER BY OmgRnum, RadNr"),
                           {Lane});
        all += ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT TmSTPkt||'|'||ifnull(UtvTid,'')||'|'||"
                                          "ifnull(SkordeDag,'') FROM UtvTidRad WHERE HGrupp=?"
                                          " ORDER BY TmSTPkt"),
                           {Lane});
        return all;
    }

    QString BatchText(int Recnum, const char *Column)
    {
        return plan.Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?")
                            .arg(QLatin1String(Column)),
                        {Recnum})
            .toString()
            .trimmed();
    }

    QStringList RowTimes(int Recnum)
    {
        return ColumnTexts(plan.Conn(),
                           QStringLiteral("SELECT ifnull(TmSTPkt,'') FROM OmgRad WHERE OmgRnum=?"
                                          " ORDER BY RadNr"),
                           {Recnum});
    }

    const CropKey Lane1{QStringLiteral("1"), QStringLiteral("ROS")};
    SwedishFormatGuard swedish;
    FixturePlan plan;
    ScriptedMessages messages;
};

} // namespace brumeo::test
