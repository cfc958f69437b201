#pragma once

// Data rules of the material register: groups (TMastData::TbMatGr),
// articles (TbMatArt) with their purchase rows (TbMatPris, the rows of the
// current article), and material sets (TbMatSats) with their articles
// (TbMatRad, the rows of the current set).
//
// - Group, article and set codes are stored in upper case.
// - A purchase row names a period of the time axis; a row without a time
//   point is dropped when posted, one whose time point is not on the axis
//   stays open for correction. An article has at most one row per time
//   point: a second one is refused with "Pris för denna vecka finns redan!".
// - A new purchase row starts from the price and quantity of the row the
//   cursor was on (the first row of an article from the plan start, price
//   and quantity 0).
// - A set names an article at most once, with a quantity other than zero;
//   a row breaking either is cancelled. It names the article by the
//   register's code as the register writes it, whatever case it was typed
//   in; a code the register does not hold is refused, the row kept open.
// - A renamed article's purchase rows follow it at once (the database moves
//   them with the code).

#include <QString>

namespace brumeo {

class Dataset;
class TMastData;

// The values a new purchase row starts from.
struct MatPrisTemplateType {
    QString TmSTPkt;
    double Pris = 0;
    double Mgd = 0;
};

struct MaterialRuleState {
    // The article's code when its edit began; empty while an article is
    // being inserted.
    QString ArticleCodeAtEdit;
    // Kept between inserts for the whole program run.
    MatPrisTemplateType PurchaseRowTemplate;
    // The set code a new set row gets.
    QString SetCodeForNewRow;

    // Between the insert events of one new purchase row.
    bool InsertAppended = false;
    bool ArticleWasEmpty = false;
};
extern MaterialRuleState MaterialRules;

// Whether Article has a purchase row at time point Point; Q is left open on
// that row when it has.
bool MatPrisPeriodExists(Dataset &Q, const QString &Article, const QString &Point);
// Whether set SetCode holds Article; Q is left open on that row when it has.
bool MatRadExists(Dataset &Q, const QString &Article, const QString &SetCode);

// Attaches the rules to the material datasets of Mast.
void AttachMaterialRules(TMastData &Mast);

} // namespace brumeo
