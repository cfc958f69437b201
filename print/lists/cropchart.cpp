#include "print/lists/cropchart.h"


#include "core/db/maindatamodule.h"
#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmsteps.h"
#include "economy/calc/productsums.h"
#include "platform/db/transaction.h"
#include "print/core/periodspans.h"
#include "print/core/utskrifter.h"
#include "print/lists/listplan.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brumeo {

namespace {

constexpr int kCropChartFlag = 14;
constexpr double kChartFontSize = 8;
// The texts beside a chart line: blank 40, code 200, batch 160, mark 30,
// planted 160, to sell 160.
constexpr double kBesideWidth = 750;

// Line-drawing codes of the chart face.
constexpr char16_t kTopLeft = 0xDA, kTopTee = 0xC2, kTopRight = 0xBF, kHorizontal = 0xC4,
                   kLeftTee = 0xC3, kCross = 0xC5, kRightTee = 0xB4, kVertical = 0xB3,
                   kBottomLeft = 0xC0, kBottomTee = 0xC1, kBottomRight = 0xD9;

const QString kChartFace = QStringLiteral("MS LineDraw");

class CropChart {
public:
    CropChart(TUtskrifter &form, int nr) : form_(form), e_(form.VPEngine1), nr_(nr) {}

    void Run(int Mode, bool PrSetup)
    {
        const PrintoutOptions o = StartList(form_, Printout::CropChart, kCropChartFlag);
        names_ = ListedCropNames();
        form_.OpenVPEDoc(Mode, false);
        start_ = PlanStartIndex;
        length_ = std::max(int(Gnd.PlanLength), 0);
        // The window: the plan's periods on the axis, at most the chart's
        // columns.
        const int window =
            start_ < 1 ? 0 : std::min({length_, CropChartColumns, TimeAxisCount() - start_ + 1});
        const std::vector<PeriodSpan> spans = FitFace(window);

        // The walk reads in one read transaction, not a lock per statement.
        std::optional<ReadPass> pass(std::in_place, MastData->ADOConn);
        // The crops to chart with their batches.
        std::vector<std::pair<int, std::vector<int>>> crops;
        const PlanBatches planBatches;
        for (const int j : ListedCrops(o.Alla)) {
            if (!DataModule3->ReadKlt(CropList[j].Rnum))
                continue;
            const QString code = CurrentCrop.ID.trimmed();
            DataModule3->LoadArbRader(code);
            std::vector<int> batches;
            for (const int i : planBatches.OfCrop(CropList[j]))
                if (ReadListBatch(i) && CurrentBatch.Antal > 0)
                    batches.push_back(i);
            if (!batches.empty())
                crops.emplace_back(CropList[j].Rnum, std::move(batches));
        }
        if (crops.empty()) {
            // A plan without batches to chart: its head and a line that
            // says so.
            SpanOf(spans.front(), window);
            NewPage();
            e_.SetFont(QStringLiteral("Arial Narrow"), 9);
            e_.Write(PosLeftMargin, PosPrevBottom, -1500, form_.LineHeight,
                     QStringLiteral("Inga omgångar att visa i diagrammet."));
            Foot();
        }
        // A chart too wide for the page continues over the same batch
        // lines, one span of periods after the other.
        for (std::size_t s = 0; s < spans.size() && !crops.empty(); ++s) {
            SpanOf(spans[s], window);
            counter_ = 0;
            for (const auto &[crop, batches] : crops) {
                DataModule3->ReadKlt(crop);
                DataModule3->LoadArbRader(CurrentCrop.ID.trimmed());
                for (const int i : batches)
                    BatchLine(i);
            }
            Foot();
        }
        pass.reset();
        form_.NewLine();
        e_.SetFont(QStringLiteral("Arial Narrow"), 9);
        e_.Write(PosLeftMargin, PosPrevBottom, -500, form_.LineHeight,
                 QStringLiteral("Teckenförklaring"));
        e_.Write(PosLeftMargin, PosPrevBottom, -900, form_.LineHeight,
                 QStringLiteral("H = till annat Hus    F = Försäljning"));
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
    }

private:
    // ---- the window ----

    // Period i (1 ..) of the span charted.
    int Number(int i) const { return TimeAxis[start_ + offset_ + i - 1].W & 0xFFFF; }
    int Year(int i) const { return TimeAxis[start_ + offset_ + i - 1].W >> 16; }
    bool Grid(int i) const { return Number(i) == 1 || Number(i) % 5 == 0; }

    // The span charted next, of the window's Window periods.
    void SpanOf(const PeriodSpan &span, int Window)
    {
        offset_ = span.first;
        columns_ = span.count;
        lastSpan_ = span.first + span.count >= Window;
    }

