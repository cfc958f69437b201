#pragma once

// The small modal dialogs that ask for the periods, weeks, house, lane or
// product of a printout before it starts. Each is created once and shown
// through its Choose call, which makes the preselections anew, shows the
// dialog modally and returns what was chosen (ok false after "Avbryt").
// None of them starts a printout, except the product dialog, which stays
// open and starts the product harvest overview itself.

#include "platform/ui/dialog.h"
#include "platform/ui/forminstance.h"

#include <QDate>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace brumeo {

struct PeriodChoice {
    bool ok = false;
    QString From; // VBeg
    QString To;   // VEnd
};

// What the boxes of a range dialog hold: the plan's period texts
// ("YYYY-PPP") or week texts ("YYYY-WW"). A date chosen in the calendar is
// written in the same kind.
enum class RangeTexts { Periods, Weeks };

// Base of the dialogs with a From and a To box and step buttons beside
// them: a step button carries a text as its caption, and a click exchanges
// it with the box's text, so a second click brings the earlier one back.
// The step buttons take no focus: Tab and Enter pass them by.
// OK is refused while a box holds no period of the time axis (no week)
// or To lies before From (ChosenTextProblem, RangeOrderProblem, naming
// the texts), the dialog left open with the box's text selected.
class RangeDialog : public Dialog {
    Q_OBJECT
public:
    explicit RangeDialog(QWidget *parent = nullptr, RangeTexts Texts = RangeTexts::Periods);

    QComboBox *ComboBox1 = nullptr; // From
    QComboBox *ComboBox2 = nullptr; // To
    QPushButton *Button3 = nullptr; // step button beside From
    QPushButton *Button4 = nullptr; // step button beside To
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

    static void Exchange(QComboBox *box, QPushButton *button);

protected:
    // Fills both boxes with the list and selects the texts.
    void FillRange(const QStringList &list, const QString &from, const QString &to);
    QComboBox *NewBox(RangeTexts Texts);
    void AddOkCancel(QGridLayout *grid, int row);
    // Derived dialogs that refuse more call this first.
    bool FormCloseQuery() override;

private:
    RangeTexts texts_;
};

// "Välj period för utskrift": From and To for a printout.
class TUtskrValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TUtskrValForm(QWidget *parent = nullptr);
    QLabel *Label3 = nullptr; // the printout's name, set through Choose

    PeriodChoice Choose(const QString &title);
    void ComboBox1Exit();
};

// "Utskrift av veckoblad": one period, preselected with the diary's.
class TDagbokValForm : public Dialog {
    Q_OBJECT
public:
    explicit TDagbokValForm(QWidget *parent = nullptr);
    QLabel *Label3 = nullptr;
    QComboBox *ComboBox1 = nullptr;

    struct Result {
        bool ok = false;
        QString Period;
    };
    Result Choose(const QString &title, const QString &diaryPeriod);

protected:
    // OK is refused while the box holds no period of the time axis.
    bool FormCloseQuery() override;
};

// "Välj för utskrift": the periods and the house of a house printout.
class THSkrValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit THSkrValForm(QWidget *parent = nullptr);
    QLabel *Label3 = nullptr;
    QComboBox *ComboBox3 = nullptr; // houses
    QCheckBox *CheckBox1 = nullptr; // other houses where these batches stand
    QCheckBox *CheckBox2 = nullptr; // print the current batches

    struct Result {
        bool ok = false;
        QString From, To;
        int HouseNr = 0;
        bool OtherHouses = false;    // CheckBox1
        bool CurrentBatches = false; // CheckBox2
    };
    // BatchMode: batches or products in a house (steps 12 and 14), else
    // free area and waste (46 and 47). showCurrentBatches shows CheckBox2.
    Result Choose(const QString &title, bool BatchMode, bool showCurrentBatches);

    void ComboBox1Exit();
    void Button3Click();
    void Button4Click();

protected:
    // OK is refused, after the range's own refusals, while no house is
    // chosen (a plan or house group without houses): the printout would
    // have nothing to print.
    bool FormCloseQuery() override;

private:
    int toStep_ = 12;
    int endStep_ = 14;
};

// "Utskriftsval för Specialarbetslistor": periods and task types.
class TSpecArbValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TSpecArbValForm(QWidget *parent = nullptr);
    QLabel *Label3 = nullptr;
    QLineEdit *Edit1 = nullptr; // task types, "1,3,4"

    struct Result {
        bool ok = false;
        QString From, To, TaskTypes;
    };
    Result Choose(const QString &title);

