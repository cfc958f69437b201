/*
 * Computes material plans, one row per time point, and prints them as framed tables. MaterialRows
 * reads the window's time points from TidAxel, then fills the rows in a fixed order: purchases and
 * stock counts, the crops' set needs and consumption, the move of need to budget where consumption
 * is recorded, and finally the running balance by ComputeBalances, which needs all other figures
 * in place. MaterialPlanRows runs that order for one article. Material prints one article's rows;
 * MaterialSumma builds the balances of every article of a group and prints them side by side.
 * MaterialTable draws the boxes and starts a new page after 56 rows.
 */
#include "print/material/materialplan.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/batchsales.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"
#include "print/product/productlisting.h"

#include <algorithm>

namespace brumeo {

namespace {

// Data rows per page. Head resets the count, so headings don't take from it.
constexpr int kMaterialRowsPerPage = 56;
// Passed as left, top, right and bottom to the engine's margins and default output rectangle after
// each document is opened.
constexpr PageMargins kMaterialMargins{150, 100, 2020, 2850};

// The set columns of a crop; the first is the pot set.
const char *const kSetColumns[] = {"KrukSats",  "EtikettSats", "EmballageSats",
                                   "PasarSats", "FraktSats",   "DiverseSats"};

// An absent column and a NULL value both give an empty string, so callers tell "not given" from 0
// by isEmpty.
QString TextOf(const ListRow &row, const char *column)
{
    const auto it = row.find(QString::fromLatin1(column));
    return it == row.end() || it->second.isNull() ? QString() : it->second.toString();
}

// Compares as text, both ends included, so time points are ordered by their text.
bool Inside(const QString &t, const QString &from, const QString &to)
{
    return t >= from && t <= to;
}

// The earlier of the two time points.
QString WindowStart(const QString &VBeg, const QString &Other)
{
    // An empty Other always leaves VBeg as the start.
    return !Other.isEmpty() && Other < VBeg ? Other : VBeg;
}

// The running balance of an article's rows. A count is the stock of its
// time point: it replaces the balance (the opening stock of the same row
// too). The opening stock is added on its own row, so that the need of
// earlier rows of the window stays in the balance.
void ComputeBalances(std::vector<MaterialPlanRow> &rows, double SvinnProc)
{
    // Waste is taken on consumption and need only, not on Budget, so a row whose need was moved to
    // budget carries no waste and the budget does not lower the balance. Example: Forbrukn 10,
    // Planbehov 30, SvinnProc 5 gives Svinn 2; with Inkop 100 the change is 58, so a previous
    // Saldo of 20 becomes 78, while a count of 50 on the row makes it 108.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MaterialPlanRow &r = rows[i];
        r.Svinn = (r.Forbrukn + r.Planbehov) * SvinnProc / 100;
        const double change = r.Inkop - r.Forbrukn - r.Planbehov - r.Svinn;
        // Lager is -1 when nothing was counted, so a count of 0 is still a count and replaces the
        // earlier balance and the row's IngLager.
        if (r.Lager > -1)
            r.Saldo = r.Lager + change;
        else
            r.Saldo = (i == 0 ? 0 : rows[i - 1].Saldo) + r.IngLager + change;
    }
}

// The framed one-line boxes of the material tables, widened to their text.
class MaterialTable {
public:
    MaterialTable(TUtskrifter &form, QString title) : form_(form), title_(std::move(title)) {}

    void Open(int Mode) { form_.OpenVPEDoc(Mode, false); SetMargins(); }

    // A page: the page header, a blank line and the column headings.
    void Head(const std::vector<std::pair<QString, double>> &headings)
    {
        // Each page starts with the headline carrying the title and SidaNr_, then the font and
        // alignment all boxes of the page use.
        TVPEngine &e = form_.VPEngine1;
        form_.Headline(title_, 0, SidaNr_);
        e.SetFont(QStringLiteral("Arial"), 8);
        e.TextAlignment(AlignLeft);
        // One line of 8-point Arial is measured on "x" to size the blank line under the headline;
        // the box height is measured the same way for framed text, so all boxes of a row are
        // equally high.
        e.RenderPrint(0, 0, QStringLiteral("x"));
        form_.LineHeight = -e.nRenderHeight();
        e.Write(PosLeftMargin, PosPrevBottom, -200, form_.LineHeight, QStringLiteral(" "));
        e.RenderPrintBox(0, 0, QStringLiteral("x"));
        boxHeight_ = -e.nRenderHeight();
        bool first = true;
        // The first heading opens a new line at the left margin; the others follow to its right.
        for (const auto &[text, width] : headings) {
            Box(first, text, width, AlignLeft);
            first = false;
        }
        // The row count restarts after the headings, so PageFull counts data rows of this page
        // only.
        rows_ = 0;
    }

