/*
 * Draws the area plan of a printout. A grid of 160 rows by up to 405 period columns stands for the
 * house area: the rows are the houses' scaled areas stacked into bands, the columns are plan
 * periods, and each batch fills its share of a band with its own glyph. Run builds the grid with
 * area planning set aside, then prints it in a line-drawing face. A plan too long for one page
 * width is printed in several spans of periods, with page breaks at fixed rows. A legend then
 * lists each started or running batch with its glyph, houses and moves. A_, scale_ and the span
 * fields are shared by every stage, so the grid must be built before MapRows, Spans and FitFace
 * run.
 */
#include "print/house/areachart.h"

#include "core/db/maindatamodule.h"
#include "core/model/calchelpers.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/notify/usernotices.h"
#include "platform/printengine/fontsubstitution.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"
#include "print/core/periodspans.h"
#include "print/core/utskrifter.h"
#include "print/lists/listplan.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace brumeo {

namespace {

// The glyph codes given to batches in list order. BatchGlyph cycles through all 111 of them, so
// list index 112 gets the same glyph as index 1.
constexpr unsigned char kChartGlyphs[111] = {
    65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,
    84,  85,  86,  87,  88,  89,  90,  143, 142, 153, 146, 97,  98,  99,  100, 101, 102, 103, 104,
    105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 134,
    132, 148, 145, 49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  165, 164, 224, 225, 226, 227,
    228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 33,  173, 63,  168, 35,  37,  38,
    42,  43,  61,  123, 91,  40,  41,  93,  125, 174, 175, 36,  156, 155, 47,  92,
};

// Rows stand for area: total_ weighted area units spread over 160 rows, so scale_ is rows per
// unit. With total_ 400, scale_ is 0.4 and one row is 2.5 units.
constexpr int kChartRows = 160;
// The grid keeps row 0 and column 0 unused so that rows and columns count from 1, hence the +1 in
// its allocation and indexing.
constexpr int kChartColumns = 405;
// Place and Background write only into blank cells. A batch placed earlier therefore keeps its
// cells, and the dots fill only what stays empty.
constexpr unsigned char kChartBlank = 32, kChartYearDot = 46, kChartFifthDot = 250;
// Frame codes of the line-drawing face.
constexpr unsigned char kChartTopLeft = 218, kChartTopTee = 194, kChartHorizontal = 196,
                        kChartTopRight = 191, kChartVertical = 179, kChartCross = 197,
                        kChartBottomLeft = 192, kChartBottomTee = 193, kChartBottomRight = 217;
// The scale cell left of the frame and the label cell right of it. Spans and FitFace subtract both
// from the margin width to get the room for a grid line.
constexpr double kChartLeftCell = 150;
constexpr double kChartLabelCell = 170;
// The largest chart face size; FitFace steps down from it by 0.25.
constexpr double kChartFaceSize = 8;
const QString kChartFace = QStringLiteral("MS LineDraw");
const QString kChartUnitFace = QStringLiteral("Ariel");

// Legend cells.
constexpr double kLegendNumberW = 80, kLegendGlyphW = 100, kLegendCodeW = 230, kLegendMarkW = 30,
                 kLegendQtyW = 150, kLegendGapW = 30;
// Fixed x positions of the two move columns, so the moves line up whatever the house cells before
// them print.
constexpr double kLegendMove1X = 1300, kLegendMove2X = 1650, kLegendMoveW = 130;

// The word before a house's label in the chart and the legend's column
// heading, by the plan's kind of production: houses, fields, or areas.
struct ChartProductionTexts {
    QString word, heading;
};
// Plan types 1, 2, 3 and 5 chart houses, 4 and 6 fields, and 0 areas.
ChartProductionTexts TextsOfProduction()
{
    switch (Gnd.Produktionstyp) {
    case 1:
    case 2:
    case 3:
    case 5:
        return {QStringLiteral("Hus "), QStringLiteral("   Antal      i hus  ")};
    case 4:
    case 6:
        return {QString::fromUtf16(u"Fält "), QString::fromUtf16(u"   Areal      på fält")};
    case 0:
        return {QStringLiteral("Yta "), QString::fromUtf16(u"Antal/areal   på yta ")};
    // Any other type, 7 among them, gets empty texts. Labels drops the word for type 7 anyway, and
    // the legend's heading and tail are then blank.
    default:
        return {};
    }
}

// A time-axis entry's W holds the year in its upper 16 bits and the period number in its lower 16.
// A slot outside the axis gives 0, which every caller treats as no mark.
int ChartPeriodNumber(int slot)
{
    if (slot < 1 || slot > TimeAxisCount())
        return 0;
    return TimeAxis[slot].W & 0xFFFF;
}

int ChartYear(int slot)
{
    if (slot < 1 || slot > TimeAxisCount())
        return 0;
    return TimeAxis[slot].W >> 16;
}

QString ChartFixed(double v, int decimals)
{
    return FloatToStrF(v, FloatFormat::Fixed, 15, decimals);
}

// A one-line text in the current font, made smaller (down to the smallest
// readable size) when it does not fit Width; the size is restored.
void WriteLegendFitted(TVPEngine &e, double Left, double Top, double Width, double Bottom,
                       const QString &Text)
{
    // Shrinks in steps of 0.5, never below the smallest readable size, until the rendered width
    // fits. A 10 pt text that is still too wide at 9 pt is written at 8.5 pt, or at the smallest
    // size if nothing fits.
    const double size = e.CurrentStyle().font.size;
    double fitted = size;
    for (e.RenderPrint(0, 0, Text); e.nRenderWidth() > Width && fitted > MinReadableFontSize;
         e.RenderPrint(0, 0, Text)) {
        fitted = std::max(MinReadableFontSize, fitted - 0.5);
        e.FontSize(fitted);
    }
    e.Write(Left, Top, -Width, Bottom, Text);
    if (fitted != size)
        e.FontSize(size);
}

// One instance serves one Run. The grid starts blank in the constructor, and BuildGrid only fills
// blanks without clearing it.
class AreaChart {
public:
    AreaChart(TUtskrifter &form, CalcState &State, int nr)
        : form_(form), e_(form.VPEngine1), state_(State), nr_(nr),
          grid_(std::size_t(kChartRows + 1) * (kChartColumns + 1), kChartBlank)
    {}

