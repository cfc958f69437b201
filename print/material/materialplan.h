#pragma once

// The material plans: per time point of a window, the stock count,
// purchases, waste, the need the plan's batches bring through the material
// sets of their crops, the consumption the products' recorded production
// brings, and the running balance; "Materialplan <article>" prints one
// article, "Materialplan <group>" the balances of every article of a group.
//
// The need (KrukBehovBer for a crop's pot set, SatsBehovBer for its other
// sets) walks the crops of the plan (group "0" current gives every batch),
// each crop's batches read by their own Rnum. A crop's recorded production
// is that of the products of its own batches in the window, each product
// counted once per article; which products are counted is kept here, the
// products' selection marks are not touched.

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace brumeo {

class TUtskrifter;

struct MaterialPlanRow {
    QString TmSW;
    double Lager = -1; // counted stock; -1 when none was counted
    double Inkop = 0, Svinn = 0, Forbrukn = 0, Planbehov = 0, Budget = 0, Saldo = 0;
};

class MaterialRows {
public:
    // The time points Start..Slut of the time axis table, zeroed.
    MaterialRows(const QString &Start, const QString &Slut);

    std::vector<MaterialPlanRow> &Rows() { return rows_; }
    MaterialPlanRow *At(const QString &TmSW);

    // Purchases (and with Counts the stock counts) of the article.
    void ReadPurchases(const QString &MatKod, bool Counts);
    // The need and consumption of every crop's sets for the article.
    void AddCropNeeds(const QString &MatKod);
    void KrukBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal);
    void SatsBehovBer(const QString &HGrupp, const QString &IDK, double ArtAntal);
    // Where consumption is recorded, the planned need up to its last time
    // point is budget, not need.
    void MoveNeedToBudget();

private:
    // The BatchList entries of a crop (its group and code, trimmed), in
    // their order; made from BatchList on first use, as it stands then.
    const std::vector<int> &BatchesOf(const QString &HGrupp, const QString &IDK);

    QString start_, slut_;
    std::vector<MaterialPlanRow> rows_;
    std::set<QString> counted_; // products whose production was counted
    std::map<std::pair<QString, QString>, std::vector<int>> batches_;
    bool batchesRead_ = false;
};

// The rows of one article's plan, balances included: LagTP its stocktaking
// time point (the window starts there when it lies before VBeg).
std::vector<MaterialPlanRow> MaterialPlanRows(const QString &LagTP, const QString &VBeg,
                                              const QString &VEnd, const QString &MKod,
                                              double SvinnProc);

// One article's plan, the rows from VBeg on, 56 a page.
void Material(TUtskrifter &form, const QString &LagTP, const QString &VBeg, const QString &VEnd,
              const QString &MKod, double SvinnProc, int nr, int Mode, bool PrSetup);

// The balances of every article of group MGrupp. An article without
// stocktaking time point or opening stock stops it before anything is
// computed, with a message naming the article. A group wider than the page
// continues with its further articles on further pages.
void MaterialSumma(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                   const QString &MGrupp, int nr, int Mode, bool PrSetup);

// Articles of the group side by side on one page.
inline constexpr int kGroupArticlesPerPage = 6;

} // namespace brumeo