    bool PageFull() const { return rows_ >= kMaterialRowsPerPage; }
    void CountRow() { ++rows_; }

    void Box(bool first, const QString &text, double width, int alignment)
    {
        TVPEngine &e = form_.VPEngine1;
        e.TextAlignment(alignment);
        e.RenderPrintBox(0, 0, text);
        // A text wider than its column widens its box to the text width plus 20 instead of being
        // cut, so columns can differ between rows.
        const double w = std::max(width, e.nRenderWidth() + 20);
        // The first box of a row goes to the left margin below the previous output; the others
        // join on the right with the previous box's top and bottom, so the row stays on one line.
        if (first)
            e.WriteBox(PosLeftMargin, PosPrevBottom, -w, boxHeight_, text);
        else
            e.WriteBox(PosPrevRight, PosPrevTop, -w, PosPrevBottom, text);
    }

    void Close(int Mode, bool PrSetup)
    {
        // Alignment is set back to left before the document is closed, since Box leaves whatever
        // alignment its last call used.
        form_.VPEngine1.TextAlignment(AlignLeft);
        form_.CloseVPEDoc(Mode, PrSetup);
    }

private:
    // Applied after OpenVPEDoc, so each opened document gets these margins.
    void SetMargins()
    {
        TVPEngine &e = form_.VPEngine1;
        e.nLeftMargin(kMaterialMargins.left);
        e.nTopMargin(kMaterialMargins.top);
        e.nRightMargin(kMaterialMargins.right);
        e.nBottomMargin(kMaterialMargins.bottom);
        e.SetDefOutRect(kMaterialMargins.left, kMaterialMargins.top, kMaterialMargins.right,
                        kMaterialMargins.bottom);
    }

    TUtskrifter &form_;
    QString title_;
    int SidaNr_ = 0;
    int rows_ = 0;
    double boxHeight_ = 0;
};

QString AmountOrBlank(double v)
{
    // Values at or below 0.01, negatives included, print as a blank so empty cells stay empty; the
    // balance column prints its number directly, so a negative balance still shows.
    return v > 0.01 ? GroupedNumber(v, 0) : QStringLiteral(" ");
}

} // namespace

// ---------------------------------------------------------------- rows

MaterialRows::MaterialRows(const QString &Start, const QString &Slut) : start_(Start), slut_(Slut)
{
    // One zeroed row per time point of the axis between Start and Slut, in ascending order;
    // AtOrAfter's binary search relies on this order.
    for (const ListRow &r :
         ReadListRows(QStringLiteral("SELECT TmSW FROM TidAxel WHERE TmSW >= ? AND TmSW <= ? "
                                     "ORDER BY TmSW"),
                      {Start, Slut})) {
        MaterialPlanRow row;
        row.TmSW = TextOf(r, "TmSW");
        rows_.push_back(row);
    }
}

MaterialPlanRow *MaterialRows::AtOrAfter(const QString &TmSW)
{
    // Binary search for the first row not before TmSW; past the last row it gives nullptr.
    const auto it = std::lower_bound(
        rows_.begin(), rows_.end(), TmSW,
        [](const MaterialPlanRow &r, const QString &t) { return r.TmSW < t; });
    return it != rows_.end() ? &*it : nullptr;
}

MaterialPlanRow *MaterialRows::At(const QString &TmSW)
{
    MaterialPlanRow *row = AtOrAfter(TmSW);
    // Only an exact time point matches, so data on a time point outside the axis is dropped by the
    // callers.
    return row && row->TmSW == TmSW ? row : nullptr;
}

void MaterialRows::ReadPurchases(const QString &MatKod)
{
    std::set<QString> seen;
    for (const ListRow &r : ReadListRows(
             QStringLiteral("SELECT TmSTpkt, Mgd, InvMgd FROM MaterialPris WHERE TmSTpkt >= ? "
                            "AND TmSTpkt <= ? AND MatKod = ? ORDER BY TmSTpkt"),
             {start_, slut_, MatKod.trimmed()})) {
        const QString t = TextOf(r, "TmSTpkt");
        MaterialPlanRow *row = At(t);
        // Only the first price row of a time point counts; later rows of the same point and points
        // outside the axis are skipped.
        if (!row || !seen.insert(t).second)
            continue;
        if (!TextOf(r, "Mgd").isEmpty())
            row->Inkop = RowNumber(r, "Mgd");
        // A present InvMgd sets a count even when it is 0, and that count replaces the balance in
        // ComputeBalances.
        if (!TextOf(r, "InvMgd").isEmpty())
            row->Lager = RowNumber(r, "InvMgd");
    }
}

