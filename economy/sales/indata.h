#pragma once

// The sales import's data module: the batch view TbOmgSold that the sales
// import window shows, on the plan's connection.

#include "economy/sales/salesimport.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

namespace brumeo {

class Connection;

class TInData {
public:
    explicit TInData(Connection &Conn);
    TInData(const TInData &) = delete;
    TInData &operator=(const TInData &) = delete;

    // Batches of the active view (SalesViewSQL), by IDK and Rnum; Antal,
    // ResR4 and ResR5 shown and edited as "#0.000"; the IDK of a code that
    // lanes share shown with its lane ("BAS (bana 2)"). It changes the plan
    // quantity Antal of its batches and makes or deletes none: an insert
    // or a delete is refused silently, a quantity outside a batch's range
    // where it is typed; a quantity stored marks the area planning undone
    // and the budget due with it (MarkPlanQuantitiesChanged) and has the
    // plan model read the batches again (ReloadBatchList).
    Dataset TbOmgSold;
    DataSource OmgSoldSrc;

    SalesView View() const { return view_; }
    // Closes the view and takes the text of View.
    void ChooseView(SalesView View);
    // ChooseView, then opens it.
    void ShowView(SalesView View);

private:
    SalesView view_ = SalesView::AllNew;
};

extern TInData *InData;

} // namespace brumeo
