// The CSV files of the gross-margin reports: the whole file of a small
// report per batch and per 1000 plants (header lines, separators, marks,
// code page, line ends), a report without batches, and a file that cannot
// be written.

#include "tests/print/grossmarginreports.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "platform/text/codepage.h"
#include "print/economic/bidrkalkt.h"
#include "print/economic/bidrkalkv.h"
#include "print/economic/grossmargincsvname.h"
#include "tests/support/fixedclock.h"
#include "tests/support/swedishformat.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString Headings(const QString &prefix, std::initializer_list<int> rows)
{
    QStringList out;
    for (int r : rows)
        out << prefix + QString::number(r);
    return out.join(QLatin1Char(';'));
}

TEST(GrossMarginCsv, PerBatchFileHoldsTwoHeaderLinesAndOneLinePerBatch)
{
    test::SwedishFormatGuard swedish;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("TBperAntal.csv"));
    WritePerBatchCsv(test::TwoBatchReport(GrossMarginKind::PerBatch), path);

    const std::initializer_list<int> production{9,  11, 12, 13, 14, 15, 16, 17,
                                                18, 19, 20, 21, 22, 23, 24};
    const std::initializer_list<int> sales{25, 26, 27, 28, 29, 31};
    const QString expected =
        QStringLiteral("Kultur;Omgång;;Mängd;Ingående;Utgående;Inkomster;Särkost-;Täcknings-;Dygns-"
                       "m2;TB/ytenhet;;"
                       "Arbete;")
        + Headings(QStringLiteral("A"), production) + QStringLiteral(";Mängd;")
        + Headings(QStringLiteral("A"), sales) + QStringLiteral(";Pris;Pris;Andel;% sålda\r\n")
        + QStringLiteral(";;;;lagervärde;lagervärde;;nader;bidrag;Netto;Netto;Brutto;;")
        + Headings(QStringLiteral("B"), production) + QStringLiteral(";att sälja;")
        + Headings(QStringLiteral("B"), sales)
        + QStringLiteral(";kv.1;kv.2;1:or;/skörd\r\n")
        // Own plants in brackets; type 1 yields the sold share with "%".
        + QStringLiteral("ROS;2011-012; ;2000;0;300;8000;984;2000;20;17,50;14,00;200;100;40;[600];"
                         "0;0;0;0;0;0;0;0;0;0;0;0;1000;20;0;0;0;24;0;12,50;3,00;80%;90%;\r\n")
        // Running at the plan start: the quantity in brackets and no
        // material; cuttings: the second price in brackets, the yield
        // without "%" and the unit; the own-use line under the revenue.
        + QStringLiteral(
            "STI;2011-005;<;[1000];20;0;3000;14;500;1;7,00;3,50;10;0;0;0;"
            "0;0;0;0;0;0;0;0;0;0;4;0;1000;0;0;0;0;0;0;2,00;[1,00];100%;40; stickl/planta;\r\n")
        + QStringLiteral(";för eget bruk;;;;;[2000];\r\n");
    EXPECT_EQ(FromCp1252(ReadAll(path)).toStdString(), expected.toStdString());
    EXPECT_EQ(ReadAll(path), ToCp1252(expected)) << "Windows-1252 bytes";
}

TEST(GrossMarginCsv, Per1000FileEndsEveryFieldWithASeparator)
{
    test::SwedishFormatGuard swedish;
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("TBper1000.csv"));
    WritePer1000Csv(test::TwoBatchReport(GrossMarginKind::Per1000), path);

    std::initializer_list<int> rows{9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    const QString expected =
        QStringLiteral("Kultur;Omgång;;Pris;Pris;Andel;% "
                       "sålda;Intäkter;Särkost-;Täcknings-;Dygns-m2;TB/ytenhet;;"
                       "Arbete;")
        + Headings(QStringLiteral("A"), rows) + QStringLiteral(";\r\n")
        + QStringLiteral(";;;kv.1;kv.2;1:or;/skörd;;nader;bidrag;Netto;Netto;Brutto;;")
        + Headings(QStringLiteral("B"), rows) + QStringLiteral(";\r\n")
        + QStringLiteral(
            "ROS;2011-012; ;12,50;3,00;80%;90%;4000;492;1000;10;17,50;14,00;100;50;20;[300];"
            "0;0;0;0;0;0;0;0;0;0;0;0;10;0;0;0;5;7;0;\r\n")
        // Per unit the material of a batch before the plan is shown.
        + QStringLiteral("STI;2011-005;<;2,00;(1,00);100%;40;3000;44;500;1;7,00;3,50;10;0;0;0;"
                         "0;30;0;0;0;0;0;0;0;0;4;0;0;0;0;0;0;0;0;\r\n")
        + QStringLiteral(";för eget bruk;;;;;;[2000];\r\n");
    EXPECT_EQ(FromCp1252(ReadAll(path)).toStdString(), expected.toStdString());
}

