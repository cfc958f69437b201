#pragma once

// The window of the house groups (lanes in line production): the groups and
// their member houses, the choice of the current group, and the plan's first
// planning period and length with the budget periods that follow from them.

#include "platform/db/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class DbNavigator;
class TypedFields;
class MaskEdit;

class THusGruppForm : public Form {
    Q_OBJECT
public:
    explicit THusGruppForm(QWidget *parent = nullptr);

    // The navigator's source: the groups, or the member houses while the
    // grid (or the house drop-down) has the focus.
    DataSource ActiveSource;

    DbNavigator *Navigator = nullptr;
    QLabel *ModeIndicator = nullptr;
    QLabel *Label1 = nullptr; // "Bana" / "Husgrupp"
    DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr, *DBEdit3 = nullptr, *DBEdit4 = nullptr;
    DbMemo *DBMemo1 = nullptr;
    DbGrid *DBGrid1 = nullptr;
    DbLookupComboBox *HouseLookup = nullptr; // the house of the current member row
    QComboBox *ComboBox2 = nullptr;          // first planning period
    QPushButton *Button3 = nullptr, *Button4 = nullptr;
    MaskEdit *MaskEdit1 = nullptr;  // periods in the plan
    QLabel *Label5 = nullptr;       // caption of ComboBox1
    QLabel *StartLabel = nullptr;   // caption of ComboBox2, in the plan's periods
    QLabel *LengthLabel = nullptr;  // caption of MaskEdit1, in the plan's periods
    QComboBox *ComboBox1 = nullptr; // the current group
    QPushButton *Button2 = nullptr; // to all houses
    QPushButton *Button5 = nullptr; // back to the last group
    QPushButton *Button1 = nullptr; // OK
    QStatusBar *StatusBar1 = nullptr;

    void ComboBox1Enter();
    bool ComboBox1Exit();
    void Button2Click();
    void Button5Click();
    void Button3Click();
    void Button4Click();
    void ComboBox2Enter();
    bool ComboBox2Exit();
    bool MaskEdit1Exit();
    void DBGrid1Enter();
    void DBGrid1Exit();
    void Button1Click();

    bool CheckComboBox2();
    bool CalcSista();
    void BudBerPeriod();

    // The windows that show one group's data and must not stay open while
    // groups change (crop data, LP and lane planning, area planning): each
    // gives the window when it is made, else null; the start-up adds them.
    // The window closes those that are shown when it is activated and when
    // the group in force changes, so that none goes on showing the group
    // that was.
    static std::vector<std::function<Form *()>> &FormsClosedOnActivate();

    // "0 - alla ytor" for group "0", else the code.
    static QString GroupChoiceText(const QString &group);

protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent &Event) override;

private:
    // Binds the controls to the main data module once it exists.
    void BindData();
    // The group chosen in ComboBox1 made the group in force; false, with
    // nothing changed, when it has no houses, and after SetGroup's message
    // when a window of the group stays open.
    bool SetGroupFromChoice();
    // Makes Group the group in force; a change closes the group's windows
    // first. False, the group in force and the choice shown left as they
    // were, after a message naming it, when one of them stays open (asked
    // whether its changes are stored, the grower answered Cancel, or a row
    // of it was refused): it would go on showing the group that was.
    bool SetGroup(const QString &Group);
    void CloseGroupWindows();
    // The group chosen in ComboBox1: its code, "0" for all houses.
    QString ChosenGroup() const;
    // Makes Group (its code, "0" all houses) the choice shown, adding its
    // item when the list lacks it.
    void ShowGroupChoice(const QString &Group);
    // Posts the group and house rows still being typed; false when a rule
    // refuses one (it has shown why).
    bool PostPendingRows();
    // Whether Group ("0": all houses) has houses to work with.
    bool GroupHasHouses(const QString &Group) const;
    // "Odlingsytor saknas i husgrupp": the choice shows the group in force
    // again and the group row stands on Group, whose houses are missing.
    void RefuseGroup(const QString &Group);
    void ShowModeText();
    void CaptionButton5();
    void SetCaptions();
    void SwitchToMembers(bool members);
    // Reads the plan again for the group in force (as "OK" does), so that
    // the batches, crops and name lists in memory are those of that group.
    void ReloadPlan();
    // The grid or the house choice below it entered.
    void EnterMembers();
    // Closing: a number of periods typed and not yet left is checked as
    // leaving its field checks it; false when it was refused.
    bool LengthTaken();

    // The group the plan in memory was read for when the window was shown
    // or last reloaded it: a window closed after the group was changed
    // reloads the plan, whichever way it is closed.
    QString loadedGroup_;
    // What the period fields were filled from.
    struct FilledPeriods {
        int start = 0;
        int length = 0;
        QString button1, button2;
        int axisCount = 0;
        friend bool operator==(const FilledPeriods &, const FilledPeriods &) = default;
    };
    std::optional<FilledPeriods> filled_;
    std::unique_ptr<DataLink> groupCodeLock_;
    QString comboBox2EnterText_;
    TypedFields *typed_ = nullptr; // period fields typed and not yet taken
    bool membersActive_ = false;
    bool bound_ = false;
    // The show ran the activation's work (the group's windows were asked to
    // close) and the window system's first activation has not come yet.
    bool askedAtShow_ = false;
};

extern FormInstance<THusGruppForm> HusGruppForm;

} // namespace brumeo