    void Run(int Mode, bool PrSetup, const HouseUseSource &Source)
    {
        // The landscape mark is read before the document is opened, because OpenVPEDoc takes it.
        LoadListPlan(form_);
        // The landscape mark as the settings window shows it.
        landscape_ = form_.ReadSettingsRow(SettingsRowOf(Printout::AreaPlan)).Liggande;
        {
            // The scope ends before the document opens, so the busy notice and the set-aside of
            // area planning last only while the grid is built.
            BusySpell busy;
            AreaPlanningSetAside aside(state_);
            // An empty Source falls back to the engine's own house use.
            BuildGrid(Source ? Source : EngineHouseUseSource(state_));
        }
        form_.OpenVPEDoc(Mode, landscape_);
        page_ = 0;
        e_.OpenProgressBar();
        e_.SetStatusText(QString());
        ChartPages();
        e_.RefreshDoc();
        Legend();
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
        // Only after the document is closed are the batches named that PourBatch could not place.
        NameBatchesNotPlaced(skipped_);
    }

private:
    // ---- The grid ----

    unsigned char &Cell(int row, int column)
    {
        // Row-major with 406 cells per row.
        return grid_[std::size_t(row) * (kChartColumns + 1) + std::size_t(column)];
    }

    void BuildGrid(const HouseUseSource &Source)
    {
        ClearHouseAreaArrays(state_);
        // The house count is clamped to 0..MaxHouses, so an out-of-range count in the plan cannot
        // index past Houses.
        houses_ = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
        A_.assign(std::size_t(houses_) + 1, 0.0);
        B_.assign(std::size_t(houses_) + 1, 0.0);
        sameScale_ = true;
        for (int h = 1; h <= houses_; ++h) {
            // A_ accumulates the scaled area (Skala × YtaN) and B_ the plain area. A_[h] is the
            // top of house h's band and A_[h - 1] its bottom.
            A_[h] = A_[h - 1] + Houses[h].Skala * Houses[h].YtaN;
            B_[h] = B_[h - 1] + Houses[h].YtaN;
            // sameScale_ stays true only while every house has house 1's Skala. It decides whether
            // the left scale shows even area steps or house boundaries.
            sameScale_ = sameScale_ && Houses[h].Skala == Houses[1].Skala;
        }
        // The next multiple of 400 above the weighted area, until every
        // house's band of whole rows fits the 160 rows.
        do {
            // Each pass rounds every house up to whole rows, which can push the stacked top above
            // total_; the loop then tries the next multiple of 400. For a weighted area of 1000,
            // total_ is 1200 and scale_ is 0.1333. A house of 100 then takes trunc(13.33 + 0.99) =
            // 14 rows, which is 105 units.
            total_ = (int(std::trunc(A_[houses_] / 400)) + 1) * 400;
            scale_ = double(kChartRows) / total_;
            for (int h = 1; h <= houses_; ++h)
                A_[h] = Houses[h].YtaN == 0
                            ? A_[h - 1]
                            : A_[h - 1]
                                  + std::trunc(Houses[h].Skala * Houses[h].YtaN * scale_ + 0.99)
                                        / scale_;
        } while (total_ < A_[houses_]);

        // Each batch of the source is placed in turn, in source order; the dots are added only
        // afterwards so they never block a batch.
        Source([this](const HouseUseBatch &b) { Place(b); });
        Background();
    }

