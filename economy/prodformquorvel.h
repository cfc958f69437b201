#pragma once

// "Produktion och arbete per produkt" of plans without line production:
// the product's rows of table Utfall, with the planned prices of table
// Pris beside them.

#include "economy/productlabourwindow.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TProdFormQuorvel : public ProductLabourWindow {
    Q_OBJECT
public:
    explicit TProdFormQuorvel(QWidget *parent = nullptr);

    Dataset TbUtfall; // the current product's rows of table Utfall
    Dataset TbPris;   // its planned prices, looked up by the rows

protected:
    const PrintoutEntry &LabourPrintout() const override;
    const PrintoutEntry &DiscardPrintout() const override;
    std::array<ColumnSpec, 3> GrowingTitles(bool dayPlan) const override;
};

extern FormInstance<TProdFormQuorvel> ProdFormQuorvel;

} // namespace brumeo
