#pragma once

// The printout settings window: per printout whether it covers all crops or
// products, is made per crop, printed in landscape and belongs to the batch
// print; the crops and products that limited printouts cover; the batch
// print and the area-need printout. Shown without waiting.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class DbGrid;
class PageControl;
class TUtskrifter;

class TUtskSetForm : public Form {
    Q_OBJECT
public:
    explicit TUtskSetForm(TUtskrifter &print, QWidget *parent = nullptr);

    QStatusBar *StatusBar1 = nullptr;
    PageControl *PageControl1 = nullptr;
    QWidget *TabUtskriftsval = nullptr;
    QWidget *TabKulturer = nullptr;
    DbGrid *OvcDbTable1 = nullptr;  // printouts
    DbGrid *OvcDbTable2 = nullptr;  // crops
    DbGrid *OvcDbTable3 = nullptr;  // products
    QPushButton *Button1 = nullptr; // "Skriv ut"
    QPushButton *Button3 = nullptr; // the area-need printout

    // The menu's command: opens the three datasets and shows the window.
    void ShowSettings();

    void Button1Click();
    void Button3Click();

protected:
    std::vector<Dataset *> EditedDatasets() override;
    // While the window is shown, the printouts leave the settings datasets
    // open.
    void FormShow() override;
    void FormHide() override;
    void FormClose() override;

private:
    void PostPending();
    TUtskrifter &print_;
    bool shownBefore_ = false;
};

extern FormInstance<TUtskSetForm> UtskSetForm;

} // namespace brumeo
