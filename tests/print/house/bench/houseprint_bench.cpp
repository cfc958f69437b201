// The house printouts, the area plan chart and the area tables of the plan
// at the model's limits (12000 batches, 110 houses, 1501 periods, 250
// products), each as its menu starts it: the gross-margin run included,
// the document written on the recording backend (the area plan chart then
// also into a PDF file). Each beside its floor: the statements the
// printout runs (those of its gross-margin run included) stepped raw on a
// copy of the plan, each prepared once and bound with the same values, and
// the same number of texts written as raw PDF text operators (for the
// chart: its texts and lines drawn raw into the PDF device the chart is
// written to); the two run in pairs, the first included. The table at the
// end prints each beside its floor and the 5 s the printouts should stay
// under.
#include "core/db/maindatamodule.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "platform/printengine/pagerenderer.h"
#include "platform/printengine/pdfwriter.h"
#include "platform/printengine/printdocument.h"
#include "platform/printengine/textmeasurer.h"
#include "print/core/utskrifter.h"
#include "print/house/areachart.h"
#include "print/house/areatables.h"
#include "print/house/houseprint.h"
#include "tests/economy/bench/limitplan.h"
#include "tests/print/bench/printoutpairs.h"
#include "tests/support/benchfloor.h"
#include "tests/support/benchmain.h"
#include "tests/support/tempdir.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace brumeo {
namespace {

// The printout in pairs with its floor: the statements it ran replayed
// raw, then its texts as raw PDF text operators.
void HousePrintout(benchmark::State &state, const char *name,
                   const std::function<void(TUtskrifter &)> &start)
{
    test::PrintoutInPairs(state, name, test::LimitPlan(), start,
                          [](int texts, const PrintDocument *) {
                              benchmark::DoNotOptimize(test::RawPdfTexts(texts));
                          });
}

// The drawing part of a chart's floor: the texts and lines of the chart's
// document drawn as they stand into the device the chart is written to (a
// PDF writer at the same resolution), each text line from its box's top
// left in its font, each line from end to end: no measuring, aligning or
// clipping.
void DrawRawPdf(const PrintDocument &Document, const QString &Path)
{
    QPdfWriter writer(Path);
    writer.setResolution(1200);
    if (!Document.pages.empty()
        && Document.pages.front().orientation == PrintOrientation::Landscape)
        writer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter(&writer);
    const double ppu = writer.logicalDpiX() / 254.0;
    const PrintLook *look = nullptr;
    for (std::size_t p = 0; p < Document.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const PrintObject &o : Document.pages[p].objects) {
            const PrintRect &r = o.rect;
            if (o.kind == PrintObjectKind::Line) {
                painter.drawLine(QPointF(r.left * ppu, r.top * ppu),
                                 QPointF(r.right * ppu, r.bottom * ppu));
                continue;
            }
            if (o.kind != PrintObjectKind::Text)
                continue;
            if (o.look != look) {
                look = o.look;
                painter.setFont(TextMeasurer::MakeQFont(o.Style().font));
            }
            for (qsizetype i = 0; i < o.LineCount(); ++i)
                painter.drawText(
                    QPointF(r.left * ppu, (r.top + (double(i) + 1) * o.LineHeight()) * ppu),
                    o.Line(i));
        }
    }
}

// The chosen house over the plan's screen periods.
HousePrintoutCall WholeRange(bool ShowOmg)
{
    const int first = PlanStartIndex;
    const int last = std::min(first + int(Gnd.ScreenPeriods), TimeAxisCount());
    return {TimeAxis[first].TmSW, TimeAxis[last].TmSW, 1, 0, true, true, ShowOmg};
}

void BM_HouseBatches(benchmark::State &state)
{
    HousePrintout(state, "HouseBatches", [](TUtskrifter &form) {
        PrintHouseUse(form, MastData->Calc(), WholeRange(true));
    });
}
BENCHMARK(BM_HouseBatches)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_HouseFreeArea(benchmark::State &state)
{
    HousePrintout(state, "HouseFreeArea", [](TUtskrifter &form) {
        PrintHouseUse(form, MastData->Calc(), WholeRange(false));
    });
}
BENCHMARK(BM_HouseFreeArea)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

// The area plan chart as the menu starts it, then written into a PDF file;
// its floor draws the chart's texts and lines into a PDF file raw.
void BM_AreaPlan(benchmark::State &state)
{
    test::TempDir out;
    test::PrintoutInPairs(
        state, "AreaPlan", test::LimitPlan(),
        [&out](TUtskrifter &form) {
            PlottaHusGraf(form, MastData->Calc(), 1, 0, true);
            WritePdf(*form.VPEngine1.Document(), out.file(QStringLiteral("arealplan.pdf")));
        },
        [&](int texts, const PrintDocument *chart) {
            // The device the chart is written to: the standard faces' PDF
            // text when its texts fit them, else a PDF writer's painting.
            if (!chart || FitsStandardPdfFonts(*chart))
                benchmark::DoNotOptimize(test::RawPdfTexts(texts));
            else
                DrawRawPdf(*chart, out.file(QStringLiteral("raw.pdf")));
        });
}
BENCHMARK(BM_AreaPlan)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_FreeAreas(benchmark::State &state)
{
    HousePrintout(state, "FreeAreas", [](TUtskrifter &form) { DispYta(form, 0, true); });
}
BENCHMARK(BM_FreeAreas)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

void BM_AreaNeed(benchmark::State &state)
{
    HousePrintout(state, "AreaNeed",
                  [](TUtskrifter &form) { UsedYta(form, 0, true, true, false, false); });
}
BENCHMARK(BM_AreaNeed)->Unit(benchmark::kMillisecond)->Iterations(4)->UseManualTime();

} // namespace
} // namespace brumeo

int main(int argc, char **argv)
{
    return brumeo::test::RunProgramBenchmarks(argc, argv, [] {
        brumeo::test::PrintEveryPairedFigure(0);
        std::printf("(target of each: under 5000 ms)\n");
        brumeo::test::FreeLimitPlan();
    });
}
