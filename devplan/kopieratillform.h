#pragma once

// "Kopiera omgångar till andra banor": the current crop's batches that end
// within the range replace those of the checked lane crops that end within
// it (KopieraOmgangarTill).

#include "devplan/lanecopydialog.h"
#include "platform/ui/forminstance.h"

namespace brumeo {

class TKopieraTillForm : public LaneCopyDialog {
    Q_OBJECT
public:
    explicit TKopieraTillForm(QWidget *parent = nullptr);

protected:
    Texts DialogTexts() const override;
    QString PassedOverQuestion(Connection &Conn, const LaneCopyRequest &Request) override;
    bool Run(Connection &Conn, const LaneCopyRequest &Request) override;
};

extern FormInstance<TKopieraTillForm> KopieraTillForm;

} // namespace brumeo
