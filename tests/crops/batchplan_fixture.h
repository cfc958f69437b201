#pragma once

// A week plan over 2024-001 .. 2025-008 (2024 has 52 ISO weeks) with one
// crop "ROS" in house group "0", its growing template of four rows (start
// row 1, end row 3; steps of 2, 3, 1 weeks; lighting from row 1 to before
// row 3; a move at row 2) loaded into memory, and one batch of four rows.
// The batch builder KData is made on the fixture's main data module.

#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchstate.h"
#include "tests/support/dbrows.h"
#include "tests/support/fixtureplan.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace brumeo::test {

class BatchPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.AddTimeAxis(2024, 1, 60);
        plan.Header().AktHusGrupp = QStringLiteral("0");
        plan.Header().MallTyp = 1;
        plan.AddCrop({.IDK = QStringLiteral("ROS"), .Sista = 4});
        odl = plan.AddTemplate({.IDK = QStringLiteral("ROS"),
                                .IDP = QStringLiteral("P1"),
                                .Start = 1,
                                .Slut = 3,
                                .Del1 = 2});
        plan.Conn().execute(QStringLiteral("UPDATE Odl SET Bel1b=1, Bel1s=3, Plantor=5,"
                                           " Utfall=90, HusVal0='A 1', MarknMin=2 WHERE Recnum=?"),
                            {odl});
        const int steps[] = {2, 3, 1, 1};
        for (int r = 1; r <= 4; ++r)
            plan.AddTemplateRow(odl, QStringLiteral("0"), QStringLiteral("ROS"), r, 1, 53,
                                steps[r - 1]);
        plan.WriteHeader();
        ASSERT_TRUE(DataModule3->LoadOdl(QStringLiteral("ROS")));
        batch = plan.AddBatch({.IDK = QStringLiteral("ROS"),
                               .TmSStart = QStringLiteral("2024-010"),
                               .TmSSlut = QStringLiteral("2024-020"),
                               .Antal = 3,
                               .RowTimes = {QStringLiteral("2024-010"), QStringLiteral("2024-012"),
                                            QStringLiteral("2024-020"), QStringLiteral("")}});
        plan.Mast().TbKlt.Open();
        kdata = std::make_unique<TKData>(plan.Mast());
        KData = kdata.get();
        OmgSeqPos = 1;
    }
    void TearDown() override { KData = nullptr; }

    Connection &Conn() { return plan.Conn(); }

    // Row time points of a batch in RadNr order.
    QStringList RowTimes(int recnum)
    {
        return ColumnTexts(Conn(),
                           QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=?"
                                          " ORDER BY RadNr"),
                           {recnum});
    }
    // Everything stored of the batches and their rows, to see that a
    // refused operation changed nothing.
    QStringList Snapshot()
    {
        QStringList all = ColumnTexts(Conn(), QStringLiteral("SELECT Recnum||'|'||Rnum||'|'||ID||"
                                                             "'|'||TmSStart||'|'||TmSSlut||'|'||"
                                                             "ifnull(TmSDel1,'')||'|'||Antal"
                                                             " FROM Omg ORDER BY Recnum"));
        all += ColumnTexts(Conn(), QStringLiteral("SELECT OmgRnum||'|'||RadNr||'|'||"
                                                  "ifnull(TmSTPkt,'') FROM OmgRad"
                                                  " ORDER BY OmgRnum, RadNr"));
        return all;
    }
    QString BatchText(int recnum, const char *column)
    {
        return Conn()
            .queryValue(QStringLiteral("SELECT %1 FROM Omg WHERE Recnum=?")
                            .arg(QString::fromLatin1(column)),
                        {recnum})
            .toString()
            .trimmed();
    }

    FixturePlan plan;
    int odl = 0;
    int batch = 0;
    std::unique_ptr<TKData> kdata;
};

inline int PeriodCode(const char *text)
{
    return ParsePeriodText(QString::fromLatin1(text));
}

} // namespace brumeo::test
