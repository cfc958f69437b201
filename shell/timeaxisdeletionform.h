#pragma once

// The dialog "Radera början av tidsaxeln": the last period to cut off the
// beginning of the time axis, with the earliest dated row of each table of
// the plan shown for orientation.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace brumeo {

class Connection;

// The earliest dated row of each of the nine dated tables (prices, batches,
// energy prices, material prices, budget, diary, spraying and watering
// books, development times): a caption and its text; both empty when the
// table has no dated row.
struct EarliestRow {
    QString Caption;
    QString Text;
};
std::array<EarliestRow, 9> EarliestDatedRows(Connection &Conn);

class TTidDelForm : public Dialog {
    Q_OBJECT
public:
    explicit TTidDelForm(QWidget *parent = nullptr);

    // Set by the caller: the period shown first, and the question placed
    // before the chosen period in the confirmation (empty: the dialog only
    // informs, and OK closes it without a question).
    QString ProposedPeriod;
    QString Question;

    // The chosen period, trimmed.
    QString ChosenPeriod() const;

    QComboBox *ComboBox1;
    std::array<QLabel *, 9> CaptionLabels;
    std::array<QLabel *, 9> ValueLabels;
    QPushButton *ButtonOK;
    QPushButton *ButtonAvbryt;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    void ButtonOKClick();
    bool confirmed_ = false;
};

extern FormInstance<TTidDelForm> TidDelForm;

} // namespace brumeo
