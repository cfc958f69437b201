#pragma once

// The material plans: per time point of a window, the stock count,
// purchases, waste, the need the plan's batches bring through the material
// sets of their crops, the consumption the products' recorded production
// brings, and the running balance; "Materialplan <article>" prints one
// article, "Materialplan <group>" the balances of every article of a group.
// Both take an article's balance from one routine, so that an article shows
// the same figure in either: the opening stock of its master data enters on
// its stocktaking time point (or the first period after it, where that is
// no period of the axis), and a stock count of its price rows (0 included)
// is the stock of its time point, whatever the balance said.
//
// The need (KrukBehovBer for a crop's pot set, SatsBehovBer for its other
// sets) walks the crops of the plan, each crop's batches of the current
// house group (every batch with group "0" current) read by their own Rnum.
// A crop's recorded production is that of the products of its own batches
// in the window, each product counted once per article; which products are
// counted is kept here, the products' selection marks are not touched.

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace brumeo {

class TUtskrifter;

struct MaterialPlanRow {
    QString TmSW;
    double Lager = -1;   // counted stock; -1 when none was counted
    double IngLager = 0; // the article's opening stock, on its stocktaking row
    double Inkop = 0, Svinn = 0, Forbrukn = 0, Planbehov = 0, Budget = 0, Saldo = 0;

    // The stock that enters the balance on this row: the count where there
    // is one, else the opening stock.
    double IncomingStock() const { return Lager > -1 ? Lager : IngLager; }
};

// An article as its master data gives it.
struct MaterialArticle {
    QString Kod;
    QString InvDag;      // stocktaking time point
    double IngLager = 0; // opening stock at InvDag
    double SvinnProc = 0; // waste, per cent of the need
};

class MaterialRows {
public:
    // The time points Start..Slut of the time axis table, zeroed.
    MaterialRows(const QString &Start, const QString &Slut);

    std::vector<MaterialPlanRow> &Rows() { return rows_; }
    MaterialPlanRow *At(const QString &TmSW);
    // The row of the time point, or of the first one after it.
    MaterialPlanRow *AtOrAfter(const QString &TmSW);

    // Purchases and stock counts of the article.
    void ReadPurchases(const QString &MatKod);
    // The need and consumption of every crop's sets for the article.
    void AddCropNeeds(const QString &MatKod);
    void KrukBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal);
    void SatsBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal);
    // Where consumption is recorded, the planned need up to its last time
    // point is budget, not need.
    void MoveNeedToBudget();

private:
    // The BatchList entries of a crop (its group and code, trimmed) in the
    // current house group, in their order; made from BatchList on first
    // use, as it stands then.
    const std::vector<int> &BatchesOf(const QString &HGrupp, const QString &IDK);

    QString start_, slut_;
    std::vector<MaterialPlanRow> rows_;
    std::set<QString> counted_; // products whose production was counted
    std::map<std::pair<QString, QString>, std::vector<int>> batches_;
    bool batchesRead_ = false;
};

// The rows of one article's plan, balances included, from its stocktaking
// time point when that lies before VBeg (so that the opening stock and what
// came after it are counted), else from VBeg.
std::vector<MaterialPlanRow> MaterialPlanRows(const MaterialArticle &Article, const QString &VBeg,
                                              const QString &VEnd);

// One article's plan, the rows from VBeg on, 56 a page: LagTP and IngLager
// its stocktaking time point and opening stock.
void Material(TUtskrifter &form, const QString &LagTP, double IngLager, const QString &VBeg,
              const QString &VEnd, const QString &MKod, double SvinnProc, int nr, int Mode,
              bool PrSetup);

// The balances of every article of group MGrupp. An article without
// stocktaking time point or opening stock, or a group without articles,
// stops it before anything is computed, with a message naming the article
// or the group. A group wider than the page continues with its further
// articles on further pages.
void MaterialSumma(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                   const QString &MGrupp, int nr, int Mode, bool PrSetup);

// Articles of the group side by side on one page.
inline constexpr int kGroupArticlesPerPage = 6;

} // namespace brumeo
