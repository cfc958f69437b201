#pragma once

// Sales periods without a price row of their own. The gross-margin
// calculation counts the income of such a batch as 0 (the whole batch, not
// only those periods); wherever that income is shown or counted the grower
// is told which product lacks a price for which periods, in the words the
// LP export uses: "Pris saknas för vecka 2027-004 - 2027-007  P1".

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace brumeo {

// "Pris saknas för vecka " before the period of a week plan ("Price is
// missing for week no "); a plan of months or days names its period a
// month or a day.
QString PriceMissingLead(int PeriodsPerYear, bool English);

// The periods of the time-axis indexes Slots (in order), each run of
// consecutive periods as its first and last: "2027-004 - 2027-007,
// 2027-011".
QString PeriodRunsText(const std::vector<int> &Slots);

// The product of CurrentBatch as the lines name it: its code, with its
// name from the product list (ProductList, as LoadPriNames left it).
QString BatchProductText();

// One product's line: the lead, its periods and the product.
QString MissingPriceLine(const QString &Product, const std::vector<int> &Slots, bool English);

// The missing prices of the batches of a run, gathered by product.
class MissingPrices {
public:
    // The periods (time-axis indexes) of a batch of product Product (as
    // BatchProductText names it) that have no price; a batch of no product
    // is left out.
    void Add(const QString &Product, const std::vector<int> &Slots);
    bool Empty() const { return byProduct_.empty(); }
    void Clear() { byProduct_.clear(); }
    // What the grower is told, one line per product in code order, in the
    // program's language; empty when no price is missing.
    QString Text() const;

private:
    std::map<QString, std::set<int>> byProduct_;
};

} // namespace brumeo
