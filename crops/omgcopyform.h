#pragma once

// "Skapa omgångar för rullande kulturer": the two dialogs that ask for a
// series of new batches of a rolling crop, by start or end periods
// (TOmgCopyForm) or by harvest days with the weekdays a batch may be ready
// on (TOmgCopyForm3). They propose, check the interval and hand the values
// back; the crop forms make the batches.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>

class QLabel;
class QLineEdit;
class QGridLayout;
class QPushButton;

namespace brumeo {

class Dataset;
class MaskEdit;
class NumericField;

// The series asked for: first and last period texts ("YYYY-PPP", as
// typed), the interval in axis steps (at least 1) and, by harvest days,
// the weekday digits (0 Monday .. 6 Sunday). ok false after "Avbryt".
struct SeriesAnswer {
    bool ok = false;
    QString First;
    QString Last;
    int Interval = 0;
    QString Weekdays;
};

// What both series dialogs share: the two period fields, the interval
// with its unit and the OK check of the interval.
class SeriesDialog : public Dialog {
    Q_OBJECT
public:
    explicit SeriesDialog(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    MaskEdit *MaskEdit1 = nullptr; // first period
    QLabel *Label2 = nullptr;
    MaskEdit *MaskEdit2 = nullptr; // last period
    QLabel *Label3 = nullptr;      // "Intervall"
    NumericField *OvcNumericField1 = nullptr;
    QLabel *Label4 = nullptr;       // unit of the interval
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

protected:
    // Writes the proposal: first = Period, last = the period after it,
    // interval 1; the focus goes to the first field.
    void Propose(const QString &Period);
    SeriesAnswer ShowAndAnswer();
    // OK is refused while the last period lies before the first (the
    // series would make nothing) and while the interval is below 1:
    // callers divide by it.
    bool FormCloseQuery() override;
    void ApplyLanguage();

    QGridLayout *grid_ = nullptr;
};

// By start or end periods (template uses other than 3 and 4).
class TOmgCopyForm : public SeriesDialog {
    Q_OBJECT
public:
    explicit TOmgCopyForm(QWidget *parent = nullptr);

    // Proposes from the current batch of Source (OmgCopySourceSet; the plan
    // start when it is empty) and shows the dialog modally.
    SeriesAnswer Ask(Dataset &Source);
};

// By harvest days (template uses 3 and 4); the day fields open the
// calendar on a double click. In a plan of weeks or months the fields and
// the interval are named by its periods and no weekdays are asked.
class TOmgCopyForm3 : public SeriesDialog {
    Q_OBJECT
public:
    explicit TOmgCopyForm3(QWidget *parent = nullptr);

    QLabel *Label5 = nullptr;   // "Skapa omgångar som är klara dag "
    QLineEdit *Edit1 = nullptr; // weekday digits
    QLabel *Label6 = nullptr;   // the digits explained

    // Proposes from the current batch of Source: the crop data form's
    // batches, or those of the development-time planning form that opens
    // it (OmgCopy3External, OmgCopy3Source); the plan start when it is
    // empty. Weekdays "01234" (Monday to Friday).
    SeriesAnswer Ask(Dataset &Source);
};

extern FormInstance<TOmgCopyForm> OmgCopyForm;
extern FormInstance<TOmgCopyForm3> OmgCopyForm3;

// Asks for a series from the current batch of Source in the dialog of the
// plan's template use: by harvest days (TOmgCopyForm3) for uses 3 and 4,
// else by periods (TOmgCopyForm).
SeriesAnswer AskBatchSeries(Dataset &Source);

} // namespace brumeo
