#pragma once

// "Area Planning": places the plan's batches one by one into the houses
// chosen for each phase (the run itself is TAreaPlanner). The window shows
// the current batch, its quantity with the largest quantity that fits
// ("Max ="), its phase weeks and the houses of its first three phases, and
// takes the planner's changes; three status bars name the batch, the
// position and a refusal. Page Up, Page Down, Home and End step through the
// batches from any field. Speed buttons show and hide the chart windows
// "All areas", "Diagram choice" and "Alla omgångar".

#include "area/planning/areaplanner.h"
#include "area/planning/planrowsource.h"
#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QStatusBar;

namespace brumeo {

class Connection;
class MaskEdit;
class NumericField;
class TDataModule3;

class TAreaPlanning : public Form {
    Q_OBJECT
public:
    TAreaPlanning(CalcState &State, TDataModule3 &Loader, Connection &Conn,
                  QWidget *parent = nullptr);

    // Starts a planning run (the menu item "Ytplanering" and the main
    // window's button "Ytor ej kontrollerade").
    void YtPlan();

    // Batches were made, moved or deleted by another window (a command, the
    // crop form): a run on ends, not counted as done, and says so.
    void BatchesChangedElsewhere();

    TAreaPlanner &Planner() { return planner_; }
    // Run when the window closes (the main window updates its button
    // "Ytor ej kontrollerade").
    std::function<void()> OnClosed;
    // Run after a step or a change of the planner that stored batch rows
    // (their house choices, move points or quantities), so that the other
    // windows open on a batch read them again.
    std::function<void()> OnRowsStored;
    // The text of status bar 1, 2 or 3.
    QString StatusText(int Bar) const;

    NumericField *OvcNumericField1 = nullptr; // the quantity
    QLabel *Label2 = nullptr;                 // "Antal"
    QLabel *Label4 = nullptr;                 // the period kind
    QLabel *Label5 = nullptr;                 // "Ytor"
    QLabel *Label6 = nullptr;                 // unit of the crop type
    // Phase weeks: phase 1 from/to, phase 2 from/to, phase 3 from/to; the
    // starts of phases 2 and 3 (the first two move points) can be edited.
    MaskEdit *MaskEdit2 = nullptr, *MaskEdit3 = nullptr;
    MaskEdit *MaskEdit5 = nullptr, *MaskEdit6 = nullptr;
    MaskEdit *MaskEdit8 = nullptr, *MaskEdit9 = nullptr;
    // House rows of phases 1 to 3.
    MaskEdit *MaskEdit4 = nullptr, *MaskEdit7 = nullptr, *MaskEdit10 = nullptr;
    QPushButton *Button1 = nullptr; // "Antal = 0"
    QPushButton *Button2 = nullptr; // "Max ="
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;
    QPushButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *SpeedButton4 = nullptr;
    QStatusBar *StatusBar1 = nullptr, *StatusBar2 = nullptr, *StatusBar3 = nullptr;

    // The buttons and keys.
    void Button1Click();
    void Button2Click();
    void NextBatch();
    void PreviousBatch();
    void GoToLast();
    void RestartPlanning();
    void SpeedButton4Click();

protected:
    void FormShow() override;
    void FormHide() override;
    bool FormKeyDown(QKeyEvent &event) override;

private:
    void SetCaptions();
    // Ends a run on; one whose batches changed under it (told, or found
    // when BatchList no longer holds its positions) or whose bookings
    // another calculation emptied with a message.
    void EndRun(bool BatchesChanged);
    // Whether a step or a change may act: a run is on and its positions
    // and bookings still hold; otherwise a run on is ended and the window
    // closed.
    bool RunGoesOn();
    void ShowPosition();
    void ShowLastPosition();
    void ShowFields();
    // Empties the fields and status bars.
    void ClearFields();
    // Runs a step or change of the planner, then shows where the run
    // stands, also when it fails on the way (the error then goes on): the
    // fields never show a batch the run has left.
    void Shown(const std::function<void()> &Act);
    // OnRowsStored, when the planner stored rows since it was last run.
    void AnnounceStoredRows();
    // The refusal's text; Batch names the batch refused ("crop batch").
    QString RefusalText(PlanRefusal Why, const QString &Batch) const;
    static QString CurrentBatchName();
    void ShowRefusal(PlanRefusal Why);
    // The current batch when the run stands on it refused (stored as the
    // planner left it, not booked); none otherwise.
    struct RefusedBatch {
        int Recnum = 0;
        QString Name;
        double Antal = 0;
        int KulturTyp = 0; // the batch's crop type: the unit of Antal
        PlanRefusal Why = PlanRefusal::None;
    };
    std::optional<RefusedBatch> RefusedHere() const;
    // Tells the grower, when the run no longer stands on Left, that it was
    // left without a booking: a batch that does not fit is stored as typed,
    // and the planning cannot count as done while it does not fit.
    void TellLeft(const std::optional<RefusedBatch> &Left);
    void ClearRefusal();
    void Redraw(bool NewRun);
    void ToggleWindow(Form *window);
    // The edit of a field taken over as when it is left; false when the
    // field keeps the focus.
    bool TakeOver(QWidget *field);
    bool QuantityExit();
    // The quantity typed taken over: stored, the batch booked with it or
    // refused (it does not fit); or refused as no batch's quantity (not
    // stored, the status bar says why).
    enum class QuantityTaken { Fits, DoesNotFit, Refused };
    QuantityTaken TakeQuantity();
    // Why the quantity typed is refused: the field's text is no number, or
    // the batch cannot have it.
    QString QuantityRefusal() const;
    bool MovePointExit(int Move, MaskEdit *field);
    bool HouseRowExit(int Row, MaskEdit *field);

    PlanRowSource source_;
    TAreaPlanner planner_;
    bool running_ = false;
    std::uint64_t rowsAnnounced_ = 0;
    // The text of each editable field when it got the focus.
    std::array<QString, 5> enteredText_;
};

extern FormInstance<TAreaPlanning> AreaPlanning;

} // namespace brumeo
