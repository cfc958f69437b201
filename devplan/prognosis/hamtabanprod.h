#pragma once

// "Välj bana att hämta banproduktion från": the lanes a product is grown
// in, for "Hämta banprod." of the weekly prognosis window. Modal.

#include "devplan/prognosis/combochoicedialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;

namespace brumeo {

class Connection;

struct LaneChoice {
    bool ok = false;
    QString Lane; // the combo box's text
};

class THamtaBanProd : public ComboChoiceDialog {
    Q_OBJECT
public:
    explicit THamtaBanProd(QWidget *parent = nullptr);

    // Lists the lanes of product IDP's batches; the first becomes the
    // text (a product grown in no lane keeps the text shown before).
    LaneChoice Choose(Connection &Conn, const QString &IDP);

    QLabel *Label1 = nullptr;
};

extern FormInstance<THamtaBanProd> HamtaBanProd;

} // namespace brumeo