void MaterialRows::AddCropNeeds(const QString &MatKod)
{
    const std::vector<ListRow> crops =
        ReadListRows(QStringLiteral("SELECT * FROM Klt ORDER BY Rnum"), {});
    for (const ListRow &crop : crops) {
        const QString group = TextOf(crop, "HGrupp"), IDK = TextOf(crop, "IDK");
        ShowStatus(QStringLiteral("Beräknar ") + IDK + QStringLiteral(" Vänta....."));
        // The pot flag is cleared after the first column whether it is empty or not, so a blank
        // pot set never makes the label set the pot set.
        bool pot = true;
        for (const char *column : kSetColumns) {
            const QString set = TextOf(crop, column);
            const bool potSet = pot;
            pot = false;
            if (set.trimmed().isEmpty())
                continue;
            const std::vector<ListRow> lines = ReadListRows(
                QStringLiteral("SELECT ArtAntal FROM MaterialRad WHERE SatsKod = ? AND ArtKod = ?"),
                {set.trimmed(), MatKod.trimmed()});
            if (lines.empty())
                continue;
            // Only the first material line of a set for the article is used.
            const double artAntal = RowNumber(lines.front(), "ArtAntal");
            if (potSet)
                KrukBehovBer(group, IDK, artAntal);
            else
                SatsBehovBer(group, IDK, artAntal);
        }
    }
}

const std::vector<int> &MaterialRows::BatchesOf(const QString &HGrupp, const QString &IDK)
{
    // Built once on the first call for every crop of this object, so later changes to BatchList
    // are not seen by it. BatchList is walked from 1 to BatchCount.
    if (!batchesRead_) {
        batchesRead_ = true;
        // The current house group's batches alone: the pot set and the
        // other sets count the same batches, whatever group is current.
        for (int i = 1; i <= BatchCount; ++i)
            if (InCurrentGroup(BatchList[i]))
                batches_[{BatchList[i].HGrupp.trimmed(), BatchList[i].IDK.trimmed()}].push_back(i);
    }
    // An unknown crop gets this static empty list, so the returned reference stays valid.
    static const std::vector<int> none;
    const auto it = batches_.find({HGrupp.trimmed(), IDK.trimmed()});
    return it == batches_.end() ? none : it->second;
}

void MaterialRows::KrukBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal)
{
    for (const int i : BatchesOf(HGrupp, IDK)) {
        const BatchListType &b = BatchList[i];
        // Batches with no positive quantity, or whose TmSUtv0 lies outside the window, bring no
        // need. Example: a batch of 500 with ArtAntal 2 adds 1000 to Planbehov on its TmSUtv0 row.
        if (!(b.Antal > 0) || !Inside(b.TmSUtv0.trimmed(), start_, slut_))
            continue;
        if (MaterialPlanRow *row = At(b.TmSUtv0.trimmed()))
            row->Planbehov += b.Antal * ArtAntal;
    }
}

void MaterialRows::SatsBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal)
{
    std::set<QString> products;
    for (const int i : BatchesOf(HGrupp, IDK)) {
        const BatchListType &entry = BatchList[i];
        // A batch counts when its span from TmSUtv0 to TmSUtv9 overlaps the window, even where it
        // starts before it.
        if (!(entry.Antal > 0) || entry.TmSUtv9.trimmed() < start_
            || entry.TmSUtv0.trimmed() > slut_)
            continue;
        // The batch is loaded into CurrentBatch; when the read fails it adds neither need nor
        // product.
        if (!DataModule3->ReadOmgR(entry.Rnum, entry.Recnum))
            continue;
        const OmgType &b = CurrentBatch;
        products.insert(b.IDP.trimmed());
        // Every period of the batch, however long it is.
        const BatchSales sales = SalesOfCurrentBatch();
        // Periods below 1 stop the walk, and sales outside the axis rows add nothing. Example:
        // quantity 0.8, Antal 1000 and ArtAntal 2 add 1.6 to that period's need.
        for (int m = sales.first; m >= 1 && m <= sales.last; ++m) {
            const double quantity = sales.QuantityAt(m);
            if (!(quantity > 0))
                continue;
            if (MaterialPlanRow *row = At(TimeAxis[static_cast<std::size_t>(m)].TmSW))
                row->Planbehov += quantity * b.Antal * ArtAntal / 1000;
        }
    }
    for (const QString &product : products) {
        // counted_ lives as long as this object, one article's walk, so a product met through
        // several crops adds its consumption once, with the ArtAntal of the first set that counted
        // it.
        if (product.isEmpty() || !counted_.insert(product).second)
            continue;
        for (const ListRow &r : ReadListRows(
                 QStringLiteral("SELECT TmSPeriod, ProdKval1 FROM Pris WHERE TmSPeriod >= ? "
                                "AND TmSPeriod <= ? AND ProduktKod = ? ORDER BY TmSPeriod"),
                 {start_, slut_, product}))
            if (MaterialPlanRow *row = At(TextOf(r, "TmSPeriod")))
                row->Forbrukn += RowNumber(r, "ProdKval1") * ArtAntal / 1000;
    }
}

