#pragma once

// "Kopiera Mall till andra banor": the current crop's development-time rows
// of the range of weeks go to the checked lane crops' development-time
// tables (KopieraMallTill).

#include "devplan/lanecopydialog.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TKopieraMallTillForm : public LaneCopyDialog {
    Q_OBJECT
public:
    explicit TKopieraMallTillForm(QWidget *parent = nullptr);

protected:
    Texts DialogTexts() const override;
    bool Run(Connection &Conn, const LaneCopyRequest &Request) override;
};

extern FormInstance<TKopieraMallTillForm> KopieraMallTillForm;

} // namespace brumeo
