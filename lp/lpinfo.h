#pragma once

// "LP info": the small progress window of the LP export and import, one
// label (Label1) and no behaviour of its own.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;

namespace brumeo {

class TLPinfo : public Form {
    Q_OBJECT
public:
    explicit TLPinfo(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;

    // Shows the window with Text and paints it at once; an empty text
    // hides it.
    void ShowText(const QString &Text);
};

extern FormInstance<TLPinfo> LPinfo;

} // namespace brumeo