void MaterialRows::MoveNeedToBudget()
{
    ShowStatus(QStringLiteral("Beräknar materialtabellen - Vänta...."));
    // last becomes one past the last row with consumption. Example: consumption on rows 1 and 3 of
    // six rows gives last 4, so rows 0 to 3 move their need to Budget and rows 4 and 5 keep it;
    // with no consumption nothing moves.
    std::size_t last = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Forbrukn > 0.001)
            last = i + 1;
    for (std::size_t i = 0; i < last; ++i) {
        rows_[i].Budget = rows_[i].Planbehov;
        rows_[i].Planbehov = 0;
    }
}

std::vector<MaterialPlanRow> MaterialPlanRows(const MaterialArticle &Article, const QString &VBeg,
                                              const QString &VEnd)
{
    // Cut to 8 characters, as VBeg and VEnd are by the callers, to compare with the time axis
    // texts.
    const QString InvDag = Article.InvDag.trimmed().left(8);
    MaterialRows rows(WindowStart(VBeg, InvDag), VEnd);
    // The opening stock enters on its stocktaking time point, or where that
    // is no period of the axis (one before the axis's start, cut off since)
    // on the first period after it.
    if (MaterialPlanRow *row = rows.AtOrAfter(InvDag))
        row->IngLager = Article.IngLager;
    // The order matters: counts, needs and the budget move must all be in the rows before
    // ComputeBalances reads them.
    rows.ReadPurchases(Article.Kod);
    rows.AddCropNeeds(Article.Kod);
    rows.MoveNeedToBudget();
    ComputeBalances(rows.Rows(), Article.SvinnProc);
    return rows.Rows();
}

// ------------------------------------------------------------ printouts

void Material(TUtskrifter &form, const QString &LagTP, double IngLager, const QString &VBeg,
              const QString &VEnd, const QString &MKod, double SvinnProc, int, int Mode,
              bool PrSetup)
{
    std::vector<MaterialPlanRow> rows;
    {
        BusySpell busy;
        ShowStatus(QStringLiteral("Vänta......"));
        // The walk reads in one read transaction, not a lock per statement.
        const ReadPass pass(MastData->ADOConn);
        rows = MaterialPlanRows({MKod, LagTP, IngLager, SvinnProc}, VBeg.left(8), VEnd.left(8));
    }
    const std::vector<std::pair<QString, double>> headings{
        {QStringLiteral("Tidpkt"), 200},    {QStringLiteral("Ing. lager"), 200},
        {QStringLiteral("Inköp"), 200},     {QStringLiteral("Svinn"), 150},
        {QStringLiteral("Budget"), 150},    {QStringLiteral("Planbehov"), 200},
        {QStringLiteral("Förbrukn."), 200}, {QStringLiteral("Saldo"), 250},
        {QStringLiteral("Datum"), 150}};
    MaterialTable table(form, QStringLiteral("Materialplan ") + MKod.trimmed());
    table.Open(Mode);
    table.Head(headings);
    for (const MaterialPlanRow &r : rows) {
        // Rows before VBeg, from an earlier stocktaking point, are computed for the balance but
        // not printed.
        if (r.TmSW < VBeg.left(8))
            continue;
        // After 56 rows a new page header and headings follow before the next row.
        if (table.PageFull())
            table.Head(headings);
        table.CountRow();
        table.Box(true, r.TmSW, 200, AlignLeft);
        table.Box(false, AmountOrBlank(r.IncomingStock()), 200, AlignRight);
        table.Box(false, AmountOrBlank(r.Inkop), 200, AlignRight);
        table.Box(false, AmountOrBlank(r.Svinn), 150, AlignRight);
        table.Box(false, AmountOrBlank(r.Budget), 150, AlignRight);
        table.Box(false, AmountOrBlank(r.Planbehov), 200, AlignRight);
        table.Box(false, AmountOrBlank(r.Forbrukn), 200, AlignRight);
        table.Box(false, GroupedNumber(r.Saldo, 0), 250, AlignRight);
        table.Box(false, PeriodDateText(r.TmSW), 150, AlignRight);
    }
    table.Close(Mode, PrSetup);
    ShowStatus(QStringLiteral(" "));
}