TEST(GrossMarginCsv, CropTypesWithoutValuesKeepTheirFields)
{
    test::SwedishFormatGuard swedish;
    test::TempDir dir;
    for (const GrossMarginKind kind : {GrossMarginKind::PerBatch, GrossMarginKind::Per1000}) {
        GrossMarginReport r = test::EmptyReport(kind);
        GrossMarginGroup g{QStringLiteral("Alla"), QStringLiteral("A"), {}};
        for (int type = 0; type <= 8; ++type)
            g.Batches.push_back(test::PlainBatch(QStringLiteral("T%1").arg(type), type));
        r.Groups.push_back(g);
        const QString path = dir.file(QStringLiteral("typer.csv"));
        if (kind == GrossMarginKind::PerBatch)
            WritePerBatchCsv(r, path);
        else
            WritePer1000Csv(r, path);
        const QStringList lines =
            FromCp1252(ReadAll(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2 + 9 + 1) << "one own-use line, of the cuttings";
        const int fields = kind == GrossMarginKind::PerBatch ? 39 : 36;
        for (const QString &line : lines.mid(2)) {
            if (line.startsWith(QLatin1Char(';')))
                continue;
            // The per-batch line may carry the yield unit as a 40th field.
            const int n = line.count(QLatin1Char(';'));
            EXPECT_TRUE(n == fields || (kind == GrossMarginKind::PerBatch && n == fields + 1))
                << line.toStdString();
            // The margin stays in its field whatever the crop type.
            EXPECT_EQ(line.split(QLatin1Char(';'))[kind == GrossMarginKind::PerBatch ? 8 : 9],
                      QStringLiteral("1000"))
                << line.toStdString();
        }
    }
}

TEST(GrossMarginCsv, ReportWithoutBatchesHoldsTheHeaderLinesOnly)
{
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("tom.csv"));
    WritePerBatchCsv(test::EmptyReport(GrossMarginKind::PerBatch), path);
    EXPECT_EQ(ReadAll(path).count("\r\n"), 2);
}

TEST(GrossMarginCsv, FileThatCannotBeWrittenIsReportedWithItsPathAndLeftUntouched)
{
    test::TempDir dir;
    // A folder where the file should be.
    const QString folder = dir.file(QStringLiteral("upptagen.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        WritePerBatchCsv(test::TwoBatchReport(GrossMarginKind::PerBatch), folder);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folder)))
            << e.message().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList())
        << "no partial file beside it";

    // A file in a folder that does not exist.
    const QString missingFolder = dir.file(QStringLiteral("saknas/TB.csv"));
    EXPECT_THROW(WritePer1000Csv(test::TwoBatchReport(GrossMarginKind::Per1000), missingFolder),
                 FileError);
}

// The proposed name is a file in the dialog's folder whatever the locale's
// date looks like.
TEST(GrossMarginCsv, ProposedNameIsOneFileNameWithTheDate)
{
    test::FixedClockGuard clock(QDate(2011, 12, 14));
    const QString savedPlan = PlanFile;
    PlanFile = QStringLiteral("/hem/odlare/Plan 2011.teu");
    FormatSettings us = FormatSettings::Swedish();
    us.ShortDateFormat = QStringLiteral("M/d/yyyy");
    const FormatSettings previous = SetFormatSettings(us);
    EXPECT_EQ(GrossMarginCsvName(QLatin1String(GrossMarginPerBatchCsvPrefix)),
              QStringLiteral("TBperAntal_Plan 2011_12-14-2011"));
    SetFormatSettings(FormatSettings::Swedish());
    EXPECT_EQ(GrossMarginCsvName(QLatin1String(GrossMarginPer1000CsvPrefix)),
              QStringLiteral("TBper1000_Plan 2011_2011-12-14"));
    SetFormatSettings(previous);
    PlanFile = savedPlan;
}

} // namespace
} // namespace brumeo
