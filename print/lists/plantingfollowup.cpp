/*
 * Prints the planting follow-up sheet through StartGroupSheet, which drives the groups and pages;
 * this file supplies the page heading and the rows of one group. Each group writes a bar with the
 * crop code, the group's total, its unit and its name, then one row per batch with its planned
 * number and the running total, followed by empty boxes to fill in by hand. All quantities use
 * BatchQuantityText with the sheet's scale_, so the bar and the rows show numbers in the same
 * form.
 */
#include "print/lists/plantingfollowup.h"

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/quantitytext.h"
#include "core/planfile/planheader.h"
#include "print/core/utskrifter.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"
#include "print/lists/startgroups.h"

#include <cmath>

namespace brumeo {

namespace {

// This settings flag, when set, makes the sheet group by product instead of by crop.
constexpr int kPlantingPerProductFlag = 13;

// Each pair is a column width and its heading; the row cells in Group use the same widths in the
// same order.
const std::vector<std::pair<double, QString>> kPlantingColumns{
    {200, QStringLiteral("\nVäxtslag")},
    {200, QStringLiteral("Antal\nenligt\nplan")},
    {220, QStringLiteral("Ackumulerat\nenligt\nplan")},
    {250, QStringLiteral("Antal\nstartade")},
    {300, QStringLiteral("Ackumulerat\nstartade")},
    {710, QStringLiteral(" ")},
};

class PlantingSheet : public StartGroupSheet {
public:
    PlantingSheet(TUtskrifter &form, const QString &VBeg, const QString &VEnd)
        : StartGroupSheet(form, Printout::PlantingPerCrop, kPlantingPerProductFlag, VBeg, VEnd)
    {}

private:
    void PageHead() override
    {
        form_.Headline(Title(u"Plantering per Produkt ", u"Plantering per Kultur "),
                       HeaderNumberOf(Printout::PlantingPerCrop), page_);
        const double LH = StartSheetLines(form_);
        // Three heading lines need their room whatever the line height.
        const double headH = std::min(std::round(2.6 * LH), BoxLinesHeight(e_, 3));
        rowH_ = std::round(1.5 * LH);
        WriteHeadingBoxes(e_, headH, kPlantingColumns);
        e_.RefreshDoc();
    }

    void Group(const StartGroup &g) override
    {
        // The group's batch count is passed before the bar so the page handling can take the whole
        // group into account.
        pages_.BeforeGroup(int(g.batches.size()));
        // The first batch's crop gives the code and the unit of a product.
        // Every number in the sheet's one form.
        ReadListBatch(g.batches.front());
        const auto quantity = [this](double v) {
            return BatchQuantityText(v, CurrentCrop.KulturTyp, scale_);
        };
        const QuantityText total = quantity(g.total);
        const BatchListType &first = BatchList[g.batches.front()];
        WriteGroupBar(e_, rowH_, names_(first.HGrupp, first.IDK), total.Number(),
                      total.Unit, g.name);
        double running = 0;
        for (const int i : g.batches) {
            pages_.BeforeRow();
            ReadListBatch(i);
            // The running total is the group's cumulative planned number, e.g. batches of 500 and
            // 300 show 800 on the second row.
            running += CurrentBatch.Antal;
            WriteCellRow(e_, rowH_,
                         {{200, CurrentBatch.ID.trimmed()},
                          {200, quantity(CurrentBatch.Antal).Number()},
                          {220, quantity(running).Number()},
                          {250, QString()},
                          {300, QString()},
                          {710, QString()}});
        }
    }
};

} // namespace

void StartPerCrop(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                  bool PrSetup)
{
    // Portrait only: the last argument passed to Run is false.
    PlantingSheet(form, VBeg, VEnd).Run(Mode, PrSetup, false);
}

} // namespace brumeo