protected:
    // OK is refused, after the range's own refusal, while the task types
    // hold a piece that is no number.
    bool FormCloseQuery() override;
};

// "Ytbehov": which batches the area-need printout covers.
class TYtUtskForm : public Dialog {
    Q_OBJECT
public:
    explicit TYtUtskForm(QWidget *parent = nullptr);
    QRadioButton *AllBatches = nullptr;
    QRadioButton *ChosenCrops = nullptr;
    QRadioButton *ChosenProducts = nullptr;
    QRadioButton *CropsAndProducts = nullptr;

    struct Result {
        bool ok = false;
        bool PrAlla = false;
        bool PrProdukt = false;
        bool PrOch = false;
    };
    Result Choose();
};

struct WeekChoice {
    bool ok = false;
    QString From, To;
    QString Product; // TUtskrVeckoValForm
    QString Lane;    // TVeckoBanValForm
};

// "Välj veckor för utskrift" with a product.
class TUtskrVeckoValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TUtskrVeckoValForm(QWidget *parent = nullptr);
    QComboBox *ComboBox3 = nullptr; // product codes
    // The product box starts with Product (the first product when it is
    // empty or not in the list).
    WeekChoice Choose(const QString &Product = {});
};

// "Välj vecka för utskrift": one week and, where shown, a crop list.
class TUtskrVeckoValEnForm : public Dialog {
    Q_OBJECT
public:
    explicit TUtskrVeckoValEnForm(QWidget *parent = nullptr);
    QComboBox *ComboBox1 = nullptr;
    QLabel *ListLabel = nullptr;
    QListWidget *ListBox = nullptr; // "konv", "eko", "krydd", "alla"

    struct Result {
        bool ok = false;
        QString Week, List;
    };
    Result Choose(bool showList);

protected:
    // OK is refused while the box holds no week.
    bool FormCloseQuery() override;
};

// "Välj veckor för utskrift" with a lane.
class TVeckoBanValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TVeckoBanValForm(QWidget *parent = nullptr);
    QComboBox *ComboBox3 = nullptr; // lanes
    // The lane box starts with currentLane.
    WeekChoice Choose(const QString &currentLane);
};

// "Banutnyttjande": weeks of the lane use printout.
class TBanUseValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TBanUseValForm(QWidget *parent = nullptr);
    WeekChoice Choose();
    void Button3Click();
};

// What the product dialog starts: the product harvest overview.
struct ProductOverviewRequest {
    QString VeckoBeg, VeckoEnd, ProdKod;
    bool Landscape = false;
};

// "Välj produkt för utskrift": shown without waiting; OK starts the product
// harvest overview and the dialog stays open for further printouts.
class TVeckoProdValForm : public Form {
    Q_OBJECT
public:
    explicit TVeckoProdValForm(QWidget *parent = nullptr);
    QComboBox *ComboBox1 = nullptr; // From week
    QPushButton *Button3 = nullptr;
    QComboBox *ComboBox3 = nullptr; // product codes
    QRadioButton *Staende = nullptr;
    QRadioButton *Liggande = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Starts the printout; empty: the printout is not part of the program
    // yet, which OK says.
    std::function<void(const ProductOverviewRequest &)> StartPrintout;

    void OKClick();
    // The lists and their preselections, made as the dialog is shown. Coming
    // back to it (from a preview) the lists are made again and the week and
    // product the grower chose or typed stay (KeepChoice).
    void Prepare(bool KeepChoice = false);

protected:
    void FormShow() override { Prepare(); }
    void FormActivate() override
    {
        if (ComingBack())
            Prepare(true);
    }
};

extern FormInstance<TUtskrValForm> UtskrValForm;
extern FormInstance<TDagbokValForm> DagbokValForm;
extern FormInstance<THSkrValForm> HSkrValForm;
extern FormInstance<TSpecArbValForm> SpecArbValForm;
extern FormInstance<TYtUtskForm> YtUtskForm;
extern FormInstance<TUtskrVeckoValForm> UtskrVeckoValForm;
extern FormInstance<TUtskrVeckoValEnForm> UtskrVeckoValEnForm;
extern FormInstance<TVeckoBanValForm> VeckoBanValForm;
extern FormInstance<TBanUseValForm> BanUseValForm;
extern FormInstance<TVeckoProdValForm> VeckoProdValForm;

} // namespace brumeo
