#pragma once

// "Priser": the price rows of the product of the batch the crop form shows,
// in period order, beside the crop form. It only shows them; prices are
// edited in the products and prices window.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class DbGrid;

class TKultPris : public Form {
    Q_OBJECT
public:
    explicit TKultPris(QWidget *parent = nullptr);

    DataSource PrisSrc; // the batch's price rows (TMastData::TbOmgPris)
    DbGrid *DBGrid1 = nullptr;

protected:
    void FormShow() override;

private:
    void SetLanguage();
};

extern FormInstance<TKultPris> KultPris;

} // namespace brumeo
