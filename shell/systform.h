#pragma once

// The window "Systeminställningar": the program-wide settings, most of them
// the defaults a new plan takes (time axis, planning horizon, currency,
// area-time unit, template use, climate file, periods per year), the paper
// orientation of four printouts, the backup folder, the language and the
// place kept with the settings, and a page of facts about the computer.
// Each field is taken into GlobSettings when it is left; "Spara" writes
// "PlanGlob.ini" as the window closes, "Avbryt" closes without writing
// (what was taken stays in memory), as Escape does. Nothing of the open
// plan changes.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class PageControl;
class SpinEdit;
class TypedFields;
enum class GlobSettingField;
enum class PortraitSetting;

class TSysForm : public Form {
    Q_OBJECT
public:
    explicit TSysForm(QWidget *parent = nullptr);

    PageControl *PageControl1 = nullptr;
    QWidget *TabNewPlans = nullptr, *TabPaper = nullptr, *TabComputer = nullptr;
    QLineEdit *AxisStart = nullptr, *AxisLength = nullptr, *NewPlanStart = nullptr,
              *NewPlanLength = nullptr, *Valuta = nullptr, *BackupDir = nullptr, *Ort = nullptr,
              *PeriodsPerYear = nullptr, *Latitud = nullptr, *Longitud = nullptr;
    QComboBox *Temperaturfil = nullptr;
    SpinEdit *TidZon = nullptr;
    QCheckBox *EngelskText = nullptr;
    QLabel *LanguageNote = nullptr;          // shown while the box differs from the run's language
    QButtonGroup *MallTypGroup = nullptr;    // ids 0, 1, 2
    QButtonGroup *ComparisonGroup = nullptr; // ids 1, 7, 365
    // Orientation groups: id 1 "Stående", 0 "Liggande".
    QButtonGroup *ArealplanGroup = nullptr, *VeckoplanGroup = nullptr, *FyraVeckorGroup = nullptr,
                 *PlanteringGroup = nullptr;
    QLabel *DecimalSeparator = nullptr, *ThousandSeparator = nullptr, *WindowsVersion = nullptr,
           *OperatingSystem = nullptr;
    QPushButton *SaveButton = nullptr;   // "Spara"
    QPushButton *CancelButton = nullptr; // "Avbryt"

    void SaveClick();
    void CancelClick();
    // Fills every control from GlobSettings (after the fallbacks of empty
    // settings).
    void LoadControls();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    // Escape is "Avbryt".
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void BuildNewPlansPage();
    void BuildPaperPage();
    void BuildComputerPage();
    void ShowComputerFacts();
    // Takes one field's text; false (after the message) when refused.
    bool TakeField(QWidget *control, GlobSettingField field, const QString &text);
    // Takes every field but latitude and longitude, as leaving each would;
    // false at the first refusal.
    bool TakeAllFields();
    void TakeRadioGroups();
    // The orientation groups and the setting each holds.
    std::array<std::pair<QButtonGroup *, PortraitSetting>, 4> OrientationGroups() const;

    // The edit fields and the setting each holds.
    std::vector<std::pair<QLineEdit *, GlobSettingField>> edits_;
    // Kept between openings: whether the last button pressed was "Spara".
    bool saveFlag_ = false;
    QByteArray shownSettings_; // GlobSettings as the controls show them
    TypedFields *typed_ = nullptr; // entries typed and not yet taken
};

extern FormInstance<TSysForm> SysForm;

} // namespace brumeo
