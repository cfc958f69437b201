#pragma once

// "Kopiera  kultur": the code and name of a copy of the current crop,
// whether its batches are copied too and by how many periods they are
// shifted, and (in line production) the copy's house group. The crop form
// copies.

#include "core/model/housechoice.h"
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class NumericField;

struct CropCopyRequest {
    QString HGrupp{}; // the crop's house group
    QString IDK{};
    QString Namn{};
    int Batches = 0; // the crop's batches
    // Line production: the crop's template house rows 1..3 as the crop
    // form shows them, its house choice and moves.
    QString TemplateRows[3]{};
    QString TemplateHVal{};
    MovePoints TemplateMoves{};
};

struct CropCopyAnswer {
    bool ok = false;
    QString Code;             // Edit1
    QString Name;             // Edit2
    bool CopyBatches = false; // CheckBox1
    int Shift = 0;            // periods, OvcNumericField1
    QString HGrupp;           // CBNyHGrupp ("0" for none)
};

class TKltCopyForm : public Dialog {
    Q_OBJECT
public:
    explicit TKltCopyForm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "Kopians kulturkod"
    QLineEdit *Edit1 = nullptr;
    QLabel *Label5 = nullptr; // "Kopians namn"
    QLineEdit *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Kopiera även omgångarna"
    QLabel *Label2 = nullptr;       // shift caption
    NumericField *OvcNumericField1 = nullptr;
    QLabel *Label3 = nullptr; // shift unit
    QLabel *Label4 = nullptr; // "Husgrupp"
    QComboBox *CBNyHGrupp = nullptr;
    QLabel *Label6 = nullptr; // "Ytor"
    QLabel *Label7 = nullptr; // "Groning"
    QLineEdit *MaskEdit4 = nullptr;
    QLabel *Label8 = nullptr; // "Barnkammare"
    QLineEdit *MaskEdit7 = nullptr;
    QLabel *Label9 = nullptr; // "Rännor"
    QLineEdit *MaskEdit10 = nullptr;
    QLabel *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    // The copy's own house choice (line production), parsed from the
    // template's and changed by the area fields.
    ValWeekNY KltCopyHVal{};

    CropCopyAnswer Ask(const CropCopyRequest &Request);

    void CheckBox1Click();
    void CBNyHGruppEnter();
    // Leaving an area field: the houses typed for phase 1, 2 or 3.
    void AreaFieldExit(int Phase);

protected:
    // Closing (OK or Cancel): a shift that is not a whole number keeps the
    // dialog open; batches are not copied into another house group
    // outside line production.
    bool FormCloseQuery() override;

private:
    void ApplyLanguage();
    void WriteAreaRows();

    std::uint8_t phases_ = 1;
    PhaseSlotsType slots_{};
    MovePoints moves_;
    QString sourceHGrupp_, sourceIDK_; // the crop copied
    // The house group chosen for the copy: "ingen" (or none) is all
    // houses, "0".
    QString ChosenGroup() const;
};

extern FormInstance<TKltCopyForm> KltCopyForm;

} // namespace brumeo