    // The tiny addend lets a band top computed a hair under a whole row land on it. For example,
    // 105 × 0.1333 = 13.99999 counts as 14.
    int RowOf(double v) const { return int(std::trunc(v * scale_ + 0.000001)); }
    bool HasBand(int h) const { return A_[h] > A_[h - 1]; }

    void Place(const HouseUseBatch &b)
    {
        if (b.Antal <= 0)
            return;
        const unsigned char glyph = BatchGlyph(b.ListIndex);
        const bool placed = PourBatch(state_, b, [&](const PourStep &s) {
            // Steps with nothing placed, or in a house beyond those charted, or in a house of zero
            // area, leave the grid alone.
            if (s.Placed <= 0 || s.House > houses_ || !HasBand(s.House))
                return;
            const HouseType &house = Houses[s.House];
            // A step that needs at least 98% of the free area fills the band to its top, so
            // rounding cannot leave a sliver row blank.
            const bool full = s.Need >= 0.98 * s.Free;
            // bottom is the area already used in the house, scaled and offset to the band's start.
            // With band bottom 0, Skala 1, YtaN 100, Free 60 and Placed 20 at scale_ 0.4, bottom
            // is 40. The batch then fills rows 17 to RowOf(60) = 24.
            const double bottom = house.Skala * (house.YtaN - s.Free) + A_[s.House - 1];
            const int first = RowOf(bottom) + 1;
            int last = full ? RowOf(A_[s.House]) : RowOf(house.Skala * s.Placed + bottom);
            // A placement too small to reach row 1 still shows in row 1.
            if (last == 0)
                last = 1;
            if (s.Period < 0 || s.Period >= kChartColumns)
                return;
            for (int r = std::max(first, 1); r <= std::min(last, kChartRows); ++r) {
                unsigned char &c = Cell(r, s.Period + 1);
                if (c == kChartBlank)
                    c = glyph;
            }
        });
        if (!placed)
            skipped_ << HouseUseName(b);
    }

    void Background()
    {
        // Columns run from the plan start. Slot PlanStartIndex + c - 1 is the period shown in
        // column c.
        const int columns = std::min<int>(Gnd.ScreenPeriods, kChartColumns);
        for (int c = 1; c <= columns; ++c) {
            const int p = ChartPeriodNumber(PlanStartIndex + c - 1);
            for (int r = 1; r <= kChartRows; ++r) {
                unsigned char &cell = Cell(r, c);
                // The first period of a year gets the year dot and every fifth period the other
                // dot. These are the same columns where FrameLine puts its tees.
                if (cell == kChartBlank && p == 1)
                    cell = kChartYearDot;
                if (cell == kChartBlank && p % 5 == 0 && p != 0)
                    cell = kChartFifthDot;
            }
        }
    }

    // ---- Chart pages ----

    // The plan periods the chart covers.
    int Window() const { return std::clamp<int>(Gnd.PlanLength, 0, kChartColumns); }
    // The periods of the span charted: its columns 1 .. Columns() are the
    // plan's periods firstColumn_ + 1 ...
    int Columns() const { return columns_; }
    // Column j of the span charted maps to a time-axis slot, counting from the plan start plus the
    // span's first column.
    int SlotOf(int j) const { return PlanStartIndex + firstColumn_ + j - 1; }

    // The top or bottom frame: a tee at the first period of each year and
    // at every fifth period.
    QString FrameLine(unsigned char left, unsigned char tee, unsigned char right) const
    {
        QString t;
        t.reserve(Columns() + 2);
        t += LineDrawChar(left);
        for (int j = 1; j <= Columns(); ++j) {
            const int p = ChartPeriodNumber(SlotOf(j));
            // Tees sit at the first period of a year and at every fifth period, matching the
            // background dots.
            t += LineDrawChar(p == 1 || (p != 0 && p % 5 == 0) ? tee : kChartHorizontal);
        }
        t += LineDrawChar(right);
        return t;
    }

    // The years at their first periods and every tenth period's number,
    // each starting one character before its column.
    QString WeekText() const
    {
        QString t;
        int skip = 0;
        for (int j = 1; j <= Columns(); ++j) {
            const int slot = SlotOf(j);
            const int p = ChartPeriodNumber(slot);
            // A year takes five characters: four digits and a space. The next four columns
            // therefore add nothing.
            if (p == 1) {
                t += QString::number(ChartYear(slot)).rightJustified(4, QLatin1Char('0'))
                     + QLatin1Char(' ');
                skip = 4;
            } else if (p != 0 && p % 10 == 0) {
                t += QString::number(p) + QLatin1Char(' ');
                skip = 2;
            } else if (skip == 0) {
                t += QLatin1Char(' ');
            } else {
                --skip;
            }
        }
        return t;
    }

