#pragma once

// The window "Inställningar för aktuell plan": the settings of the open
// plan that live in its header (firm name, production type, line
// production, planning period, screen and crop-length limits, climate file
// and place, template use, area-time unit, planning model, economic
// requirements, picture folder). Every field is stored in the header when
// it is left and its entry taken; closing checks the planning period once
// more, derives the whole-month flag, writes the header and re-titles the
// main window.

#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "platform/text/shortstring.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QByteArray>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeView;
class QFileSystemModel;

namespace brumeo {

class MaskEdit;
class PageControl;
class TypedFields;

class TSettingsForm : public Form {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget *parent = nullptr);

    PageControl *PageControl1 = nullptr;
    QWidget *TabPlan = nullptr, *TabSettings = nullptr, *TabEconomy = nullptr, *TabDirs = nullptr;
    // "Planeringsperiod"
    QLineEdit *Edit10 = nullptr;    // firm name
    QComboBox *ComboBox3 = nullptr; // production type
    QCheckBox *CheckBox1 = nullptr; // line production
    QComboBox *ComboBox1 = nullptr; // first planning period
    MaskEdit *MaskEdit1 = nullptr;  // periods in the plan
    QLineEdit *Edit2 = nullptr;     // last planning period (shown only)
    QComboBox *ComboBox2 = nullptr; // fuel to empty areas from
    MaskEdit *MaskEdit2 = nullptr;  // periods on the screen
    MaskEdit *MaskEdit3 = nullptr;  // x-scale
    MaskEdit *MaskEdit4 = nullptr;  // longest crop
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr; // budget periods
    QLabel *Label9 = nullptr, *Label10 = nullptr;                   // broken start / end month
    QLabel *Label29 = nullptr;                                      // planning type
    // "Inställningar"
    QComboBox *ComboBox6 = nullptr; // climate file
    QLineEdit *Latitud = nullptr;
    QLineEdit *Longitud = nullptr;
    QButtonGroup *MallTypGroup = nullptr;    // ids 0..4
    QButtonGroup *ComparisonGroup = nullptr; // ids 1, 7, 365
    QButtonGroup *ModelGroup = nullptr;      // id 1 "Linjär", 0 "Cirkulär"
    // "Ekonomi"
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr,
              *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit11 = nullptr;
    QLabel *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr,
           *Label37 = nullptr;
    // "Sökvägar"
    QTreeView *DirectoryListBox2 = nullptr;
    QLineEdit *Edit1 = nullptr;                           // picture folder
    QComboBox *ComboBox4 = nullptr, *ComboBox5 = nullptr; // quick-button periods

    // Leaving the fields; false when the entry was refused (the field then
    // keeps the focus and Gnd its value).
    bool Edit10Exit();
    bool ComboBox3Exit();
    bool CheckBox1Exit();
    bool ComboBox1Exit();
    bool MaskEdit1Exit();
    bool MaskEdit2Exit();
    bool MaskEdit3Exit();
    bool MaskEdit4Exit();
    bool ComboBox6Exit();
    bool Edit1Exit();
    bool Edit9Exit();
    void RadioGroupClick();

    bool CheckPlanStart();
    bool CheckTomYtaFrom();
    bool CalcSista();
    bool BudBerPeriod();
    // The budget periods of the plan start the header holds, and their lines.
    void ShowStoredBudgetPeriods();
    void ShowBudgetPeriods();

    // Fills every control from Gnd.
    void LoadControls();

    // The planning-type text of Label29 for a number of periods a year.
    static QString PlanningTypeText(int periodsPerYear, bool english);

protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent &Event) override;

private:
    void FormCreate();
    void SetEnglishCaptions();
    void BuildPlanPage();
    void BuildSettingsPage();
    void BuildEconomyPage();
    void BuildDirsPage();
    void FillClimateFiles();
    void ShowUnitLabels();
    // The decimals a number field of the window shows.
    int ShownDecimals(const QLineEdit *edit) const;
    // Stores a typed number or header text when the header can hold it;
    // otherwise shows why on the field's page and keeps the field's focus.
    // A number field not typed into that shows the stored number keeps it.
    bool StoreReal(QLineEdit *edit, double &target, double low = -kLargestHeaderAmount,
                   double high = kLargestHeaderAmount);
    template <int N>
    bool StoreText(QWidget *control, const char *swedish, const char *english, const QString &text,
                   ShortString<N> &target);
    void Refuse(QWidget *control, const QString &message);
    // Shows the page of the control; the line that names it and its page
    // (empty for a control without a caption).
    QString ShowField(QWidget *control);
    // Focuses the control with its text selected.
    static void FocusField(QWidget *control);
    bool StoreEconomy();
    // A field stored in Gnd is written at once: a command that reads the
    // plan again meanwhile (a printout, the area planning, another window)
    // reads it back instead of the header as it stood before. When the
    // header cannot be written, Gnd is put back to Before and the error
    // reaches the caller.
    void WriteStored(const GndType &Before);
    // Closing: the numbers of the planning period typed and not yet taken,
    // each checked as its field's exit checks it; the first field refused,
    // or nullptr.
    QWidget *UntakenNumber();
    // Closing: every field stored and checked as leaving it does; false
    // when one was refused (refusedOnClose_ the first).
    bool CloseChecks();
    void StoreRadioGroups();
    void RememberGnd();

    QString comboBox1EnterText_; // ComboBox1 when it was entered
    QByteArray loadedGnd_;       // Gnd as the controls show it
    QByteArray writtenGnd_;      // Gnd as the window last wrote or read it
    TypedFields *typed_ = nullptr; // entries typed and not yet stored
    int loadedAxisCount_ = -1;
    QFileSystemModel *dirModel_ = nullptr;
    bool english_ = false;
    bool closing_ = false;               // the close's checks are running
    QWidget *refusedOnClose_ = nullptr;  // the first field they refused
};

extern FormInstance<TSettingsForm> SettingsForm;

} // namespace brumeo
