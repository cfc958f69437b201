#pragma once

// A plan for the crop rules: crop "ROS" in house group "1" with five work
// rows (M1..M5), two batches of five rows each (times T1..T5, two
// periods apart), lighting weeks 10 and 12, and a growing template
// (Start 2, Slut 5) with five rows; the same code "ROS" in house group "2"
// with its own rows, batch and template, which no rule on the first may
// touch. The rules are attached to the fixture's main data module and the
// crop datasets are open, TbKlt on ROS of group 1.

#include "core/db/maindatamodule.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/croprules.h"
#include "tests/crops/scriptedcropform.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brumeo::test {

class CropPlanTest : public ::testing::Test {
protected:
    CropPlanTest()
    {
        plan.Header().AktHusGrupp = QStringLiteral("1");
        for (const char *group : {"1", "2"})
            AddCropWithRows(QString::fromLatin1(group));
        AttachCropRules(plan.Mast());
        CropRules = CropRuleState{};
        for (Dataset *ds : {&Klt(), &Mast().TbArbRad, &Mast().TbOdl, &Mast().TbOdlR, &Mast().TbBel})
            ds->Open();
        GoToCrop(QStringLiteral("1"), QStringLiteral("ROS"));
    }

    void AddCropWithRows(const QString &group)
    {
        const QString ros = QStringLiteral("ROS");
        plan.AddCrop(
            {.HGrupp = group, .IDK = ros, .Namn = QStringLiteral("Rosor ") + group, .Sista = 5});
        for (int r = 1; r <= 5; ++r) {
            plan.AddWorkRow(
                {.HGrupp = group, .IDK = ros, .RadNr = r, .Mom = QStringLiteral("M%1").arg(r)});
            Conn().execute(QStringLiteral("UPDATE ArbRad SET RefRad = RadNr, Timmar = RadNr * 10"
                                          " WHERE HGrupp=? AND IDK=? AND RadNr=?"),
                           {group, ros, r});
        }
        const int batches = group == u"1" ? 2 : 1;
        for (int b = 0; b < batches; ++b) {
            std::vector<QString> times;
            for (int r = 1; r <= 5; ++r)
                times.push_back(
                    QStringLiteral("2011-%1").arg(10 * (b + 1) + 2 * r, 3, 10, QLatin1Char('0')));
            plan.AddBatch({.HGrupp = group,
                           .IDK = ros,
                           .TmSStart = times.front(),
                           .TmSSlut = times.back(),
                           .RowTimes = times});
        }
        Conn().execute(QStringLiteral("UPDATE OmgRad SET RefRad = RadNr"));
        const int odl = plan.AddTemplate({.HGrupp = group, .IDK = ros, .Start = 2, .Slut = 5});
        for (int r = 1; r <= 5; ++r)
            plan.AddTemplateRow(odl, group, ros, r, 1, 53);
        Conn().execute(QStringLiteral("UPDATE OdlRad SET RefRad = RadNr, OmgNr = 1"));
        for (int week : {10, 12})
            plan.Insert(QStringLiteral("Belysn"), {{"HGrupp", group},
                                                   {"IDK", ros},
                                                   {"Vecka", week},
                                                   {"tim1", week + 4},
                                                   {"ppm1", 800}});
    }

    Connection &Conn() { return plan.Conn(); }
    TMastData &Mast() { return plan.Mast(); }
    Dataset &Klt() { return plan.Mast().TbKlt; }

    void GoToCrop(const QString &group, const QString &code)
    {
        ASSERT_TRUE(Klt().Locate(QStringLiteral("HGrupp;IDK"), {group, code}));
    }

    // One text per row of the crop's work rows, batch rows or template
    // rows, in RadNr order ("RadNr/RefRad/payload").
    QStringList WorkRows(const QString &group = QStringLiteral("1"))
    {
        return Rows(
            QStringLiteral("SELECT RadNr||'/'||IFNULL(RefRad,'-')||'/'||IFNULL(Mom,'-')||'/'||"
                           "IFNULL(Timmar,'-') FROM ArbRad WHERE HGrupp=? AND IDK='ROS'"
                           " ORDER BY RadNr"),
            group);
    }
    QStringList BatchRows(const QString &group = QStringLiteral("1"))
    {
        return Rows(QStringLiteral("SELECT OmgRnum||':'||RadNr||'/'||IFNULL(RefRad,'-')||'/'||"
                                   "IFNULL(TmSTPkt,'-') FROM OmgRad WHERE HGrupp=? AND IDK='ROS'"
                                   " ORDER BY OmgRnum, RadNr"),
                    group);
    }
    QStringList TemplateRows(const QString &group = QStringLiteral("1"))
    {
        return Rows(QStringLiteral("SELECT RadNr||'/'||IFNULL(RefRad,'-')||'/'||OmgNr FROM OdlRad"
                                   " WHERE HGrupp=? AND IDK='ROS' ORDER BY RadNr"),
                    group);
    }
    // The template's pointers Start, Slut, Bel1b .. Bel3s, Del1, Del2
    // ("-" for Null).
    QString Pointers(const QString &group = QStringLiteral("1"))
    {
        return Rows(QStringLiteral("SELECT IFNULL(Start,'-')||' '||IFNULL(Slut,'-')||' '||"
                                   "IFNULL(Bel1b,'-')||' '||IFNULL(Bel1s,'-')||' '||"
                                   "IFNULL(Bel2b,'-')||' '||IFNULL(Bel2s,'-')||' '||"
                                   "IFNULL(Bel3b,'-')||' '||IFNULL(Bel3s,'-')||' '||"
                                   "IFNULL(Del1,'-')||' '||IFNULL(Del2,'-') FROM Odl"
                                   " WHERE HGrupp=? AND IDK='ROS'"),
                    group)
            .join(u'|');
    }
    int Sista(const QString &group = QStringLiteral("1"))
    {
        return Conn()
            .queryValue(QStringLiteral("SELECT Sista FROM Klt WHERE HGrupp=? AND IDK='ROS'"),
                        {group})
            .toInt();
    }
    // Everything stored of a crop code's rows in one house group.
    QStringList Everything(const QString &group)
    {
        return WorkRows(group) + BatchRows(group) + TemplateRows(group)
               + QStringList{Pointers(group), QString::number(Sista(group))};
    }

    QStringList Rows(const QString &sql, const QString &group)
    {
        return ColumnTexts(Conn(), sql, {group});
    }

    FixturePlan plan;
    ScriptedMessages messages;
    ScriptedCropForm form;
};

} // namespace brumeo::test