    // Width of a chart line of Columns periods in the chart's face at Size.
    double LineWidth(int Columns, double Size)
    {
        e_.SetFont(kChartFace, Size);
        e_.RenderPrint(0, 0, QString(Columns + 2, QChar(kHorizontal)));
        return e_.nRenderWidth();
    }

    // The chart's face at 8 points, smaller when a line of the plan's
    // periods and the texts beside it would not fit between the margins,
    // but never below a readable size: a window wider than that is charted
    // in spans of periods, each as wide as the page takes.
    std::vector<PeriodSpan> FitFace(int Window)
    {
        // A chart line is written one unit wider than its cells.
        const double room = e_.nRightMargin() - e_.nLeftMargin() - kBesideWidth - 1;
        // Every cell of the face is equally wide.
        const double cell = LineWidth(Window, ChartMinFaceSize) / (Window + 2);
        int most = cell > 0 ? int(room / cell) - 2 : Window;
        while (most > 1 && LineWidth(most, ChartMinFaceSize) > room)
            --most;
        const std::vector<PeriodSpan> spans = PeriodSpans(Window, std::min(most, Window));
        int widest = 0;
        for (const PeriodSpan &s : spans)
            widest = std::max(widest, s.count);
        const double width = LineWidth(widest, kChartFontSize);
        face_ = kChartFontSize;
        if (width > room && width > 0)
            face_ = std::max(ChartMinFaceSize, kChartFontSize * room / width);
        // The face's widths grow not quite in step with its size.
        while (face_ > ChartMinFaceSize && LineWidth(widest, face_) > room)
            face_ = std::max(ChartMinFaceSize, face_ - 0.05);
        // One cell's width in the face: every line is as wide as its cells.
        cell_ = LineWidth(widest, face_) / (widest + 2);
        return spans;
    }

    // Position of a period text on the span charted: its axis index from
    // the span's first period; a text off the axis lies before or after
    // the whole axis.
    int PositionOf(const QString &text) const
    {
        const QString t = text.trimmed();
        const int m = PeriodTextToIndex(t);
        if (m > 0)
            return m - start_ - offset_ + 1;
        if (t.isEmpty() || TimeAxisCount() < 1 || t < TimeAxis[1].TmSW)
            return -100000;
        return 100000;
    }

    QString Border(char16_t first, char16_t grid, char16_t other, char16_t last) const
    {
        QString line(1, QChar(first));
        for (int i = 1; i <= columns_; ++i)
            line += QChar(Grid(i) ? grid : other);
        return line + QChar(last);
    }

    QString Ruler() const
    {
        QString line(columns_ + 2, QLatin1Char(' '));
        int skip = 0;
        for (int i = 1; i <= columns_; ++i) {
            QString text;
            if (Number(i) == 1) {
                text = QString::number(Year(i));
                skip = 4;
            } else if (Number(i) % 10 == 0) {
                text = QString::number(Number(i));
                skip = 2;
            } else if (skip > 0) {
                --skip;
                continue;
            }
            for (int c = 0; c < text.size() && i + c < line.size(); ++c)
                line[i + c] = text[c];
        }
        return line;
    }

    void ChartText(double left, double top, const QString &text)
    {
        e_.SetFont(kChartFace, face_);
        e_.TextAlignment(AlignLeft);
        e_.Write(left, top, -(cell_ * text.size() + 1), form_.LineHeight, text);
    }

    void Texts(const std::vector<std::pair<double, QString>> &cells, bool underlined = false)
    {
        e_.SetFont(QStringLiteral("Arial Narrow"), 8);
        e_.TextUnderlined(underlined);
        for (const auto &[width, text] : cells)
            e_.Write(PosPrevRight, PosPrevTop, -width, form_.LineHeight, text);
        e_.TextUnderlined(false);
    }

    // ---- pages ----

    void NewPage()
    {
        form_.Headline(QStringLiteral("KulturDiagram"), nr_, page_);
        form_.NewLine();
        // Three head lines: the headings of the two number columns over
        // the ruler and the top border.
        ChartText(PosLeftMargin, PosPrevBottom, QString(columns_ + 2, QLatin1Char(' ')));
        e_.TextAlignment(AlignRight);
        Texts({{590, QStringLiteral("Planterat")}});
        ChartText(PosLeftMargin, PosPrevBottom, Ruler());
        e_.TextAlignment(AlignRight);
        Texts({{590, QStringLiteral(" antal")}, {160, QStringLiteral("Att")}});
        ChartText(PosLeftMargin, PosPrevBottom,
                  Border(kTopLeft, kTopTee, kHorizontal, kTopRight));
        e_.TextAlignment(AlignRight);
        Texts({{590, QStringLiteral("/areal")}, {160, QStringLiteral("Sälja")}}, true);
        e_.TextAlignment(AlignLeft);
    }

