#pragma once

// The budget settings "Budgetinställningar": tax and social-cost rates,
// interest rates and the interest payment schedule, the opening liquid
// funds and the printout choices of the budgets, kept in the plan header;
// the budget period and the six system accounts are shown. The fields are
// filled as the window opens and keep what is typed while the window is
// left and come back to. Each field is checked as it is left; closing (its
// close button or "OK") checks them all, stores them in the header and,
// when the interest schedule differs from the one the window opened with,
// re-times the interest rows; a field left as it was filled keeps the
// header's value, unrounded. Escape gives up what was typed, the fields
// showing the header again; with nothing typed it closes the window,
// storing nothing.

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QStringList>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brumeo {

class PageControl;

class TBudSetForm : public Form {
    Q_OBJECT
public:
    explicit TBudSetForm(QWidget *parent = nullptr);

    PageControl *PageControl1 = nullptr;
    QLineEdit *Edit12 = nullptr; // employees' tax, %
    QLineEdit *Edit13 = nullptr; // social costs, %
    QLineEdit *Edit14 = nullptr; // VAT period, months
    QLineEdit *Edit15 = nullptr; // interest on short-term debts, %
    QLineEdit *Edit16 = nullptr; // interest on liquid funds, %
    QLineEdit *Edit17 = nullptr; // months between interest payments
    QLineEdit *Edit18 = nullptr; // interest payment month
    QLineEdit *Edit19 = nullptr; // opening liquid funds
    QLineEdit *Edit20 = nullptr; // first budget month (shown)
    QLineEdit *Edit21 = nullptr; // budget periods (shown)
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QComboBox *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr,
              *ComboBox7 = nullptr, *ComboBox8 = nullptr, *ComboBox9 = nullptr;
    QPushButton *OkButton = nullptr; // closes the window as its close button does

    bool KollaRtaPer();
    bool KollaBetManad();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void SetLanguage();
    void FillFields();
    void ShowBudgetPeriodAndAccounts();
    bool DecimalOk(QLineEdit *Edit, double &Value);
    bool WholeOk(QLineEdit *Edit, std::int64_t &Value);
    void Refuse(QLineEdit *Edit, const QString &Message);

    // The number fields, in the order Shown lists them.
    std::array<QLineEdit *, 8> NumberEdits() const;
    // What the fields show: the number fields' texts, then the check boxes.
    QStringList Shown() const;
    // Whether Edit still shows what it was filled with from the header.
    bool AsFilled(const QLineEdit *Edit) const;
    // The label of a number edit, in the program's language.
    QString FieldLabel(const QLineEdit *Edit) const;

    std::uint8_t rememberedInterval_ = 0, rememberedMonth_ = 0;
    QStringList filled_;
    bool givingUp_ = false;
};

extern FormInstance<TBudSetForm> BudSetForm;

} // namespace brumeo
