#pragma once

// "Hämta omgångar från annan bana": the crop of the lane family whose newer
// batches are fetched into the current crop, and the houses the copies get
// for their germination, nursery and gutter phases. The line-production
// planning form fetches.

#include "core/model/planmodel.h"
#include "crops/rules/croprows.h" // CropKey
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class AreaFields;

struct HamtaOmgRequest {
    CropKey Crop;         // AktKlt, the current crop (empty: none)
    int Batches = 0;      // its batches
    std::array<QString, 3> TemplateRows{};
    ValWeekNY TemplateHVal{};
};

struct HamtaOmgAnswer {
    bool ok = false;
    CropKey Source; // empty when no offered crop is chosen
    std::array<QString, 3> Rows{};
    ValWeekNY HVal{}; // HamtaHVal
};

class THamtaOmgForm : public Dialog {
    Q_OBJECT
public:
    explicit THamtaOmgForm(QWidget *parent = nullptr);
    ~THamtaOmgForm() override;

    QLabel *Label10 = nullptr; // "Hämta omgångar från"
    QComboBox *CopyFrom = nullptr;
    // "Ytor" (Label6) with "Groning", "Barnkammare", "Rännor" (Label7 ..
    // Label9): MaskEdit4, 7, 10.
    std::unique_ptr<AreaFields> Areas;
    QLabel *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    HamtaOmgAnswer Ask(const HamtaOmgRequest &Request);

    void CopyFromEnter();
    void CopyFromExit();
    void Button1Click();

private:
    HamtaOmgRequest request_;
    ValWeekNY hamtaHVal_{};
};

extern FormInstance<THamtaOmgForm> HamtaOmgForm;

} // namespace brumeo
