/*
 * Prints the free-area and area-need tables from a calculation state's booked area per house and
 * period. DispYta and UsedYta load the plan lists and have the gross-margin engine book all
 * batches or the chosen ones into the main calculation state. They then read the access data,
 * build the title and hand the state to WriteAreaTable. AreaTable walks the columns in blocks of
 * ten, houses first and then one total column, and repeats every period row with its own headings
 * and page breaks in each block. Value decides per cell between booked area and net area less
 * booked area.
 */
#include "print/house/areatables.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "print/core/utskrifter.h"
#include "print/lists/listplan.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brumeo {

namespace {

// Widths of the period label column and of each house or total column.
constexpr double kAreaPeriodW = 150;
constexpr double kAreaColumnW = 170;
constexpr int kAreaColumnsPerBlock = 10;
// Head leaves lines_ at 10, so the 53rd period row of a page takes it to 63 and starts a new page:
// 53 periods a page.
constexpr int kAreaLinesPerPage = 62;
constexpr int kAreaHeadLines = 10;
// Every fifth row of a page takes kAreaGap from its height; group_ restarts at each heading, so
// the gaps count from the page's first row.
constexpr int kAreaRowsPerGap = 5;
constexpr double kAreaGap = 25;

class AreaTable {
public:
    // The house count is clamped to 0..MaxHouses, so the loops over 1..houses_ stay within Houses.
    AreaTable(TUtskrifter &form, const CalcState &State, AreaTableKind Kind, const QString &Title,
              int Nr)
        : form_(form), e_(form.VPEngine1), state_(State), kind_(Kind), title_(Title), nr_(Nr),
          houses_(std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses))
    {}

    void Run(int Mode, bool PrSetup)
    {
        form_.OpenVPEDoc(Mode, false);
        page_ = 0;
        e_.OpenProgressBar();
        e_.SetStatusText(QString());
        // One column past the houses is the total. With 23 houses the blocks are 1–10, 11–20 and
        // 21–24, the last holding houses 21–23 and the total.
        const int total = houses_ + 1;
        for (int first = 1; first <= total; first += kAreaColumnsPerBlock)
            Block(first, std::min(first + kAreaColumnsPerBlock - 1, total));
        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
    }

private:
    bool HasRoom(int h) const { return Houses[h].YtaB > 0; }

    double Value(int h, int p) const
    {
        const double used = state_.HouseUsedArea[h][p];
        if (kind_ == AreaTableKind::UsedArea)
            return used;
        // A house without gross area has no room, so its free area is its booked area negated.
        return HasRoom(h) ? Houses[h].YtaN - used : -used;
    }

    // Sums over every house, not only the block's, with the same per-house rule as the house
    // cells.
    double TotalValue(int p) const
    {
        double sum = 0;
        for (int h = 1; h <= houses_; ++h)
            sum += Value(h, p);
        return sum;
    }

    // Values within 0.1 of zero print as a dot.
    static QString Cell(double v) { return std::abs(v) > 0.1 ? Whole(v) : QStringLiteral("."); }

    void Head(int first, int last)
    {
        form_.Headline(title_, nr_, page_);
        const double LH = form_.LineHeight;
        auto row = [&](const QString &label, auto text) {
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -kAreaPeriodW, LH, label);
            e_.TextAlignment(AlignRight);
            for (int c = first; c <= last; ++c) {
                const QString t = text(c);
                // A null text writes no box, so the total column has no name cell.
                if (!t.isNull())
                    e_.WriteBox(PosPrevRight, PosPrevTop, -kAreaColumnW, PosPrevBottom, t);
            }
        };
        row(QString(), [&](int c) {
            return c > houses_ ? QStringLiteral("Totalt") : Houses[c].ID.trimmed();
        });
        row(QString(), [&](int c) { return c > houses_ ? QString() : Houses[c].Namn.trimmed(); });
        row(QStringLiteral("Period"), [&](int c) {
            if (c <= houses_)
                return QString::fromUtf16(Houses[c].YtaN > 0 && Houses[c].YtaB == 0 ? u"((" : u"(")
                       + Whole(Houses[c].YtaN) + QStringLiteral(" m²");
            // The total's net area counts only houses with room.
            double net = 0;
            for (int h = 1; h <= houses_; ++h)
                if (HasRoom(h))
                    net += Houses[h].YtaN;
            return QStringLiteral("(") + Whole(net) + QStringLiteral(" m²");
        });
        lines_ = kAreaHeadLines;
        group_ = 0;
    }

    void Block(int first, int last)
    {
        Head(first, last);
        const int periods = Gnd.PlanLength;
        for (int p = 0; p < periods; ++p) {
            double height = form_.LineHeight;
            if (++group_ == kAreaRowsPerGap) {
                // Progress is updated on every fifth row, as a percentage of the plan's periods.
                e_.SetStatusProgress(p * 100 / std::max(periods, 1));
                group_ = 0;
                height -= kAreaGap;
            }
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -kAreaPeriodW, height,
                        TimeAxis[PlanStartIndex + p].TmSW.trimmed());
            e_.TextAlignment(AlignRight);
            for (int c = first; c <= last; ++c)
                e_.WriteBox(PosPrevRight, PosPrevTop, -kAreaColumnW, PosPrevBottom,
                            Cell(c > houses_ ? TotalValue(p) : Value(c, p)));
            // A heading is repeated only while periods remain, so no heading follows the last row.
            if (++lines_ > kAreaLinesPerPage && p < periods - 1)
                Head(first, last);
        }
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    const CalcState &state_;
    AreaTableKind kind_;
    QString title_;
    int nr_;
    int houses_;
    int page_ = 0;
    int lines_ = 0;
    int group_ = 0;
};