    void Foot()
    {
        ChartText(PosLeftMargin, PosPrevBottom,
                  Border(kBottomLeft, kBottomTee, kHorizontal, kBottomRight));
        ChartText(PosLeftMargin, PosPrevBottom, Ruler());
    }

    void BatchLine(int i)
    {
        ReadListBatch(i);
        const int endSlot = BatchSpanOfCurrent().last;
        ++counter_;
        if (counter_ % 5 == 1) {
            if (counter_ % 45 == 1) {
                if (counter_ > 1)
                    Foot();
                NewPage();
            } else {
                ChartText(PosLeftMargin, PosPrevBottom,
                          Border(kLeftTee, kCross, kHorizontal, kRightTee));
            }
        }

        // Rows with a work row of the crop each; none draws no bar.
        const int rows = std::min({int(CurrentCrop.Sista), BatchRowCount(), WorkRowCount()});
        int plant = 1, end = 0;
        std::vector<QChar> marks(std::size_t(columns_) + 1, QLatin1Char(' '));
        auto mark = [&](int pos, QChar c) {
            if (pos >= 1 && pos <= columns_)
                marks[std::size_t(pos)] = c;
        };
        if (rows > 0) {
            plant = PositionOf(CurrentBatchRows[1].TmSTPkt);
            end = PositionOf(CurrentBatchRows[rows].TmSTPkt);
        }
        for (int v = 1; v <= rows; ++v) {
            const int pos = PositionOf(CurrentBatchRows[v].TmSTPkt);
            const QString step = CurrentWorkRows[v].Mom.trimmed();
            mark(pos, step.isEmpty() ? QLatin1Char(' ') : step.front());
            if (v < rows && CurrentWorkRows[v].Skord > 0) {
                const int next = PositionOf(CurrentBatchRows[v + 1].TmSTPkt);
                for (int p = std::max(pos + 1, 1); p < next && p <= columns_; ++p)
                    mark(p, QLatin1Char('F'));
            }
        }
        for (const QString &move : {CurrentBatch.TmSDel2, CurrentBatch.TmSDel1}) {
            const int m = PeriodTextToIndex(move.trimmed());
            if (m > 0 && m >= start_)
                mark(m - start_ - offset_ + 1, QLatin1Char('H'));
        }

        QString line(1, QChar(rows > 0 && plant < 1 ? kLeftTee : kVertical));
        for (int p = 1; p <= columns_; ++p) {
            const bool inBar = rows > 0 && plant <= p && p <= end;
            const QChar cell = inBar ? QChar(Grid(p) ? kCross : kHorizontal)
                                     : (Grid(p) ? QChar(kVertical) : QLatin1Char(' '));
            line += marks[std::size_t(p)] == QLatin1Char(' ') ? cell : marks[std::size_t(p)];
        }
        // A bar past the span's last period goes on in the next span; past
        // the last span's, beyond the plan.
        const int rightEnd = lastSpan_ ? length_ - offset_ : columns_;
        line += QChar(rows > 0 && end > rightEnd ? kRightTee : kVertical);
        ChartText(PosLeftMargin, PosPrevBottom, line);

        const int status = BatchList[i].Status;
        const QString reach = status < 4 ? QStringLiteral("<")
                              : endSlot > start_ + length_ - 1 ? QStringLiteral(">")
                                                              : QStringLiteral(" ");
        const int type = CurrentCrop.KulturTyp;
        Texts({{40, QStringLiteral(" ")},
               {200, names_(BatchList[i].HGrupp, BatchList[i].IDK)},
               {160, CurrentBatch.ID.trimmed()},
               {30, reach}});
        e_.TextAlignment(AlignRight);
        // The chart lists crops of every type: the quantity and the yield
        // with their units ("12 500 st", "0,500 ha", "45 000 kg").
        Texts({{160, BatchQuantityText(CurrentBatch.Antal, type, QuantityScale::Units).Text()},
               {160, type >= 1 && type <= 8
                         ? HarvestCountText(CurrentBatch.Antal * 1000 * CurrentBatch.Utfall
                                                / TypeUnitFactor[std::size_t(type)],
                                            type)
                         : QString()}});
        e_.TextAlignment(AlignLeft);
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    int nr_;
    ListedCropNames names_;
    int start_ = 0;
    int length_ = 0;
    int offset_ = 0;  // of the span charted from the plan start
    int columns_ = 0; // periods of the span charted
    bool lastSpan_ = true;
    double face_ = kChartFontSize;
    double cell_ = 0;
    int counter_ = 0;
    int page_ = 0;
};

} // namespace

void KulturDiagram(TUtskrifter &form, int nr, int Mode, bool PrSetup)
{
    CropChart(form, nr).Run(Mode, PrSetup);
}

} // namespace brumeo
