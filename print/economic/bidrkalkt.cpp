/*
 * Writes the per-1000 gross-margin report as a document or as a CSV file. For the document,
 * Per1000Pages gives WriteGrossMarginDocument a writer for each of three passes. Each pass walks
 * all groups and batches in report order and writes its own columns. GrossMarginPages handles
 * paging and calls HeadingRows with the pass number for the headings. The CSV writer puts the
 * three passes' columns side by side on one line per batch, under two heading lines built here.
 */
#include "print/economic/bidrkalkt.h"

#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/csvtext.h"
#include "print/economic/grossmarginpages.h"

namespace brumeo {

namespace {

class Per1000Pages {
public:
    // Members are built in declaration order, so pages_ exists before c_ takes its cells. The
    // report is held by reference and must outlive the object.
    Per1000Pages(TUtskrifter &form, const GrossMarginReport &r)
        : r_(r), labels_(LabelsOf(r.Produktionstyp, r.ComparisonUnit)),
          pages_(form, MenuNumberOf(Printout::GrossMarginPer1000),
                 [this](int pass) { HeadingRows(pass); }),
          c_(pages_.Cells())
    {}

    void WritePass(int pass, const QString &title)
    {
        pages_.StartPass(pass, title);
        for (const GrossMarginGroup &g : r_.Groups) {
            GroupBlock(g);
            for (const GrossMarginBatch &b : g.Batches)
                BatchLine(b);
        }
    }

private:
    // Heading widths match BatchLine's cells of the same pass, so each figure stands under its
    // heading.
    void HeadingRows(int pass)
    {
        const Cell groupTitle =
            LeftCell(400, r_.PerProduct ? QStringLiteral("Produkt") : QStringLiteral("Kultur"));
        switch (pass) {
        case 1:
            c_.Row({LeftCell(150)});
            c_.Row({groupTitle,
                    {150, QStringLiteral("Pris")},
                    {150, QStringLiteral("Pris")},
                    {150, QStringLiteral("Andel")},
                    {150, labels_.Yield},
                    {150, QStringLiteral("Intäkter")},
                    {150, QStringLiteral("Särkost-")},
                    {150, QStringLiteral("Täcknings-")},
                    {150, QStringLiteral("Dygns·m²")},
                    LeftCell(90),
                    LeftCell(r_.Produktionstyp == 0 ? 200 : 150, labels_.AreaMargin)});
            // The second heading row starts at 550, the group title's 400 plus 150, which puts
            // "kv.1" under the first "Pris".
            c_.Row({{550, QStringLiteral("kv.1")},
                    {150, QStringLiteral("kv.2")},
                    {150, QStringLiteral("1:or")},
                    {150, labels_.Unit},
                    {300, QStringLiteral("nader")},
                    {150, QStringLiteral("bidrag")},
                    {150, QStringLiteral("Netto")},
                    {150, QStringLiteral("Netto")},
                    {120, QStringLiteral("Brutto")}});
            break;
        case 2:
            c_.Row({LeftCell(450), LeftCell(1000, QStringLiteral("Produktionskostnader"))});
            c_.Row({groupTitle, {150, QStringLiteral("Arbete")}});
            ProductionCostHeadings(r_.Heading1);
            // The second heading row skips the 400 of the group title and the 150 under "Arbete".
            c_.Row({LeftCell(400), {150, QString()}});
            ProductionCostHeadings(r_.Heading2);
            break;
        default:
            c_.Row({LeftCell(1020), LeftCell(700, QStringLiteral("Försäljningsbundna kostnader"))});
            c_.Row({groupTitle});
            // Twelve sales-bound cost lines, 20 to 31, each 120 wide in both heading rows.
            for (int row = 20; row <= 31; ++row)
                c_.Append({120, r_.Heading1[row]});
            c_.Row({LeftCell(400)});
            for (int row = 20; row <= 31; ++row)
                c_.Append({120, r_.Heading2[row]});
            break;
        }
    }

    // Headings of cost lines 9, 11, 12 and 13..19 in their widths.
    void ProductionCostHeadings(const std::array<QString, 32> &heading)
    {
        c_.Append({{150, heading[9]}, {150, heading[11]}, {130, heading[12]}});
        for (int row = 13; row <= 19; ++row)
            c_.Append({120, heading[row]});
    }

    void GroupBlock(const GrossMarginGroup &g)
    {
        // Asks the pages for room for the group heading and its batch lines before writing them.
        pages_.RoomForGroup(int(g.Batches.size()));
        c_.Font(QStringLiteral("Arial"), 10);
        c_.Row({LeftCell(400, g.Name)});
        // A product's code is set in below its name.
        c_.Row({LeftCell(400, r_.PerProduct ? QStringLiteral("  ") + g.Code : g.Code)});
        c_.Rule();
    }