    QString RowText(int r, unsigned char frame) const
    {
        QString t;
        t.reserve(Columns() + 2);
        t += LineDrawChar(frame);
        // Only the span's columns are printed, between two frame characters.
        for (int c = firstColumn_ + 1; c <= firstColumn_ + Columns(); ++c)
            t += LineDrawChar(grid_[std::size_t(r) * (kChartColumns + 1) + std::size_t(c)]);
        t += LineDrawChar(frame);
        return t;
    }

    // The three label lines beside the top rows of a house's band.
    QStringList Labels(int h) const
    {
        const HouseType &house = Houses[h];
        return {Gnd.Produktionstyp == 7 ? QString() : TextsOfProduction().word + house.ID.trimmed(),
                house.Namn.trimmed(), ChartFixed(house.YtaN, 0) + QStringLiteral(" m2")};
    }

    // The scale turns to hectares once the charted area reaches 90000 m².
    bool Hectares() const { return total_ >= 90000; }

    // Per row: the house whose boundary row it is, and the house and line
    // of the label written beside it.
    void MapRows()
    {
        boundaryOf_.assign(kChartRows + 1, 0);
        labelOf_.assign(kChartRows + 1, {0, 0});
        for (int h = 1; h <= houses_; ++h) {
            if (!HasBand(h))
                continue;
            // R is the first row above house h's band. Printing it underlined draws the line at
            // the band's top, and the clamp keeps the top house on the chart.
            const int R = std::min(RowOf(A_[h]) + 1, kChartRows);
            boundaryOf_[R] = h;
            const int bottomRow = RowOf(A_[h - 1]) + 1;
            for (int k = 1; k <= 3; ++k)
                if (R - k >= bottomRow && R - k >= 1)
                    labelOf_[R - k] = {h, k};
        }
    }

    QString LeftText(int r) const
    {
        if (sameScale_) {
            // With one scale, every eighth row shows its area. At scale_ 0.4, row 8 shows 20 m²,
            // or the area in hectares to one decimal for large charts.
            if (r % 8 != 0)
                return QString();
            return Hectares() ? ChartFixed(r / scale_ / 10000, 1) : ChartFixed(r / scale_, 0);
        }
        // With mixed scales, the row above each band shows the plain area stacked up to that
        // house, since weighted rows no longer map to area evenly. Row 1 never shows one.
        const int h = boundaryOf_[r];
        if (h == 0 || r == 1)
            return QString();
        return B_[houses_] >= 90000 ? ChartFixed(B_[h] / 10000, 1) : ChartFixed(B_[h], 0);
    }

    unsigned char FrameOf(int r) const
    {
        if (sameScale_)
            return r % 8 == 0 ? kChartCross : kChartVertical;
        return boundaryOf_[r] != 0 && r != 1 ? kChartCross : kChartVertical;
    }

    // Rows on each page of the chart: before row 110 and row 52 in
    // landscape, before row 82 in portrait.
    std::vector<int> PageBreaksBefore() const
    {
        // Rows print from 160 down. In portrait, page 1 holds rows 160..83 and page 2 rows 82..1.
        // In landscape the pages hold 160..111, 110..53 and 52..1.
        return landscape_ ? std::vector<int>{110, 52} : std::vector<int>{82};
    }

    // The spans of periods the chart is drawn in: all periods in one when
    // their lines fit the page's width in the smallest face, else as many
    // as fit in each.
    std::vector<PeriodSpan> Spans()
    {
        // The width left for a grid line once the scale and label cells are taken from the page
        // width.
        const double room = e_.nRightMargin() - e_.nLeftMargin() - kChartLeftCell - kChartLabelCell;
        const int window = Window();
        e_.SetFont(kChartFace, ChartMinFaceSize);
        e_.RenderPrint(0, 0, QString(window + 2, QLatin1Char('x')));
        // Every cell of the face is equally wide.
        const double cell = e_.nRenderWidth() / (window + 2);
        // Characters that fit, less the two frame characters, capped at the plan length. If the
        // face renders with zero width, the whole window is tried.
        int most = cell > 0 ? std::min(int(room / cell) - 2, window) : window;
        for (; most > 1; --most) {
            // columns_ is set before each measurement because WeekText reads it. The week line can
            // be longer than the grid line, so the longer of the two must fit.
            columns_ = most;
            e_.RenderPrint(0, 0, QString(std::max<qsizetype>(most + 2, WeekText().size()),
                                         QLatin1Char('x')));
            if (e_.nRenderWidth() <= room)
                break;
        }
        // If even two columns do not fit, most ends at 1 and every span holds one period.
        return PeriodSpans(window, most);
    }

