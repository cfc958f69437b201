#pragma once

// The groups of the inventory list and the planting follow-up: per product
// or per crop of the current house group (all, or the chosen ones), the
// batches within the plan (time classes 3 and 4) that start in a span of
// periods with a quantity above 0.

#include "core/model/quantitytext.h"
#include "print/core/printoutrows.h"
#include "print/lists/groupbarsheet.h"
#include "print/lists/listplan.h"

#include <QString>

#include <vector>

namespace brumeo {

struct StartGroup {
    QString name;             // the product's or the crop's name
    std::vector<int> batches; // BatchList indices, in list order
    double total = 0;         // their Antal, thousands of the unit of
    int KulturTyp = 0;        // the crop type of the first of them
};

// VBeg <= TmSStart <= VEnd as period texts. Groups without batches are
// left out; a product whose batches count in more than one unit has a
// group per unit, in the order the units first come.
std::vector<StartGroup> StartGroups(bool PerProduct, bool Alla, const QString &VBeg,
                                    const QString &VEnd);

// A sheet of such groups: Run reads the printout's settings row (Kultur
// clears its grouping flag, else sets it: per product), opens the
// document, starts the first page and writes every group.
//
// Every quantity of a sheet is written in one form, so that a column never
// shows thousands on one row and whole plants on the next ("0,800" beside
// "800" read as two figures of different kinds): thousands with three
// decimals when a group's total reaches one thousand, whole units when
// every group stays below (a field crop's hectares stay hectares).
class StartGroupSheet {
public:
    StartGroupSheet(TUtskrifter &form, Printout printout, int flagBit, const QString &VBeg,
                    const QString &VEnd);
    virtual ~StartGroupSheet() = default;
    StartGroupSheet(const StartGroupSheet &) = delete;
    StartGroupSheet &operator=(const StartGroupSheet &) = delete;

    // Landscape follows the settings row when the sheet may turn;
    // otherwise the sheet is portrait.
    void Run(int Mode, bool PrSetup, bool mayTurn);

protected:
    virtual void PageHead() = 0;
    virtual void Group(const StartGroup &g) = 0;
    // The page title: per product or per crop, then the span.
    QString Title(const char16_t *perProduct, const char16_t *perCrop) const;

    TUtskrifter &form_;
    TVPEngine &e_;
    QString VBeg_, VEnd_;
    SheetPages pages_;
    // Made anew as each run starts, after the name lists are rebuilt.
    ListedCropNames names_;
    Printout printout_;
    int flagBit_;
    bool perProduct_ = false;
    // The form of every quantity of the sheet, chosen by its largest group.
    QuantityScale scale_ = QuantityScale::Units;
    int page_ = 0;
    double rowH_ = 0;
};

} // namespace brumeo
