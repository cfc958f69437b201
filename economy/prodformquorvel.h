#pragma once

// "Produktion och arbete per produkt" of plans without line production:
// the product's rows of table Utfall, with the planned prices of table
// Pris beside them.

#include "economy/productlabourwindow.h"

namespace brumeo {

class TProdFormQuorvel : public ProductLabourWindow {
    Q_OBJECT
public:
    explicit TProdFormQuorvel(QWidget *parent = nullptr);

    Dataset TbUtfall; // "select * from Utfall", detail of TbProd
    Dataset TbPris;   // planned prices of every product, looked up by the rows

    void OpenDatasets() override;

protected:
    const PrintoutEntry &LabourPrintout() const override;
    const PrintoutEntry &DiscardPrintout() const override;
    std::array<ColumnSpec, 3> GrowingTitles(bool dayPlan) const override;
    void FormClose() override;
};

extern TProdFormQuorvel *ProdFormQuorvel;

} // namespace brumeo