    void ChartSpan(const PeriodSpan &span)
    {
        firstColumn_ = span.first;
        columns_ = span.count;
    }

    // The largest size up to 8 points, and at least the smallest readable
    // one, in which the chart's lines of the span charted fit the page's
    // width and each page's rows its height. Top: where the first page's
    // frame begins.
    void FitFace(double Top)
    {
        QStringList labels;
        for (int h = 1; h <= houses_; ++h)
            if (HasBand(h))
                labels << Labels(h);
        // The longest line of the span charted: the grid with its two frame characters, or the
        // week line if that is longer.
        const QString widest(std::max<qsizetype>(Columns() + 2, WeekText().size()), QLatin1Char('x'));
        const double room = e_.nRightMargin() - e_.nLeftMargin() - kChartLeftCell - kChartLabelCell;
        const std::vector<int> breaks = PageBreaksBefore();
        // Lines per page: the first page's frame and rows, the middle
        // pages' rows, the last page's rows, frame, gap and week line.
        std::vector<double> lines;
        int top = kChartRows;
        for (const int b : breaks) {
            lines.push_back(top - b + 1);
            top = b - 1;
        }
        lines.push_back(top + 2);
        lines.front() += 1;
        const double unitH = UnitHeight();
        double size = kChartFaceSize;
        // Steps down by 0.25 from 8 points until the grid line, every label and every page fit. At
        // the smallest readable size it stops even when something still overflows.
        for (;; size -= 0.25) {
            e_.SetFont(kChartFace, size);
            e_.RenderPrint(0, 0, QStringLiteral("x"));
            const double lh = e_.nRenderHeight();
            e_.RenderPrint(0, 0, widest);
            bool fits = e_.nRenderWidth() <= room;
            for (const QString &l : labels) {
                e_.RenderPrint(0, 0, l);
                fits = fits && e_.nRenderWidth() <= kChartLabelCell;
            }
            for (std::size_t k = 0; k < lines.size() && fits; ++k) {
                // Only the first page starts below the head, at Top; later pages start at the top
                // margin.
                const double from = k == 0 ? Top : e_.nTopMargin();
                const double weekLine = k + 1 == lines.size() ? std::max(lh, unitH) : 0;
                fits = from + lines[k] * lh + weekLine <= e_.nBottomMargin();
            }
            if (fits || size <= ChartMinFaceSize)
                break;
        }
        face_ = size;
    }

    // The height of the unit cell's face.
    double UnitHeight()
    {
        e_.SetFont(kChartUnitFace, 8);
        e_.RenderPrint(0, 0, QStringLiteral("x"));
        return e_.nRenderHeight();
    }

    void WeekLine(double Height)
    {
        // Line heights are passed negative, so -Height is the height. The unit cell must be at
        // least as tall as its own face.
        const double height = std::max(-Height, UnitHeight());
        e_.TextAlignment(AlignLeft);
        e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, -height,
                 Hectares() ? QStringLiteral("ha") : QString::fromUtf16(u"m²"));
        // The unit cell uses its own face, so the chart face is set back before the week numbers.
        e_.SetFont(kChartFace, face_);
        e_.Write(PosPrevRight, PosPrevTop, PosFree, PosPrevBottom, WeekText());
    }