    void BatchLine(const GrossMarginBatch &b)
    {
        pages_.StartBatchLine(b);
        const BatchFigures v = FiguresOf(b, GrossMarginKind::Per1000, r_.ComparisonDays);
        switch (pages_.Pass()) {
        case 1: {
            const QStringList prices = PriceTexts(b, kGrouped, InParentheses);
            const QStringList perArea = PerAreaTexts(b, v, kGrouped);
            // Yield takes 100 and its unit 50, together the 150 of the yield heading.
            c_.Append({{150, prices[0]},
                       {150, prices[1]},
                       {150, ShareText(b, kGrouped, QStringLiteral(" %"))},
                       {100, YieldText(b, v, kGrouped)},
                       LeftCell(50, YieldUnitText(b.KulturTyp)),
                       {150, RevenueText(b, v, kGrouped, InParentheses)},
                       {150, N0(v.DirectCosts)},
                       {150, N0(v.Margin)},
                       {150, AreaTimeText(v.AreaTime, r_.ComparisonDays, kGrouped)},
                       {150, perArea[0]},
                       {120, perArea[1]}});
            // A batch with own use gets a further line with its own-use revenue.
            if (v.OwnUse)
                pages_.OwnUseLine(780, v.OwnUseRevenue);
            break;
        }
        case 2:
            c_.Append({{150, N0(v.Cost[8])}, {150, N0(v.Cost[9])}, {150, N0(v.Cost[11])}});
            c_.Append({130, b.EgnaPlant ? InParentheses(N0(v.Cost[12])) : N0(v.Cost[12])});
            for (int k = 13; k <= 19; ++k)
                c_.Append({120, N0(v.Cost[k])});
            break;
        default:
            for (int k = 20; k <= 31; ++k)
                c_.Append({120, N0(v.Cost[k])});
            break;
        }
    }

    const GrossMarginReport &r_;
    PlanTypeLabels labels_;
    GrossMarginPages pages_;
    ReportCells &c_;
};

} // namespace

void WritePer1000Document(TUtskrifter &form, const GrossMarginReport &r, const QString &H, int Mode,
                          bool PrSetup)
{
    Per1000Pages pages(form, r);
    WriteGrossMarginDocument(
        form, r, H, 3, [&](int pass, const QString &title) { pages.WritePass(pass, title); }, Mode,
        PrSetup);
}

void WritePer1000Csv(const GrossMarginReport &r, const QString &CsvFile)
{
    CsvText csv;
    QStringList h1{QStringLiteral("Kultur"),
                   QStringLiteral("Omgång"),
                   QString(),
                   QStringLiteral("Pris"),
                   QStringLiteral("Pris"),
                   QStringLiteral("Andel"),
                   QStringLiteral("% sålda"),
                   QStringLiteral("Intäkter"),
                   QStringLiteral("Särkost-"),
                   QStringLiteral("Täcknings-"),
                   QStringLiteral("Dygns-m2"),
                   QStringLiteral("TB/ytenhet"),
                   QString(),
                   QStringLiteral("Arbete")};
    QStringList h2{QString(),
                   QString(),
                   QString(),
                   QStringLiteral("kv.1"),
                   QStringLiteral("kv.2"),
                   QStringLiteral("1:or"),
                   QStringLiteral("/skörd"),
                   QString(),
                   QStringLiteral("nader"),
                   QStringLiteral("bidrag"),
                   QStringLiteral("Netto"),
                   QStringLiteral("Netto"),
                   QStringLiteral("Brutto"),
                   QString()};
    for (int row = 9; row <= 31; ++row)
        if (row != 10) {
            h1 << r.Heading1[row];
            h2 << r.Heading2[row];
        }
    csv.AddLine(h1);
    csv.AddLine(h2);

    const auto F0 = [](double v) { return PlainNumber(v, 0); };
    WriteGrossMarginCsv(
        r, csv, CsvFile,
        [&](CsvText &f, const GrossMarginBatch &b, const BatchFigures &v) {
            f << CropOf(b) << b.ID << BatchFlag(b);
            f << PriceTexts(b, kPlain, InParentheses);
            f << ShareText(b, kPlain, QStringLiteral("%"));
            f << YieldField(b, v);
            f << RevenueText(b, v, kPlain, InParentheses) << F0(v.DirectCosts) << F0(v.Margin)
              << AreaTimeText(v.AreaTime, r.ComparisonDays, kPlain);
            f << PerAreaTexts(b, v, kPlain);
            f << F0(v.Cost[8]) << F0(v.Cost[9]) << F0(v.Cost[11]);
            // The file marks the own-plants cost in brackets where the document uses parentheses.
            f << (b.EgnaPlant ? InBrackets(F0(v.Cost[12])) : F0(v.Cost[12]));
            for (int k = 13; k <= 31; ++k)
                f << F0(v.Cost[k]);
        },
        8);
}

} // namespace brumeo
