#pragma once

// "Kopiera kultur LP": the copy of a crop from a planning form ("Kop"): the
// crop copied (any lane's crop of the plan, the lane named where two lanes
// share its code), the copy's code and name, whether
// its batches are copied and by how many periods they are moved, and in
// line production the houses of its germination, nursery and gutter
// phases. Leaving the source proposes the copy's code, name and houses for
// the current lane. The planning form copies.

#include "core/model/planmodel.h"
#include "crops/rules/croprows.h" // CropKey
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class AreaFields;
class NumericField;

struct KltCopyLpRequest {
    bool LineProductionForm = true; // called from TMarvoKultForm
    bool HasCrop = false;           // the module has a current crop
    CropKey Crop{};                 // that crop
    QString Namn{};
    int Batches = 0; // the current crop's
    // Line production: the template's house rows and house choice.
    std::array<QString, 3> TemplateRows{};
    ValWeekNY TemplateHVal{};
};

struct KltCopyLpAnswer {
    bool ok = false;
    CropKey Source; // the crop chosen; empty when none
    QString Code, Name;
    bool CopyBatches = false;
    QString Shift; // the shift field's text; the caller checks it is whole
    std::array<QString, 3> Rows{};
    ValWeekNY HVal{}; // KopiaHVal: line production, the houses of the rows typed
};

class TKltCopyLpForm : public Dialog {
    Q_OBJECT
public:
    explicit TKltCopyLpForm(QWidget *parent = nullptr);
    ~TKltCopyLpForm() override;

    QLabel *Label4 = nullptr; // "Kopiera från"
    QComboBox *CopyFrom = nullptr;
    QLabel *Label1 = nullptr; // "Kopians kulturkod"
    QLineEdit *Edit1 = nullptr;
    QLabel *Label5 = nullptr; // "Kopians namn"
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Kopiera även omgångarna"
    QLabel *Label2 = nullptr;       // "Antal veckors förskjutning"
    NumericField *OvcNumericField1 = nullptr;
    QLabel *Label3 = nullptr; // "veckor"
    // "Ytor" with "Groning", "Barnkammare", "Rännor": MaskEdit4, 7, 10.
    std::unique_ptr<AreaFields> Areas;
    QLabel *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    KltCopyLpAnswer Ask(const KltCopyLpRequest &Request);

    void CopyFromEnter();
    void CopyFromExit();
    void Button1Click();

private:
    void FormActivate(const KltCopyLpRequest &Request);

    KltCopyLpRequest request_;
    ValWeekNY kopiaHVal_{};
};

extern FormInstance<TKltCopyLpForm> KltCopyLpForm;

} // namespace brumeo