    void FullLine(const QString &Text)
    {
        // An empty scale cell keeps frame lines aligned with the rows below.
        e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, LH_, QString());
        e_.Write(PosPrevRight, PosPrevTop, PosFree, LH_, Text);
    }

    void ChartHead()
    {
        if (landscape_)
            form_.HeadlineL(QStringLiteral("ArealPlan"), nr_, page_);
        else
            form_.Headline(QStringLiteral("ArealPlan"), nr_, page_);
        e_.SetFont(kChartFace, 10);
        e_.TextAlignment(AlignRight);
        // An empty line of the head's height that leaves a gap below the headline.
        e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, form_.LineHeight, QString());
    }

    // The chart, one span of periods after the other when the plan is too
    // long for one: each span's pages with the scale and the houses'
    // labels beside its rows.
    void ChartPages()
    {
        // The row map depends only on the grid, so every span reuses it.
        MapRows();
        // ChartSpanPages sets form_.LineHeight to the chart's line height. The head's height is
        // kept so each later span's head gets it back.
        const double headLine = form_.LineHeight;
        const std::vector<PeriodSpan> spans = Spans();
        ChartHead();
        // The face of the widest span serves them all.
        ChartSpan(*std::max_element(spans.begin(), spans.end(),
                                    [](const PeriodSpan &a, const PeriodSpan &b) {
                                        return a.count < b.count;
                                    }));
        // The first page's frame begins below the head and the week line, whose height is the
        // larger of the head line and the unit face.
        FitFace(e_.nBottom() + std::max(-form_.LineHeight, UnitHeight()));
        for (std::size_t s = 0; s < spans.size(); ++s) {
            if (s > 0) {
                // Later spans start with a fresh head at the head's line height.
                form_.LineHeight = headLine;
                ChartHead();
            }
            ChartSpan(spans[s]);
            ChartSpanPages();
        }
    }

    void ChartSpanPages()
    {
        // The week line above the frame is written at the head's line height, before the chart
        // face is measured.
        WeekLine(form_.LineHeight);
        e_.RefreshDoc();

        e_.SetFont(kChartFace, face_);
        e_.RenderPrint(0, 0, QStringLiteral("x"));
        // LH_ is the negative height of the chart face. It serves as the line height of every row
        // and frame line that follows.
        LH_ = -e_.nRenderHeight();
        form_.LineHeight = LH_;
        e_.TextAlignment(AlignLeft);
        FullLine(FrameLine(kChartTopLeft, kChartTopTee, kChartTopRight));

        const std::vector<int> breaks = PageBreaksBefore();
        // Rows print from the top band down, so the band of house 1 ends at the bottom of the
        // chart.
        for (int r = kChartRows; r >= 1; --r) {
            if (std::find(breaks.begin(), breaks.end(), r) != breaks.end())
                e_.PageBreak();
            e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, LH_, LeftText(r));
            const bool boundary = boundaryOf_[r] != 0 && r != 1;
            if (boundary)
                e_.TextUnderlined(true);
            e_.Write(PosPrevRight, PosPrevTop, PosFree, PosPrevBottom, RowText(r, FrameOf(r)));
            if (boundary)
                e_.TextUnderlined(false);
            const auto [h, line] = labelOf_[r];
            if (h != 0) {
                const QString text = Labels(h)[line - 1];
                if (!text.isEmpty())
                    e_.Write(PosPrevRight, PosPrevTop, -kChartLabelCell, PosPrevBottom, text);
            }
        }

        FullLine(FrameLine(kChartBottomLeft, kChartBottomTee, kChartBottomRight));
        // An empty line between the bottom frame and the week line.
        e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, LH_, QString());
        WeekLine(LH_);
    }

    // The legend is printed in portrait after a landscape chart: the next
    // page break starts a portrait page.
    void PortraitForLegend()
    {
        // The device and page orientation, the margins and the default output rectangle all
        // change. Any one left in landscape would misplace the legend.
        e_.DevOrientation(PrintOrientation::Portrait);
        e_.PageOrientation(PrintOrientation::Portrait);
        const PageMargins m = PortraitMargins;
        e_.nLeftMargin(m.left);
        e_.nTopMargin(m.top);
        e_.nRightMargin(m.right);
        e_.nBottomMargin(m.bottom);
        e_.SetDefOutRect(m.left, m.top, m.right, m.bottom);
    }

    // ---- Legend ----

    void MeasureLine(const QString &Face, double Size)
    {
        e_.SetFont(Face, Size);
        e_.RenderPrint(0, 0, QStringLiteral("x"));
        // Both heights follow the face just measured, as negative heights, for the lines written
        // after it.
        form_.LineHeight = -e_.nRenderHeight();
        LH_ = form_.LineHeight;
    }

    void LegendPage()
    {
        // Only the first legend page after a landscape chart switches. Later legend pages are
        // already in portrait.
        if (landscape_ && e_.PageOrientation() == PrintOrientation::Landscape)
            PortraitForLegend();
        form_.Headline(QString::fromUtf16(u"Teckenförklaring"), nr_, page_);
        MeasureLine(kChartUnitFace, 8);
        e_.TextAlignment(AlignLeft);
        const QString heading = TextsOfProduction().heading;
        // Takes the heading's part from character 14. For the house heading that is "i hus  ", so
        // the move columns read "från <period>" over "i hus".
        const QString tail = heading.mid(14, 7).leftJustified(13, QLatin1Char(' '));
        const QString from = QString::fromUtf16(u"från");
        e_.Write(PosLeftMargin, PosPrevBottom, -1350, LH_, QStringLiteral(" "));
        e_.Write(kLegendMove1X, PosPrevTop, -300, PosPrevBottom, from);
        e_.Write(kLegendMove2X, PosPrevTop, -300, PosPrevBottom, from);
        e_.Write(PosLeftMargin, PosPrevBottom, -180, LH_, QStringLiteral("  Nr Tecken"));
        e_.Write(PosPrevRight, PosPrevTop, -530, PosPrevBottom, QString::fromUtf16(u"Kulturomgång"));
        e_.Write(PosPrevRight, PosPrevTop, -720, PosPrevBottom, heading);
        // The move columns name the plan's own periods: "från vecka",
        // "från månad" or "från dag".
        const QString period = PeriodWord(Gnd.PeriodsPerYear, false);
        e_.Write(kLegendMove1X, PosPrevTop, -kLegendMoveW, PosPrevBottom, period);
        e_.Write(PosPrevRight, PosPrevTop, -110, PosPrevBottom, tail);
        e_.Write(kLegendMove2X, PosPrevTop, -kLegendMoveW, PosPrevBottom, period);
        e_.Write(PosPrevRight, PosPrevTop, -110, PosPrevBottom, tail);
        e_.Write(PosLeftMargin, PosPrevBottom, -100, LH_, QStringLiteral(" "));
    }

    // The time-axis index of the batch's last row on the axis, or of its
    // end when that lies later.
    static int LastIndexOfCurrentBatch()
    {
        int last = 0;
        // Searches rows from the last down and stops at the first row whose period text gives an
        // index.
        for (int r = std::min<int>(Gnd.GN[kGNBatchRows].N, MaxRowNumber); r >= 1 && last == 0; --r)
            last = PeriodTextToIndex(CurrentBatchRows[r].TmSTPkt.trimmed());
        const int end = PeriodTextToIndex(CurrentBatch.TmSSlut.trimmed());
        // An end of 0 (no index) never replaces the last row's index.
        return end > 0 && end > last ? end : last;
    }

    // The IDs of the houses in the slots of one phase that the batch uses.
    void HouseCells(int Phases, int Phase)
    {
        const PhaseSlotRange r = PhaseSlotRangeOf(Phases, Phase);
        // Only the slots of the phase that the batch uses get a cell. A house index outside
        // 1..MaxHouses prints as a blank cell, padded to 4 like an ID.
        for (int s = r.First; s <= r.Last; ++s) {
            if (!CurrentBatch.Till.contains(s))
                continue;
            const int h = CurrentBatch.HVal[static_cast<std::size_t>(s)];
            const QString id = h >= 1 && h <= MaxHouses ? Houses[h].ID.trimmed() : QString();
            e_.Write(PosPrevRight, PosPrevTop, PosFree, LH_, id.leftJustified(4, QLatin1Char(' ')));
        }
    }

    void MoveCell(double X, double GapW, const QString &Del)
    {
        // A gap cell first, then the short period text at the fixed move column, whatever width
        // the house cells before it took.
        e_.Write(PosPrevRight, PosPrevTop, -GapW, PosPrevBottom, QStringLiteral(" "));
        e_.Write(X, PosPrevTop, -kLegendMoveW, PosPrevBottom, PeriodTextToShort(Del.trimmed()));
    }

    void Legend()
    {
        MeasureLine(kChartFace, 10);
        // Batches per legend page follow the upright area-plan setting.
        const int perPage = GlobSettings.StaendeArealplan ? 50 : 30;
        // The last plan slot. A batch whose last row or end lies after it is flagged ">".
        const int planEnd = PlanStartIndex + int(Gnd.PlanLength) - 1;
        // A batch of a code that lanes share is named with its lane.
        const ListedCropNames names;
        int listed = 0;
        for (const int i : CurrentGroupBatches()) {
            const int status = BatchList[i].Status;
            // Only batches with status 3 or 4 are listed; status 3 carries the "<" flag.
            if (status != 3 && status != 4)
                continue;
            // A batch whose record cannot be read is skipped and not numbered.
            if (!DataModule3->ReadOmgR(BatchList[i].Rnum, BatchList[i].Recnum))
                continue;
            const OmgType &b = CurrentBatch;
            const OmgFaser f = HamtaOmgFaser(0, 0, {b.TmSDel1, b.TmSDel2, b.TmSDel3, b.TmSDel4,
                                                     b.TmSDel5});
            const int last = LastIndexOfCurrentBatch();
            ++listed;
            // Every fifth batch starts a block. The block starts a new page when it also begins a
            // page's count, else it gets a blank line. With 30 per page, batches 1, 31 and 61 open
            // pages, and 6, 11 and 16 get a blank line.
            if (listed % 5 == 1) {
                if (listed % perPage == 1)
                    LegendPage();
                else
                    e_.Write(PosLeftMargin, PosPrevBottom, -kChartLeftCell, LH_, QString());
            }
            // Each batch line is measured in its own face. LH_ then also sets the height of the
            // next block's blank line.
            MeasureLine(QStringLiteral("Arial Narrow"), 10);
            e_.TextAlignment(AlignRight);
            // The list index is printed, the same number that chose the batch's glyph in the
            // chart.
            WriteLegendFitted(e_, PosLeftMargin, PosPrevBottom, kLegendNumberW, LH_,
                        QString::number(i) + QLatin1Char('.'));
            e_.TextAlignment(AlignLeft);
            e_.Write(PosPrevRight, PosPrevTop, -kLegendGlyphW, PosPrevBottom,
                     QStringLiteral("   ") + BatchGlyphChar(i));
            WriteLegendFitted(e_, PosPrevRight, PosPrevTop, kLegendCodeW, PosPrevBottom,
                              names(BatchList[i].HGrupp, b.IDK));
            WriteLegendFitted(e_, PosPrevRight, PosPrevTop, kLegendCodeW, PosPrevBottom, b.ID.trimmed());
            const QString mark = status == 3 ? QStringLiteral("<")
                                 : last > planEnd ? QStringLiteral(">")
                                                  : QStringLiteral(" ");
            e_.Write(PosPrevRight, PosPrevTop, -kLegendMarkW, PosPrevBottom, mark);
            e_.TextAlignment(AlignRight);
            // The legend lists crops of every type: the quantity with its
            // unit.
            WriteLegendFitted(e_, PosPrevRight, PosPrevTop, kLegendQtyW, PosPrevBottom,
                              BatchQuantityText(b.Antal, CurrentCrop.KulturTyp,
                                                QuantityScale::Units)
                                  .Text());
            e_.TextAlignment(AlignLeft);
            e_.Write(PosPrevRight, PosPrevTop, -kLegendGapW, PosPrevBottom, QStringLiteral(" "));
            switch (f.Count) {
            case 1:
                HouseCells(f.Count, 1);
                break;
            case 2:
                HouseCells(f.Count, 1);
                // Two phases show the move only when a first move period is set.
                if (!b.TmSDel1.trimmed().isEmpty())
                    MoveCell(kLegendMove1X, 300, b.TmSDel1);
                HouseCells(f.Count, 2);
                break;
            case 3:
                HouseCells(f.Count, 1);
                // Three phases always show the first move; the second shows only when set.
                MoveCell(kLegendMove1X, 300, b.TmSDel1);
                HouseCells(f.Count, 2);
                if (!b.TmSDel2.trimmed().isEmpty())
                    MoveCell(kLegendMove2X, 30, b.TmSDel2);
                HouseCells(f.Count, 3);
                break;
            default:
                break; // four to six phases: no houses and moves
            }
            e_.RefreshDoc();
        }
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    CalcState &state_;
    int nr_;
    int firstColumn_ = 0; // of the span charted, from the plan start
    int columns_ = 0;     // periods of the span charted
    bool landscape_ = false;
    // Row-major cells of the chart, 161 × 406, rows and columns counting from 1.
    std::vector<unsigned char> grid_;
    int houses_ = 0;
    // Cumulative band tops in weighted area (A_, rounded to whole rows) and in plain area (B_),
    // index 0 being 0.
    std::vector<double> A_, B_;
    // The default total_ and scale_ agree, since 160 / 400 = 0.4; BuildGrid replaces both.
    int total_ = 400;
    double scale_ = 0.4;
    bool sameScale_ = true;
    // Per row, the house whose band top lies under it, else 0.
    std::vector<int> boundaryOf_;
    // Per row, the house and the label line (1..3) written beside it, else {0, 0}.
    std::vector<std::pair<int, int>> labelOf_;
    double face_ = kChartFaceSize;
    // The negative height of the current line face, as the engine's Write takes line heights.
    double LH_ = 0;
    int page_ = 0;
    QStringList skipped_; // batches not placed, named after the printout
};

} // namespace

unsigned char BatchGlyph(int ListIndex)
{
    // A list index below 1 counts as 1; indexes cycle through the table's 111 glyphs.
    return kChartGlyphs[(std::max(ListIndex, 1) - 1) % 111];
}

QChar BatchGlyphChar(int ListIndex)
{
    // The same glyph as a character, for the legend, which prints it in a proportional face rather
    // than the chart's.
    return Cp437ToChar(BatchGlyph(ListIndex));
}

void PlottaHusGraf(TUtskrifter &form, CalcState &State, int nr, int Mode, bool PrSetup,
                   const HouseUseSource &Source)
{
    // Each call builds a fresh chart, so no grid or skipped names carry over between printouts.
    AreaChart(form, State, nr).Run(Mode, PrSetup, Source);
}

} // namespace brumeo
