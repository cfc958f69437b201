#pragma once

// A line-production week plan with two lanes, "01" and "02", for the crop
// copy, the crop file and the lane commands. Lane 01 holds the crop
// "TOMAT-1S" (12,5 holes a gutter, list "eko") with a work row, a lighting
// week, a template with two rows (Tid 2.5 and 3.5), a development-time
// table with three weeks and three batches (places 1..3, two rows each);
// "GURKA" fills places 4..13 with ten batches. Lane 02 holds "TOMAT-2S"
// (the same holes) with one batch at place 14. The current lane is 02.

#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"
#include "tests/support/scriptedmessages.h"
#include "tests/support/swedishformat.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in the failure messages of the tests that use the fixture.
inline void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace brumeo::test {

class TwoLanePlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2011, 1, 150);
        plan.Header().Linjeproduktion = true;
        plan.Header().AktHusGrupp = QStringLiteral("02");
        plan.WriteHeader();
        plan.AddHouseGroup(QStringLiteral("01"));
        plan.AddHouseGroup(QStringLiteral("02"));
        AddLaneCrop(QStringLiteral("01"), QStringLiteral("TOMAT-1S"), 12.5);
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET Lista='eko', Kommentar='Se \"här\"'"
                                           " WHERE IDK='TOMAT-1S'"));
        plan.AddWorkRow({.HGrupp = QStringLiteral("01"), .IDK = QStringLiteral("TOMAT-1S"),
                         .RadNr = 1, .Mom = QStringLiteral("Sådd"), .Skord = 2.5});
        plan.Insert(QStringLiteral("Belysn"), {{"HGrupp", QStringLiteral("01")},
                                               {"IDK", QStringLiteral("TOMAT-1S")},
                                               {"Vecka", 10},
                                               {"tim1", 7.25}});
        const int odl = plan.AddTemplate({.HGrupp = QStringLiteral("01"),
                                          .IDK = QStringLiteral("TOMAT-1S"),
                                          .IDP = QStringLiteral("TOM")});
        plan.Conn().execute(QStringLiteral("UPDATE Odl SET HusVal0='A', HusVal1='B',"
                                           " HusVal2='C' WHERE Recnum=?"),
                            {odl});
        for (int r = 1; r <= 2; ++r)
            plan.Insert(QStringLiteral("OdlRad"), {{"OdlRnum", odl},
                                                   {"HGrupp", QStringLiteral("01")},
                                                   {"IDK", QStringLiteral("TOMAT-1S")},
                                                   {"OmgNr", 0},
                                                   {"RadNr", r},
                                                   {"Tid", r == 1 ? 2.5 : 3.5}});
        plan.Insert(QStringLiteral("UtvTid"), {{"HGrupp", QStringLiteral("01")},
                                               {"IDK", QStringLiteral("TOMAT-1S")},
                                               {"KalkSommOkn", 0.5}});
        for (int w = 10; w <= 12; ++w)
            AddDevRow(QStringLiteral("01"), QStringLiteral("TOMAT-1S"), w, 40 + w, 5);
        for (int b = 0; b < 3; ++b)
            tomatBatches[b] = AddLaneBatch(QStringLiteral("01"), QStringLiteral("TOMAT-1S"), 10 + 2 * b,
                         20 + 2 * b, 100 + b);
        AddLaneCrop(QStringLiteral("01"), QStringLiteral("GURKA"), 10);
        for (int b = 0; b < 10; ++b)
            AddLaneBatch(QStringLiteral("01"), QStringLiteral("GURKA"), 5 + b, 25 + b, 10);
        AddLaneCrop(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 12.5);
        AddLaneBatch(QStringLiteral("02"), QStringLiteral("TOMAT-2S"), 4, 14, 50);
    }

    void AddLaneCrop(const QString &Lane, const QString &IDK, double Holes)
    {
        plan.AddCrop({.HGrupp = Lane, .IDK = IDK, .Namn = IDK, .Sista = 1});
        plan.Conn().execute(QStringLiteral("UPDATE Klt SET HalPerRanna=? WHERE HGrupp=? AND IDK=?"),
                            {Holes, Lane, IDK});
    }

    int AddLaneBatch(const QString &Lane, const QString &IDK, int Start, int Slut, double Antal)
    {
        return plan.AddBatch({.HGrupp = Lane,
                              .IDK = IDK,
                              .TmSStart = Period(Start),
                              .TmSSlut = Period(Slut),
                              .Antal = Antal,
                              .RowTimes = {Period(Start), Period(Slut)}});
    }

    void AddDevRow(const QString &Lane, const QString &IDK, int Week, int UtvTid, int Utfall)
    {
        plan.Insert(QStringLiteral("UtvTidRad"),
                    {{"HGrupp", Lane},
                     {"IDK", IDK},
                     {"RadNr", Week},
                     {"TmSTPkt", QStringLiteral("2011-%1").arg(Week, 2, 10, QLatin1Char('0'))},
                     {"UtvTid", UtvTid},
                     {"UtvTidUtfall", Utfall}});
    }

    static QString Period(int N) { return QStringLiteral("2011-%1").arg(N, 3, 10, QLatin1Char('0')); }

    Connection &Conn() { return plan.Conn(); }
    QVariant Value(const QString &Sql, const SqlParams &Params = {})
    {
        return Conn().queryValue(Sql, Params);
    }

    // Every row of the tables a crop touches, as texts.
    QStringList Everything()
    {
        return TableRows(Conn(), {"Klt", "ArbRad", "Belysn", "Odl", "OdlRad", "UtvTid",
                                  "UtvTidRad", "Omg", "OmgRad"});
    }

    int tomatBatches[3] = {};
    SwedishFormatGuard swedish;
    FixturePlan plan;
    ScriptedMessages messages;
};

} // namespace brumeo::test
