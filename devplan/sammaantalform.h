#pragma once

// "Lägg samma antal på andra banor": the quantities of the current crop's
// batches that start within the range go to the batches of the checked
// lane crops that start on the same days (LaggSammaAntal).

#include "devplan/lanecopydialog.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TSammaAntalForm : public LaneCopyDialog {
    Q_OBJECT
public:
    explicit TSammaAntalForm(QWidget *parent = nullptr);

protected:
    Texts DialogTexts() const override;
    QString PassedOverQuestion(Connection &Conn, const LaneCopyRequest &Request) override;
    bool Run(Connection &Conn, const LaneCopyRequest &Request) override;
};

extern FormInstance<TSammaAntalForm> SammaAntalForm;

} // namespace brumeo
