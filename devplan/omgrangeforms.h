#pragma once

// The four small dialogs of the planning forms' range updates: each asks
// for a range of periods of the crop's batches and the value to write.
// The caller proposes (the dialog shows what it is given) and gets one
// answer back from Ask; the planning form runs the update.
//   TOmgBoundForm   market limits, by harvest period
//   TOmgPrisForm    price group, by start period
//   TOmgPlantForm   the planting point moved some days, by harvest day
//   TOmgKultValForm another crop code of the lane, by start period

#include "crops/rules/croprows.h" // CropKey
#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumeo {

class MaskEdit;
class NumericField;

// What every range dialog shares: "Fr.o.m " and "T.o.m " with a unit label,
// "OK" and "Avbryt".
class BatchRangeDialog : public Dialog {
    Q_OBJECT
public:
    explicit BatchRangeDialog(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;       // "Fr.o.m "
    QLabel *Label2 = nullptr;       // "T.o.m "
    QLabel *UnitLabel = nullptr;    // "skördevecka" / "startvecka" ...
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

protected:
    // Places the two range fields in the first row, the unit beside them.
    void PlaceRange(QWidget *From, QWidget *To);
    // The unit in the plan's period kind: Month for 12 periods a year, Day
    // for more than 300, else Week.
    void SetUnit(const char *Week, const char *WeekEnglish, const char *Month,
                 const char *MonthEnglish, const char *Day, const char *DayEnglish);
    void ApplyRangeLanguage();
    // Whether OK may close the dialog on the range From..To typed in the
    // fields FromField and ToField: both are period texts and the last does
    // not lie before the first. Else the message is shown and the field it
    // names has the focus, what was typed kept.
    bool RangeAccepted(QWidget *FromField, const QString &From, QWidget *ToField,
                       const QString &To);

    QGridLayout *grid_ = nullptr;
};

struct BoundAnswer {
    bool ok = false;
    QString From, To;
    double MarknMin = 0, MarknMax = 0;
};

class TOmgBoundForm : public BatchRangeDialog {
    Q_OBJECT
public:
    explicit TOmgBoundForm(QWidget *parent = nullptr);

    MaskEdit *MaskEdit1 = nullptr;
    MaskEdit *MaskEdit2 = nullptr;
    NumericField *OvcNumericField1 = nullptr; // "Markn.min"
    NumericField *OvcNumericField2 = nullptr; // "Markn.max"

    BoundAnswer Ask(const QString &From, const QString &To, double MarknMin, double MarknMax);

protected:
    // OK is refused on a range or a limit no batch can take.
    bool FormCloseQuery() override;

private:
    QLabel *minLabel_, *maxLabel_, *minUnit_, *maxUnit_;
};

struct PriceAnswer {
    bool ok = false;
    QString From, To, IDP;
};

class TOmgPrisForm : public BatchRangeDialog {
    Q_OBJECT
public:
    explicit TOmgPrisForm(QWidget *parent = nullptr);

    MaskEdit *MaskEdit1 = nullptr;
    MaskEdit *MaskEdit2 = nullptr;
    QComboBox *ComboBox1 = nullptr; // "Prisgrupp:", free text

    // From and To empty: the crop has no batch and nothing is proposed.
    PriceAnswer Ask(const QString &From, const QString &To, const QStringList &Products,
                    const QString &Current);

protected:
    bool FormCloseQuery() override; // refuses a range of no periods or reversed

private:
    QLabel *priceLabel_;
};

struct PlantAnswer {
    bool ok = false;
    QString From, To;
    int Days = 0; // periods of the plan: days, weeks or months
};

class TOmgPlantForm : public BatchRangeDialog {
    Q_OBJECT
public:
    explicit TOmgPlantForm(QWidget *parent = nullptr);

    MaskEdit *MaskEdit1 = nullptr;
    MaskEdit *MaskEdit2 = nullptr;
    QLineEdit *MaskEdit3 = nullptr; // "Antal" periods (days, weeks, months), may be negative

    PlantAnswer Ask(const QString &From, const QString &To);

protected:
    // OK is refused on a range of no periods or reversed, and while the
    // number of periods is no whole number.
    bool FormCloseQuery() override;

private:
    QLabel *daysLabel_, *daysUnit_, *laterLabel_, *earlierLabel_;
};

struct CropCodeAnswer {
    bool ok = false;
    QString From, To;
    CropKey Crop; // the crop chosen; empty when none
};

class TOmgKultValForm : public BatchRangeDialog {
    Q_OBJECT
public:
    explicit TOmgKultValForm(QWidget *parent = nullptr);

    QComboBox *FromOmg = nullptr;
    QComboBox *TomOmg = nullptr;
    QComboBox *ComboBox1 = nullptr; // "Kultur:"

    // Starts: the crop's batch starts, both lists showing Current; Crops:
    // the lane's crops, the first shown.
    CropCodeAnswer Ask(const QString &Caption, const QStringList &Starts, const QString &Current,
                       const std::vector<CropKey> &Crops);

protected:
    bool FormCloseQuery() override; // refuses a range of no periods or reversed

private:
    QLabel *cropLabel_;
};

extern FormInstance<TOmgBoundForm> OmgBoundForm;
extern FormInstance<TOmgPrisForm> OmgPrisForm;
extern FormInstance<TOmgPlantForm> OmgPlantForm;
extern FormInstance<TOmgKultValForm> OmgKultValForm;

} // namespace brumeo
