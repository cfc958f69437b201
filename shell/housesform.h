#pragma once

// The houses window "Ytor": the plan's growing areas with the heat factor of
// each house computed from its geometry, cover materials, insulation and
// wind; the area-weighted means of all houses; and the plan's heating and
// CO2 settings and the values used for batches that are not placed in
// houses.

#include "core/rules/housemeans.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace brumeo {

class Connection;
class Dataset;
class DbEdit;
class DbGrid;
class DbMemo;
class DbNavigator;
class PageControl;
class SlackHouseMarks;

// ---- The calculations ---------------------------------------------------------

// Inputs of the heat-factor calculation: length L and width B (m), spans n,
// roof angle (degrees), side wall height h (m), U-value of cover 1, share P2
// (%) and U-value of cover 2, share PF (%) and U-value UF of the fixed
// insulation, screen saving S (%), mean wind V (m/s), net share G (%).
struct HeatFactorInputs {
    double L = 0, B = 0, n = 0, Alpha = 0, h = 0, U1 = 0;
    double P2 = 0, U2 = 0, PF = 0, UF = 0, S = 0, V = 0, G = 0;
};

// Reads the input texts in the order above as typed numbers
// (platform/text/typednumber.h). A text among the first six that is not a number stops the
// reading: it and every later input keep their values in Inputs. A text
// among the last seven that is not a number gives 0 for that input alone.
void ReadHeatFactorInputs(const std::array<QString, 13> &Texts, HeatFactorInputs &Inputs);

// The house shell: two sides, two roof halves and two gables (each gable n
// rectangles of the span width and one roof triangle).
struct HouseGeometry {
    double Side = 0, HalfRoof = 0, Gable = 0;
    double Shell = 0;      // A = 2 sides + 2 roof halves + 2 gables
    double Gross = 0;      // L * B
    double Net = 0;        // gross * G / 100
    double ShellRatio = 0; // A / gross; 0 without a floor
    double MeanHeight = 0; // mean air height; 0 without spans
};
HouseGeometry HouseGeometryOf(const HeatFactorInputs &In);

// The heat factor (W/m²/°C): the covers' U-values weighted by their shares,
// the insulated parts (insulation on cover 1 first) with the resistances in
// series, corrected by 8.8 % per m/s of wind above 4 m/s.
double HeatFactorOf(const HeatFactorInputs &In);

// The means (core/rules/housemeans.h) of every visible row of Hus, read
// without moving its cursor.
HouseMeans HouseMeansOf(const Dataset &Hus);

// Rewrites the house-row texts (HusVal0..2) of every batch and growing
// template whose texts differ from those its house choice gives with the
// loaded houses; returns the number of rows written. Progress gets a
// batch's crop and batch code (a template's crop code) now and then. Runs
// in one transaction.
int RebuildHouseRowTexts(Connection &Conn, const std::function<void(const QString &)> &Progress);

// ---- The window ---------------------------------------------------------------------

// What makes a house of a lane its gutter house or its nursery: the hints
// of the house fields that the lane messages ("Barnkammare måste anges för
// vald bana!") are about.
QString LaneGutterHint();
QString LaneNurseryHint();

class TYtor : public Form {
    Q_OBJECT
public:
    explicit TYtor(QWidget *parent = nullptr);
    ~TYtor() override;

    // Reads the inputs from the house's edit fields.
    void DataToKV();
    // Geometry of the house and its results "Glasytor" and the areas.
    void YtKalk();
    // DataToKV, YtKalk, then the heat factor and the shell ratio.
    void KalkVF();
    // Area-weighted means of all houses, shown in "Vägda medelvärden";
    // sets Gnd.TotNettoYta and Gnd.TotBruttoYta.
    void CalcHusMedel();
    // A status text of the house rules in the status line, shown at once.
    void ShowRulesStatus(const QString &text);
    // Unit labels from the fuel and CO2 units of the plan.
    void DisplayLabels();
    // Rewrites the batches' house-row texts (after the houses changed).
    void FixaHusBet();

    // "Överför" of the computed values into the current house.
    void TransferHouseValues();
    // "Överför" of the means into the plan's values for batches outside
    // houses.
    void TransferMeans();

    PageControl *PageControl1;
    QWidget *TabOversikt, *TabYtor, *TabUppv, *TabKommentar;
    DbGrid *DBGrid1;
    DbNavigator *DBNavigator1;
    QStatusBar *StatusBar1;
    // The plan's last house, the slack area of the area calculation: named
    // under the grid (its row shaded) and on its own page.
    QLabel *SlackNote = nullptr, *SlackPageNote = nullptr;

    // Tab "Odlingsytor": Nr, ID, Namn and the thirteen inputs in the order of
    // HeatFactorInputs.
    DbEdit *EditNr, *EditID, *EditNamn;
    std::array<DbEdit *, 13> GeometryEdits;
    QLabel *LabelSidor, *LabelGavlar, *LabelTak;
    QLabel *LabelNetto, *LabelBrutto, *LabelLuftvolym, *LabelVarmefaktor, *LabelMantel;
    QPushButton *ButtonOverfor;
    // Group "Marvo" (line production): "Antal rännor" and "Brickor i BK",
    // which make a house of a lane its gutter house or its nursery.
    QGroupBox *MarvoGroup = nullptr;
    DbEdit *EditRannAnt = nullptr, *EditBrickorIBK = nullptr;

    // Tab "Uppvärmningssystem": the plan's settings (in the order of the
    // table of settings) and the means.
    QLineEdit *EditBransletyp, *EditBransleenhet, *EditEnergiinnehall, *EditVerkningsgrad,
        *EditVarmeandel, *EditCO2Kalla, *EditCO2Enhet, *EditCO2Innehall, *EditCO2Energi,
        *EditBelysning, *EditCO2Upptag, *EditLuftbyten, *EditLuftvolym, *EditVarmefaktor,
        *EditVavbesparing, *EditBruttoNetto, *EditMantelBotten, *EditKorrigering;
    QLabel *LabelEnergiEnhet, *LabelCO2Enhet, *LabelCO2EnergiEnhet;
    QLabel *MeanWatt, *MeanCO2, *MeanLuftbyten, *MeanLuftvolym, *MeanVarmefaktor, *MeanVav,
        *MeanBruttoNetto, *MeanMantel;
    QPushButton *ButtonOverforMedel;

    DbMemo *MemoKommentar;

protected:
    void FormShow() override;
    void FormHide() override;
    void FormActivate() override;
    // A house being edited is stored first; one the rules refuse (their
    // message shown) keeps the window open on it for correction.
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget *BuildOverview();
    QWidget *BuildHouseTab();
    QWidget *BuildHeatingTab();
    QWidget *BuildNotesTab();
    void FillHeatingFields();
    // Writes the header when Gnd differs from Before: what the window
    // stored in it is read back by a command that reads the plan again
    // meanwhile (a printout, the area planning).
    static void WriteWhenChanged(const QByteArray &Before);
    void PostHouse();
    // Posts a pending house row, or cancels it when it cannot be posted.
    void SettleHouse();
    void SetEnglishTexts(bool English);

    HeatFactorInputs inputs_;
    HouseGeometry geometry_;
    HouseMeans means_;
    QWidget *climatePanel_ = nullptr;
    std::array<QLabel *, 6> notesLabels_{}; // key captions of the notes tab
    QWidget *previousPage_ = nullptr;
    std::unique_ptr<SlackHouseMarks> slackMarks_;
};

extern FormInstance<TYtor> Ytor;

} // namespace brumeo
