#pragma once

// Data rules of the product catalogue: products (TMastData::TbProd) and
// their price lines (TMastData::TbPris, the lines of the current product).
//
// - A product's code is stored without blanks around it, and one must be
//   given.
// - A price line names a period of the time axis; a line without a period
//   is dropped when posted, one whose period is not on the axis stays open
//   for correction. Only a period's one text ("2011-010") is a period.
// - A line's minimum sale may not lie above a maximum that limits the sales
//   (SalesLimitProblem): such a line is refused with the message.
// - A product has at most one line per period: a second one is refused
//   with "Pris för denna vecka finns redan!".
// - A new line starts from the values of the line the cursor was on (the
//   first line of a product from the plan start and zero prices). In
//   "Fast" mode it also takes its period from the time axis: the period
//   after the current line's when the line is appended at the end, the one
//   before when it is inserted in place.
// - Deleting a product asks first and takes its price lines with it. The
//   batches and growing templates that sell the product are counted for
//   the grower before the question: without the product they earn nothing.

#include <QString>

namespace brumeo {

class Connection;
class Dataset;
class TMastData;

// The values a new price line starts from.
struct PriceRowTemplateType {
    QString TmSPeriod;
    double Pris1 = 0, Pris2 = 0, PlanKval1 = 0, PlanKval2 = 0, ProdKval1 = 0, ProdKval2 = 0,
           Svinn = 0, MinSale = 0, MaxSale = 0;
};

struct ProductRuleState {
    // "Fast" entry of new price lines (periods from the time axis); false
    // ("Slow") when the program starts. Shared by every price window.
    bool FastPriceRows = false;
    // Kept between inserts for the whole program run.
    PriceRowTemplateType PriceRowTemplate;
    // Between the insert events of one new line.
    bool InsertAppended = false;
    bool ProductWasEmpty = false;
};
extern ProductRuleState ProductRules;

// Whether a maximum sale limits the sales of an LP plan: above 0 and below
// 99999 (0 and 99999 and more mean no maximum).
bool SalesMaximumBinds(double MaxSale);
// Empty when a line's sales restriction can be met; otherwise the message
// for a minimum above a maximum that limits the sales.
QString SalesLimitProblem(double MinSale, double MaxSale);

// Whether product Product has a price line for Period; Q is left open on
// that line when it has.
bool PrisPeriodExists(Dataset &Q, const QString &Product, const QString &Period);

// How many batches and growing templates sell product Product.
struct ProductUse {
    int Batches = 0;
    int Templates = 0;
};
ProductUse ProductUseOf(Connection &Conn, const QString &Product);
// What the grower is told of that use before a delete.
QString ProductUseText(const QString &Product, const ProductUse &Use);

// Deletes the price lines of the current product through Mast.TbPris.
void DeleteProductPrices(TMastData &Mast);

// Attaches the rules to Mast.TbProd and Mast.TbPris.
void AttachProductRules(TMastData &Mast);

} // namespace brumeo