// The marked codes of a name list, joined by ",".
template <class List, class Code>
QString MarkedCodes(const List &list, int count, Code code)
{
    QStringList codes;
    // Entries are 1-based and count is capped by the callers; codes are trimmed, and no marked
    // entry gives an empty string.
    for (int i = 1; i <= count; ++i)
        if (list[i].ValdMark == QLatin1Char('X'))
            codes << code(list[i]).trimmed();
    return codes.join(QLatin1Char(','));
}

} // namespace

void WriteAreaTable(TUtskrifter &form, const CalcState &State, AreaTableKind Kind,
                    const QString &Title, int Nr, int Mode, bool PrSetup)
{
    AreaTable(form, State, Kind, Title, Nr).Run(Mode, PrSetup);
}

void DispYta(TUtskrifter &form, int Mode, bool PrSetup)
{
    LoadListPlan(form); // the calculation reads the plan as it is stored
    const PrintoutOptions row = form.ReadSettingsRow(SettingsRowOf(Printout::FreeAreas));
    CalcState &state = MastData->Calc();
    {
        // The calculator lives only for the booking; the booked area stays in state for the table.
        TGMCalc1 calc(state);
        if (row.Alla)
            calc.InKalk(true);
        else
            calc.InKalkValda(true, !row.Kultur);
    }
    DataModule3->ReadAccessData();
    const QString title =
        row.Alla ? QStringLiteral("Lediga ytor")
                 : QStringLiteral("Lediga ytor när plats avsatts till valda ")
                       + QString::fromUtf16(row.Kultur ? u"kulturer" : u"produkter");
    WriteAreaTable(form, state, AreaTableKind::FreeArea, title, HeaderNumberOf(Printout::FreeAreas),
                   Mode, PrSetup);
    // The settings are closed only after the document is written.
    form.CloseSettings();
}

void UsedYta(TUtskrifter &form, int Mode, bool PrSetup, bool PrAlla, bool PrProdukt, bool PrOch)
{
    LoadListPlan(form); // with the product and crop name lists
    const QString P =
        MarkedCodes(ProductList, std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts),
                    [](const ProductListType &p) { return p.ProduktKod; });
    // A crop whose code another lane's crop of the list has is named with
    // its lane.
    const ListedCropNames names;
    const QString C =
        MarkedCodes(CropList, std::min(CropCount, MaxBatchEntries),
                    [&](const CropListType &c) { return names(c.HGrupp, c.IDK); });
    CalcState &state = MastData->Calc();
    {
        TGMCalc1 calc(state);
        // PrAlla takes precedence over PrOch, which takes precedence over PrProdukt; the title
        // follows the same order.
        if (PrAlla)
            calc.InKalk(true);
        else if (PrOch)
            calc.InKalkOch(true);
        else
            calc.InKalkValda(true, PrProdukt);
    }
    DataModule3->ReadAccessData();
    QString title;
    if (PrAlla)
        title = QStringLiteral("Ytbehov totalt");
    else if (PrOch)
        title = QStringLiteral("Ytbehov kombination ") + P + QStringLiteral(" och ") + C;
    else if (PrProdukt)
        title = QStringLiteral("Ytbehov för produkt ") + P;
    else
        title = QStringLiteral("Ytbehov för kultur ") + C;
    WriteAreaTable(form, state, AreaTableKind::UsedArea, title, 2, Mode, PrSetup);
    form.CloseSettings();
}

} // namespace brumeo
