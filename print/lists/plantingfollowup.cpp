#include "print/lists/plantingfollowup.h"

#include "core/model/croptypes.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "print/core/utskrifter.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"
#include "print/lists/startgroups.h"

#include <cmath>

namespace brumeo {

namespace {

constexpr int kPlantingPerProductFlag = 13;

const std::vector<std::pair<double, QString>> kPlantingColumns{
    {200, QStringLiteral("\nVäxtslag")},
    {200, QStringLiteral("Antal\nenligt\nplan")},
    {220, QStringLiteral("Ackumulerat\nenligt\nplan")},
    {250, QStringLiteral("Antal\nstartade")},
    {300, QStringLiteral("Ackumulerat\nstartade")},
    {710, QStringLiteral(" ")},
};

class PlantingSheet {
public:
    PlantingSheet(TUtskrifter &form, const QString &VBeg, const QString &VEnd)
        : form_(form), e_(form.VPEngine1), VBeg_(VBeg.trimmed()), VEnd_(VEnd.trimmed()),
          pages_([this] { PageHead(); })
    {}

    void Run(int Mode, bool PrSetup)
    {
        const PrintoutOptions o =
            StartList(form_, Printout::PlantingPerCrop, kPlantingPerProductFlag);
        perProduct_ = Gnd.UtskriftFlags.contains(kPlantingPerProductFlag);
        form_.OpenVPEDoc(Mode, false);
        pages_.Start();
        for (const StartGroup &g : StartGroups(perProduct_, o.Alla, VBeg_, VEnd_))
            Group(g);
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
    }

private:
    void PageHead()
    {
        form_.Headline((perProduct_ ? QStringLiteral("Plantering per Produkt ")
                                    : QStringLiteral("Plantering per Kultur "))
                           + VBeg_ + QStringLiteral(" - ") + VEnd_,
                       HeaderNumberOf(Printout::PlantingPerCrop), page_);
        const double LH = StartSheetLines(form_);
        // Three heading lines need their room whatever the line height.
        const double headH = std::min(std::round(2.6 * LH), BoxLinesHeight(e_, 3));
        rowH_ = std::round(1.5 * LH);
        WriteHeadingBoxes(e_, headH, kPlantingColumns);
        e_.RefreshDoc();
    }

    void Group(const StartGroup &g)
    {
        pages_.BeforeGroup(int(g.batches.size()));
        // The first batch's crop gives the code and the unit of a product.
        ReadListBatch(g.batches.front());
        WriteGroupBar(e_, rowH_, CurrentBatch.IDK.trimmed(), PlantsText(g.total),
                      TypeUnitText(CurrentCrop.KulturTyp), g.name);
        double running = 0;
        for (const int i : g.batches) {
            pages_.BeforeRow();
            ReadListBatch(i);
            running += CurrentBatch.Antal;
            WriteCellRow(e_, rowH_,
                         {{200, CurrentBatch.ID.trimmed()},
                          {200, PlantsText(CurrentBatch.Antal)},
                          {220, PlantsText(running)},
                          {250, QString()},
                          {300, QString()},
                          {710, QString()}});
        }
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    QString VBeg_, VEnd_;
    SheetPages pages_;
    bool perProduct_ = false;
    int page_ = 0;
    double rowH_ = 0;
};

} // namespace

void StartPerCrop(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                  bool PrSetup)
{
    PlantingSheet(form, VBeg, VEnd).Run(Mode, PrSetup);
}

} // namespace brumeo
