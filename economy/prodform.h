#pragma once

// "Produktion och arbete per produkt - Linjeproduktion": the product's rows
// of table Pris, with the production-forecast printout besides.

#include "economy/productlabourwindow.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TProdForm : public ProductLabourWindow {
    Q_OBJECT
public:
    explicit TProdForm(QWidget *parent = nullptr);

    Dataset TbPris; // the current product's rows of table Pris

    QPushButton *Button7 = nullptr; // "Prod.prog. utskr"
    void Button7Click();

protected:
    const PrintoutEntry &LabourPrintout() const override;
    const PrintoutEntry &DiscardPrintout() const override;
    std::array<ColumnSpec, 3> GrowingTitles(bool dayPlan) const override;
    void SetLanguage() override;
};

extern FormInstance<TProdForm> ProdForm;

} // namespace brumeo
