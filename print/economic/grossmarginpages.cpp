/*
 * Implements the page layout the two gross-margin reports share, and the cell texts that change
 * with the crop type. GrossMarginPages keeps a pass's title, page counter and line counter.
 * StartPass sets the pass and writes its heading. RoomForGroup and StartBatchLine add to the line
 * count and call Heading for a continuation page once the count passes its limit; Heading sets the
 * count back to 0. WriteGrossMarginDocument calls writePass once per pass with PassTitle's title,
 * and WriteGrossMarginCsv runs every group's batches through FiguresOf and the caller's lineOf
 * before the file is written once.
 */
#include "print/economic/grossmarginpages.h"

#include "core/messages.h"
#include "core/model/croptypes.h"
#include "print/core/utskrifter.h"

#include <algorithm>

namespace brumeo {

namespace {

const QString kNarrow = QStringLiteral("Arial Narrow");

// Lines of a page before a group block needs a look ahead, before it needs
// a new page, and before a batch line needs one.
constexpr int kRoomForGroup = 45;
constexpr int kLastGroupLine = 52;
constexpr int kLastBatchLine = 55;

} // namespace

QString PassTitle(const GrossMarginReport &r, const QString &H, bool firstPass)
{
    return (firstPass ? QStringLiteral("BIDRAGSKALKYL ") : QStringLiteral("SÄRKOSTNADER ")) + H
           + TitleCaption(r.Produktionstyp, r.AreaPlanningDone)
           + (r.PerProduct ? QStringLiteral(" per produkt") : QStringLiteral(" per kultur"));
}

GrossMarginPages::GrossMarginPages(TUtskrifter &form, int Number,
                                   std::function<void(int pass)> headingRows)
    : form_(form), cells_(form), number_(Number), headingRows_(std::move(headingRows))
{}

// title_ must be set before Heading, which reads it for this page and every continuation page of
// the pass; Heading(false) writes no continuation row.
void GrossMarginPages::StartPass(int pass, const QString &title)
{
    pass_ = pass;
    title_ = title;
    Heading(false);
}

// The page counter goes to Headline with every heading. Setting lines_ to 0 lets RoomForGroup and
// StartBatchLine count afresh on the new page; the heading rows themselves are not counted.
void GrossMarginPages::Heading(bool continuation)
{
    form_.Headline(title_, number_, SidaNr_);
    cells_.Font(kNarrow, 9);
    headingRows_(pass_);
    cells_.Rule();
    // A continuation page gets one empty 600-wide row under the rule before the lines go on.
    if (continuation)
        cells_.Row({LeftCell(600)});
    lines_ = 0;
}

// Worked numbers: at 40 lines any group gets a blank row, since 40 is not above 45. At 48 lines, a
// group of 5 batches (48 + 5 = 53 > 52) goes to a new page, while a group of 4 (52) stays. Past 52
// lines, every group goes to a new page. The 3 lines are added after a new heading's reset as
// well, so the block opens the new page's count.
void GrossMarginPages::RoomForGroup(int batches)
{
    if (lines_ > kLastGroupLine || (lines_ > kRoomForGroup && lines_ + batches > kLastGroupLine))
        Heading(true);
    else
        cells_.Row({LeftCell(150)});
    lines_ += 3;
}

// The limit is checked before the line is counted. With the counter at 56 (> 55), the 57th line of
// a page goes to the next page.
void GrossMarginPages::StartBatchLine(const GrossMarginBatch &b, double codeWidth)
{
    if (lines_ > kLastBatchLine)
        Heading(true);
    cells_.Font(kNarrow, 9);
    ++lines_;
    cells_.Row({LeftCell(codeWidth, CropOf(b)), LeftCell(170, b.ID), LeftCell(30, BatchFlag(b))});
}

// Measures the unit texts of crop types 1 to 8 in the row font, each with one trailing blank, and
// keeps the widest; unit stays at its 50 when every text is narrower. shift is how far rowWidth
// plus that unit passes the printable width (right margin minus left margin), never below 0. For
// example, rowWidth 900, unit 60 and a printable width of 940 give a shift of 20.
GrossMarginPages::UnitCellWidths GrossMarginPages::WidenUnitCell(double rowWidth)
{
    TVPEngine &e = form_.VPEngine1;
    e.SetFont(kNarrow, 9);
    UnitCellWidths w;
    for (int type = 1; type <= 8; ++type) {
        // A cell's text keeps a blank's room from the page's edge.
        e.RenderPrint(0, 0, YieldUnitText(type) + QLatin1Char(' '));
        w.unit = std::max(w.unit, e.nRenderWidth());
    }
    w.shift = std::max(0.0, rowWidth + w.unit - (e.nRightMargin() - e.nLeftMargin()));
    return w;
}

// The empty 200-wide cell and the 170-wide text cell stand under the code and batch columns, so
// the parenthesised revenue lands in the caller's column.
void GrossMarginPages::OwnUseLine(double width, double OwnUseRevenue)
{
    cells_.Row({LeftCell(200),
                LeftCell(170, QStringLiteral("för eget bruk")),
                {width, InParentheses(GroupedNumber(OwnUseRevenue, 0))}});
}

// The preview is refreshed once after opening and again after each pass. Pass 1 gets the
// BIDRAGSKALKYL title and every later pass the SÄRKOSTNADER one; with passes 0 the document is
// opened and closed with nothing written.
void WriteGrossMarginDocument(TUtskrifter &form, const GrossMarginReport &r, const QString &H,
                              int passes,
                              const std::function<void(int pass, const QString &title)> &writePass,
                              int Mode, bool PrSetup)
{
    form.OpenVPEDoc(Mode, false);
    form.VPEngine1.RefreshDoc();
    for (int pass = 1; pass <= passes; ++pass) {
        writePass(pass, PassTitle(r, H, pass == 1));
        form.VPEngine1.RefreshDoc();
    }
    form.CloseVPEDoc(Mode, PrSetup);
}

// csv is taken by value, so the lines added here extend a copy of the caller's text, which already
// holds the header lines.
void WriteGrossMarginCsv(
    const GrossMarginReport &r, CsvText csv, const QString &CsvFile,
    const std::function<void(CsvText &, const GrossMarginBatch &, const BatchFigures &)> &lineOf,
    int ownUseField)
{
    for (const GrossMarginGroup &g : r.Groups)
        for (const GrossMarginBatch &b : g.Batches) {
            const BatchFigures v = FiguresOf(b, r.Kind, r.ComparisonDays);
            lineOf(csv, b, v);
            csv.EndLine();
            // The own-use line writes an empty field 1, the text in field 2 and empty fields 3 up
            // to ownUseField - 1, so the bracketed revenue lands in field ownUseField, counted
            // from 1. For example, ownUseField 6 writes empty fields 3, 4 and 5.
            if (v.OwnUse) {
                csv << QString() << QStringLiteral("för eget bruk");
                for (int field = 3; field < ownUseField; ++field)
                    csv << QString();
                csv << InBrackets(PlainNumber(v.OwnUseRevenue, 0));
                csv.EndLine();
            }
            ShowStatus(QStringLiteral("Skriver ") + CropOf(b) + b.ID + QStringLiteral("till csv-fil"));
        }
    // The whole text reaches CsvFile only after every batch line has been built.
    WriteCsvFile(CsvFile, csv.Bytes());
}

// A batch that both runs at the plan start and ends after the plan gets "<", since the plan-start
// test comes first.
QString BatchFlag(const GrossMarginBatch &b)
{
    if (b.RunningAtPlanStart)
        return QStringLiteral("<");
    return b.EndsAfterPlan ? QStringLiteral(">") : QStringLiteral(" ");
}

QString N0(double v)
{
    return GroupedNumber(v, 0);
}

QString NumberStyle::operator()(double value, int decimals) const
{
    return grouped ? GroupedNumber(value, decimals) : PlainNumber(value, decimals);
}

// For cuttings, revenue above 0.01 is shown unmarked even with own use, which FiguresOf then puts
// on a line of its own. At or below 0.01, the revenue is marked only when the own-use revenue
// exceeds 0.01. IntSell decides the mark only for types 1 to 6.
QString RevenueText(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n, Mark mark)
{
    const QString revenue = n(v.Revenue, 0);
    if (b.KulturTyp >= 1 && b.KulturTyp <= 6)
        return b.IntSell ? mark(revenue) : revenue;
    if (b.KulturTyp == 7) {
        if (v.Revenue > 0.01)
            return revenue;
        return v.OwnUseRevenue > 0.01 ? mark(revenue) : QString();
    }
    return QString();
}

// A ComparisonDays of 0 gives 0 instead of dividing by it. For example, AreaTime 700 over 14 days
// prints 50 with one decimal, because 14 or more days get one.
QString AreaTimeText(double AreaTime, int ComparisonDays, NumberStyle n)
{
    return n(ComparisonDays != 0 ? AreaTime / ComparisonDays : 0.0,
             AreaTimeDecimals(ComparisonDays));
}

QStringList PerAreaTexts(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n)
{
    switch (b.KulturTyp) {
    case 1:
    case 2:
    case 3:
    case 7:
        return {n(v.NetPerArea, 2), n(v.GrossPerArea, 2)};
    case 4:
    case 6:
        return {n(v.NetPerArea, 0), n(v.GrossPerArea, 0)};
    case 5:
        return {n(v.NetPerArea, 0), QString()};
    default:
        return {QString(), QString()};
    }
}

QStringList PriceTexts(const GrossMarginBatch &b, NumberStyle n, Mark mark)
{
    QString p1 = n(b.Pris1, 2);
    QString p2 = n(b.Pris2, 2);
    if (b.KulturTyp == 7) {
        p2 = mark(p2);
    } else if (b.IntSell) {
        p1 = mark(p1);
        p2 = mark(p2);
    }
    return {p1, p2};
}

QString ShareText(const GrossMarginBatch &b, NumberStyle n, const QString &suffix)
{
    return n(b.Proc1, 0) + suffix;
}

// Types 2 to 6 show the stored Utfall. Types 1, 7 and 8 compute a sold share from SoldTotal and
// Quantity; FiguresOf scales both by the same factor, so per-batch and per-unit reports give the
// same share.
QString YieldText(const GrossMarginBatch &b, const BatchFigures &v, NumberStyle n)
{
    switch (b.KulturTyp) {
    case 2:
        return n(b.Utfall, 1);
    case 3:
    case 4:
    case 5:
    case 6:
        return n(b.Utfall, 0);
    case 1:
    case 7:
    case 8:
        return v.Quantity > 0 ? n(SoldYield(v.SoldTotal, v.Quantity, b.KulturTyp), 0) : QString();
    default:
        return QString();
    }
}

// Always uses plain numbers. The "%" is appended only to a non-empty text, so a batch without
// quantity stays an empty field.
QString YieldField(const GrossMarginBatch &b, const BatchFigures &v)
{
    QString yield = YieldText(b, v, NumberStyle{false});
    if ((b.KulturTyp == 1 || b.KulturTyp == 8) && !yield.isEmpty())
        yield += QLatin1Char('%');
    return yield;
}

// The leading blank parts the unit from the yield number; WidenUnitCell measures these texts with
// one more blank.
QString YieldUnitText(int KulturTyp)
{
    return QLatin1Char(' ') + CropTypeUnitTexts(KulturTyp);
}

} // namespace brumeo