void MaterialSumma(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                   const QString &MGrupp, int, int Mode, bool PrSetup)
{
    // All articles use the same cut window, so their printed time points match.
    const QString beg = VBeg.left(8), end = VEnd.left(8);
    std::vector<MaterialArticle> articles;
    for (const ListRow &r : ReadListRows(
             QStringLiteral("SELECT Kod, Namn, InvDag, IngLager, Svinn FROM MaterialArt "
                            "WHERE GruppKod = ? ORDER BY Kod"),
             {MGrupp.trimmed()})) {
        const MaterialArticle a{TextOf(r, "Kod").trimmed(), TextOf(r, "InvDag").trimmed(),
                                RowNumber(r, "IngLager"), RowNumber(r, "Svinn")};
        const QString Namn = TextOf(r, "Namn").trimmed();
        // The first article without a stocktaking point stops the printout before anything is
        // computed or printed; articles are checked in Kod order.
        if (a.InvDag.isEmpty()) {
            ShowInfo(0, ProgramText("Inventeringsdag måste anges för ",
                                    "A stocktaking date must be given for ")
                            + a.Kod + QLatin1Char(' ') + Namn);
            return;
        }
        // The raw text is tested, so an opening stock of 0 passes and only a missing one stops.
        if (TextOf(r, "IngLager").isEmpty()) {
            ShowInfo(0, ProgramText("Ingående lager måste anges för",
                                    "An opening stock must be given for")
                            + QLatin1Char(' ') + a.Kod + QLatin1Char(' ') + Namn);
            return;
        }
        articles.push_back(a);
    }
    if (articles.empty()) {
        ShowInfo(0, ProgramText("Materialgruppen %1 har inga artiklar.",
                                "The material group %1 has no articles.")
                        .arg(MGrupp.trimmed()));
        return;
    }
    // The balances from VBeg on, per article.
    QStringList times;
    std::vector<std::vector<double>> balances;
    {
        BusySpell busy;
        ShowStatus(QStringLiteral("Vänta......"));
        // The walk reads in one read transaction, not a lock per statement.
        const ReadPass pass(MastData->ADOConn);
        for (const MaterialArticle &a : articles) {
            const std::vector<MaterialPlanRow> rows = MaterialPlanRows(a, beg, end);
            std::vector<double> column;
            // times is refilled per article and ends with the last article's time points; every
            // article keeps only points from beg on, and a shorter column prints 0.
            times.clear();
            for (const MaterialPlanRow &r : rows)
                if (r.TmSW >= beg) {
                    column.push_back(r.Saldo);
                    times << r.TmSW;
                }
            balances.push_back(std::move(column));
        }
    }
    MaterialTable table(form, QStringLiteral("Materialplan ") + MGrupp.trimmed());
    table.Open(Mode);
    // The articles in blocks as wide as the page, each block all periods.
    const std::size_t n = articles.size();
    // Blocks of kGroupArticlesPerPage articles. Example: 14 articles give blocks 0 to 5, 6 to 11
    // and 12 to 13, each starting on a new header with all time points.
    for (std::size_t from = 0; from < n; from += kGroupArticlesPerPage) {
        const std::size_t to = std::min(n, from + kGroupArticlesPerPage);
        std::vector<std::pair<QString, double>> headings{{QStringLiteral("Tidpkt"), 250}};
        for (std::size_t a = from; a < to; ++a)
            headings.push_back({articles[a].Kod, 250});
        table.Head(headings);
        for (int q = 0; q < times.size(); ++q) {
            if (table.PageFull())
                table.Head(headings);
            table.CountRow();
            table.Box(true, times[q], 250, AlignLeft);
            for (std::size_t a = from; a < to; ++a) {
                const std::vector<double> &column = balances[a];
                // A time point beyond an article's column prints as a balance of 0.
                const double v = q < static_cast<int>(column.size()) ? column[static_cast<std::size_t>(q)] : 0;
                table.Box(false, GroupedNumber(v, 0), 250, AlignRight);
            }
        }
    }
    table.Close(Mode, PrSetup);
    ShowStatus(QStringLiteral(" "));
}

} // namespace brumeo
