/*
 * Sets up "Produktval" as a CodePicker over the main data module's product source, keyed by
 * ProduktKod and showing ProduktNamn.
 */
#include "shell/productpicker.h"

#include "core/db/maindatamodule.h"

namespace brumeo {

FormInstance<TValjProd> ValjProd;

TValjProd::TValjProd(QWidget *parent)
    : CodePicker(parent, &MastData->ProdSrc, QStringLiteral("ProduktKod"),
                 QStringLiteral("ProduktNamn"))
{
    setObjectName(QStringLiteral("ValjProd"));
    setWindowTitle(QStringLiteral("Produktval"));
    resize(360, 400);
}

} // namespace brumeo
