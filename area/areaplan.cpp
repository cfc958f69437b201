/*
 * Runs the area planning window, which shows one batch at a time and passes every edit and step to
 * planner_. The window holds a quantity field, three phase rows of period and house fields, step
 * buttons and three status bars. YtPlan sets running_ and starts the planner. Each later step or
 * edit first asks RunGoesOn, which ends the run when the planner's positions or tables are no
 * longer current. Changes run through Shown, which redraws the fields from the planner even when
 * the change throws. Hiding the window ends the run, hides the companion windows and tells the
 * grower about any batch left unbooked.
 */
#include "area/areaplan.h"

#include "area/allhouses.h"
#include "area/diagramchoice.h"
#include "area/plotbatches.h"
#include "area/valjplanomg.h"
#include "core/messages.h"
#include "core/model/quantitytext.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/text/numformat.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/numericfield.h"
#include "platform/ui/openedits.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TAreaPlanning> AreaPlanning;

namespace {

// The unit of Antal by crop type 1..8. Antal counts thousands of the
// type's unit (hectares themselves for field vegetables), and the unit says
// so.
QString UnitText(int KulturTyp)
{
    static const char *const swedish[] = {"1000 plantor", "1000 m²",        "1000 m²",
                                          "ha",           "1000 lådor",     "1000 sängm.",
                                          "1000 plantor", "thousand plants"};
    static const char *const english[] = {"1000 plants", "1000 m²",        "1000 m²",
                                          "ha",          "1000 boxes",     "1000 bed m.",
                                          "1000 plants", "thousand plants"};
    // A crop type outside 1..8 gives an empty unit, which ShowFields shows as no unit in Label6
    // and on the Max button.
    if (KulturTyp < 1 || KulturTyp > 8)
        return QString();
    return ProgramText(swedish[KulturTyp - 1], english[KulturTyp - 1]);
}

QLabel *StatusLabel(QStatusBar *bar)
{
    // Each bar gets a single stretching label. TextOf and SetStatus find it with findChild, so
    // StatusLabel must have run on a bar before either is used on it.
    auto *label = new QLabel(bar);
    bar->addWidget(label, 1);
    bar->setSizeGripEnabled(false);
    return label;
}

QLabel *TextOf(QStatusBar *bar)
{
    return bar->findChild<QLabel *>();
}

void SetStatus(QStatusBar *bar, const QString &text, const QString &style = QString())
{
    QLabel *label = TextOf(bar);
    label->setText(text);
    label->setStyleSheet(style);
    // The label is painted at once, so the text shows during long synchronous steps under the wait
    // cursor, before control returns to the event loop.
    label->repaint();
}

// Red marks the current batch and the last-batch note; bold red marks refusals in status bar 3.
const QString kRed = QStringLiteral("color: red;");
const QString kBoldRed = QStringLiteral("color: red; font-weight: bold;");

} // namespace

TAreaPlanning::TAreaPlanning(CalcState &State, TDataModule3 &Loader, Connection &Conn,
                             QWidget *parent)
    : Form(parent), source_(State, Loader, Conn), planner_(State, source_)
{
    setObjectName(QStringLiteral("AreaPlanning"));
    SetKeyPreview(true);

    Label2 = new QLabel(this);
    OvcNumericField1 = new NumericField(this);
    OvcNumericField1->setObjectName(QStringLiteral("OvcNumericField1"));
    OvcNumericField1->SetPicture(QStringLiteral("######.###"));
    Label2->setBuddy(OvcNumericField1);
    Label6 = new QLabel(this);
    Label6->setMinimumWidth(110);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Max ="), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumWidth(130);

    Label4 = new QLabel(this);
    Label5 = new QLabel(this);
    // Read-only fields take no focus and get a grey background. The period fields 2, 3, 6 and 9
    // are for display only; 5 and 8 take move points and 4, 7 and 10 take house rows.
    const auto edit = [this](const char *name, bool editable, int width) {
        auto *e = new MaskEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(width);
        if (!editable) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            QPalette p = e->palette();
            p.setColor(QPalette::Base, Qt::lightGray);
            e->setPalette(p);
        }
        return e;
    };
    MaskEdit2 = edit("MaskEdit2", false, 60);
    MaskEdit3 = edit("MaskEdit3", false, 60);
    MaskEdit4 = edit("MaskEdit4", true, 200);
    MaskEdit5 = edit("MaskEdit5", true, 60);
    MaskEdit6 = edit("MaskEdit6", false, 60);
    MaskEdit7 = edit("MaskEdit7", true, 200);
    MaskEdit8 = edit("MaskEdit8", true, 60);
    MaskEdit9 = edit("MaskEdit9", false, 60);
    MaskEdit10 = edit("MaskEdit10", true, 200);
    // Move points are limited to 5 characters, which matches the 5-character compare in
    // MovePointExit.
    LimitTextWidth(*MaskEdit5, 5);
    LimitTextWidth(*MaskEdit8, 5);
    for (MaskEdit *e : {MaskEdit4, MaskEdit7, MaskEdit10})
        LimitTextWidth(*e, 21);

    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("|<"));
    BitBtn2 = button("BitBtn2", QStringLiteral("<"));
    BitBtn3 = button("BitBtn3", QStringLiteral(">"));
    BitBtn4 = button("BitBtn4", QStringLiteral(">|"));
    SpeedButton1 = button("SpeedButton1", QString());
    SpeedButton2 = button("SpeedButton2", QString());
    SpeedButton3 = button("SpeedButton3", QString());
    SpeedButton4 = button("SpeedButton4", QString());

    StatusBar1 = new QStatusBar(this);
    StatusBar2 = new QStatusBar(this);
    StatusBar3 = new QStatusBar(this);
    for (QStatusBar *bar : {StatusBar1, StatusBar2, StatusBar3})
        StatusLabel(bar);

    auto *top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addWidget(OvcNumericField1);
    top->addWidget(Label6);
    top->addStretch();
    top->addWidget(Button1);
    top->addWidget(Button2);

    auto *phases = new QGridLayout;
    phases->addWidget(Label4, 0, 1, 1, 2);
    phases->addWidget(Label5, 0, 3);
    // Row r is phase r + 1. Its first two columns hold periods and its third holds the phase's
    // house row.
    MaskEdit *const rows[3][3] = {{MaskEdit2, MaskEdit3, MaskEdit4},
                                  {MaskEdit5, MaskEdit6, MaskEdit7},
                                  {MaskEdit8, MaskEdit9, MaskEdit10}};
    for (int r = 0; r < 3; ++r) {
        phases->addWidget(new QLabel(QString::number(r + 1), this), r + 1, 0);
        for (int c = 0; c < 3; ++c)
            phases->addWidget(rows[r][c], r + 1, c + 1);
    }
    phases->setColumnStretch(3, 1);

    auto *steps = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        steps->addWidget(b);
    steps->addStretch();
    for (QPushButton *b : {SpeedButton4, SpeedButton1, SpeedButton2, SpeedButton3})
        steps->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(phases);
    layout->addLayout(steps);
    layout->addWidget(StatusBar1);
    layout->addWidget(StatusBar2);
    layout->addWidget(StatusBar3);

    // The tab order runs only through the editable fields and the step buttons, skipping the
    // read-only period fields.
    setTabOrder(OvcNumericField1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, MaskEdit4);
    setTabOrder(MaskEdit4, MaskEdit5);
    setTabOrder(MaskEdit5, MaskEdit7);
    setTabOrder(MaskEdit7, MaskEdit8);
    setTabOrder(MaskEdit8, MaskEdit10);
    setTabOrder(MaskEdit10, BitBtn1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RestartPlanning(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { PreviousBatch(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { NextBatch(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { GoToLast(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { ToggleWindow(AllHouses); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { ToggleWindow(DiagramChoice); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { ToggleWindow(frmPlotBatches); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });

    // Leaving an editable field takes over its change.
    ExitValidator::Attach(OvcNumericField1, [this] { return QuantityExit(); });
    // The order sets the enteredText_ slots. Move points 1 and 2 use slots 0 and 1 (Move - 1), and
    // house rows 1 to 3 use slots 2 to 4 (Row + 1). Entering a field stores its text, so the exit
    // handlers can tell whether anything was changed.
    MaskEdit *const editable[5] = {MaskEdit5, MaskEdit8, MaskEdit4, MaskEdit7, MaskEdit10};
    for (size_t i = 0; i < 5; ++i)
        AttachEnterEvent(editable[i], [this, i, e = editable[i]] { enteredText_[i] = e->text(); });
    ExitValidator::Attach(MaskEdit5, [this] { return MovePointExit(1, MaskEdit5); });
    ExitValidator::Attach(MaskEdit8, [this] { return MovePointExit(2, MaskEdit8); });
    ExitValidator::Attach(MaskEdit4, [this] { return HouseRowExit(1, MaskEdit4); });
    ExitValidator::Attach(MaskEdit7, [this] { return HouseRowExit(2, MaskEdit7); });
    ExitValidator::Attach(MaskEdit10, [this] { return HouseRowExit(3, MaskEdit10); });

    planner_.On.Refused = [this](PlanRefusal why) { ShowRefusal(why); };
    planner_.On.Redraw = [this](bool newRun) { Redraw(newRun); };
    planner_.On.Loaded = [this] {
        // Nothing of a batch of an earlier run (of another plan, maybe) is
        // shown while the first batches are computed.
        ClearFields();
        if (DiagramChoice)
            DiagramChoice->show();
        show();
        raise();
        activateWindow();
        if (AllHouses) {
            AllHouses->show();
            AllHouses->Diagram->Clear();
        }
    };
    SetCaptions();
    resize(640, 330);
}

void TAreaPlanning::SetCaptions()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(ProgramText("Ytplanering", "Area Planning"));
    const int perYear = Gnd.PeriodsPerYear;
    // For production types 2, 3, 4 and 6 the zero button speaks of area, not batch size.
    const bool area = Gnd.Produktionstyp == 2 || Gnd.Produktionstyp == 3 || Gnd.Produktionstyp == 4
                      || Gnd.Produktionstyp == 6;
    if (english) {
        Label4->setText(perYear == 366  ? "Day"
                        : perYear == 53 ? "Week"
                        : perYear == 12 ? "Month"
                                        : "Time");
        Label2->setText(QStringLiteral("Batch size"));
        Label5->setText(QStringLiteral("Areas"));
        Button1->setText(area ? QStringLiteral("Area = 0") : QStringLiteral("Batch size = 0"));
    } else {
        Label4->setText(perYear == 366  ? "Dag"
                        : perYear == 53 ? "Vecka"
                        : perYear == 12 ? "Månad"
                                        : "Tid");
        Label2->setText(QStringLiteral("&Antal"));
        Label5->setText(QStringLiteral("Ytor"));
        Button1->setText(area ? QStringLiteral("Areal = 0") : QStringLiteral("Antal = 0"));
    }
    // In English, the plain caption set above is replaced by one with an accelerator on B.
    if (english)
        Label2->setText(QStringLiteral("&Batch size"));
    Button1->setToolTip(ProgramText("Ingen odling", "No production"));
    Button2->setToolTip(ProgramText("Fyll valda ytor maximalt", "Fill up chosen areas"));
    BitBtn1->setToolTip(ProgramText("Gå till första kulturomgången", "Go to the first batch"));
    BitBtn2->setToolTip(ProgramText("Föregående kulturomgång", "Previous batch"));
    BitBtn3->setToolTip(ProgramText("Nästa kulturomgång", "Next batch"));
    BitBtn4->setToolTip(ProgramText("Gå till sista kulturomgången", "Go to the last batch"));
    const std::pair<QPushButton *, std::pair<const char *, const char *>> speed[] = {
        {SpeedButton1, {"Visa ytplaneringsbild", "Show area planning window"}},
        {SpeedButton2, {"Visa ytvalsbild", "Show window to choose single area"}},
        {SpeedButton3, {"Visa enskilda ytor", "Show area use for singel area"}},
        {SpeedButton4, {"Gå till omgång", "Choose crop batch to go to"}},
    };
    // Each of these buttons shows its own text as its tooltip as well.
    for (const auto &[b, text] : speed) {
        b->setText(ProgramText(text.first, text.second));
        b->setToolTip(b->text());
    }
}

// ---- Run ---------------------------------------------------------------------------

void TAreaPlanning::YtPlan()
{
    // Pending edits must be taken over first; if one is refused, no run starts.
    if (!SettleOpenEdits())
        return;
    // Line production with house group "0" needs the grower's confirmation before a run starts.
    if (Gnd.Linjeproduktion && Gnd.AktHusGrupp.str().trimmed() == QStringLiteral("0")
        && !AskYes(ProgramText("När Husgrupp är satt till 0 tar planeringsrutinen MYCKET lång tid. "
                               "Vill du fortsätta?",
                               "With the house group set to 0 the planning takes a VERY long time. "
                               "Do you want to continue?")))
        return;
    SetCaptions();
    ClearRefusal();
    WaitCursor wait;
    running_ = true;
    // Start runs inside Shown, so the fields show the planner's first position even if Start
    // throws.
    Shown([this] { planner_.Start(); });
    activateWindow();
    OvcNumericField1->setFocus();
}

void TAreaPlanning::FormShow()
{
    // The current status text is kept, but its red style is set again.
    SetStatus(StatusBar1, TextOf(StatusBar1)->text(), kRed);
    OvcNumericField1->setFocus();
}

// The run ends when the window goes, closed or hidden with the other
// windows ("Stäng alla").
void TAreaPlanning::FormHide()
{
    // A run closed on a refused batch is not done: the grower hears which
    // batch keeps it so.
    const std::optional<RefusedBatch> left =
        running_ && planner_.PositionsCurrent() && planner_.TablesCurrent() ? RefusedHere()
                                                                             : std::nullopt;
    // The run's windows go with it, and the main window hears of the close,
    // also when the plan header cannot be written as the run ends (a full
    // disk): that is told after.
    const auto closeAll = [this] {
        // The source's run ends first, then the companion windows are hidden, and OnClosed comes
        // last.
        source_.EndRun();
        for (Form *w : std::initializer_list<Form *>{frmPlotBatches, DiagramChoice, AllHouses})
            if (w)
                w->hide();
        if (OnClosed)
            OnClosed();
    };
    // If EndRun throws, the windows still close and the error goes on; in that case no left batch
    // is told.
    try {
        EndRun(false);
    } catch (...) {
        closeAll();
        throw;
    }
    closeAll();
    // running_ is false by now, so TellLeft cannot take the run as still standing on the left
    // batch and always tells it.
    TellLeft(left);
}

void TAreaPlanning::EndRun(bool BatchesChanged)
{
    if (!running_)
        return;
    // Clearing running_ first makes any re-entrant EndRun return at once.
    running_ = false;
    // Positions that are no longer current count as changed batches, even when the caller passed
    // false.
    const bool batchesChanged = BatchesChanged || !planner_.PositionsCurrent();
    // A normal end: positions and tables are both current, so the planner closes the ordinary way.
    if (!batchesChanged && planner_.TablesCurrent()) {
        planner_.Close();
        return;
    }
    // The positions and bookings of the run are those of batches that have
    // changed since, or another calculation emptied the bookings: stepping
    // on would place or write the wrong batch, or book into empty houses.
    planner_.CloseOnChangedBatches();
    if (batchesChanged)
        ShowInfoText(ProgramText(
            "Omgångarna har ändrats i ett annat fönster. Ytplaneringen har avslutats och "
            "räknas inte som klar. Starta ytplaneringen igen.",
            "The batches were changed in another window. The area planning has ended and "
            "does not count as done. Start the area planning again."));
    else
        ShowInfoText(ProgramText(
            "En annan beräkning har tömt husens ytor. Ytplaneringen har avslutats och "
            "räknas inte som klar. Starta ytplaneringen igen.",
            "Another calculation has emptied the houses' areas. The area planning has ended "
            "and does not count as done. Start the area planning again."));
}

void TAreaPlanning::BatchesChangedElsewhere()
{
    if (!running_)
        return;
    // running_ is false before hide(), so the ending on hide finds no run, skips EndRun's work and
    // tells no left batch.
    EndRun(true);
    hide();
}

bool TAreaPlanning::RunGoesOn()
{
    // Stale positions or tables end the run and hide the window. Callers stop when false comes
    // back.
    if (running_ && (!planner_.PositionsCurrent() || !planner_.TablesCurrent())) {
        EndRun(false);
        hide();
    }
    return running_;
}

// ---- Showing --------------------------------------------------------------------------

QString TAreaPlanning::StatusText(int Bar) const
{
    QStatusBar *const bars[] = {StatusBar1, StatusBar2, StatusBar3};
    // Bars are numbered 1 to 3; any other number gives an empty text.
    return Bar >= 1 && Bar <= 3 ? TextOf(bars[Bar - 1])->text() : QString();
}

void TAreaPlanning::ShowPosition()
{
    const OmgType &b = CurrentBatch;
    // For example, a 20-character IDK shows its first 18 characters and two spaces, leaving room
    // for 10 characters of ID within the 30.
    SetStatus(StatusBar1, (b.IDK.left(18) + QStringLiteral("  ") + b.ID).left(30), kRed);
    const QString batch = ProgramText("Omg. ", "Batch ") + QString::number(planner_.PlanPos());
    SetStatus(StatusBar2, batch);
}

void TAreaPlanning::ShowLastPosition()
{
    // Does nothing unless the planner stands on the last batch; there it turns bar 2 red with the
    // last-batch note.
    if (!planner_.OnLastPosition())
        return;
    SetStatus(StatusBar2,
              ProgramText("Omg. ", "Batch ") + QString::number(planner_.PlanPos())
                  + ProgramText("  -  Sista omgången", "  -  Last batch"),
              kRed);
}

void TAreaPlanning::ShowFields()
{
    ShowPosition();
    OvcNumericField1->SetAsFloat(CurrentBatch.Antal);
    const std::array<QString, 6> &weeks = planner_.PhaseWeeks();
    // The six period texts fill the grid's first two columns row by row, so entries 2 and 4 land
    // in the editable move-point fields.
    MaskEdit *const weekFields[6] = {MaskEdit2, MaskEdit3, MaskEdit5,
                                     MaskEdit6, MaskEdit8, MaskEdit9};
    for (size_t i = 0; i < 6; ++i)
        weekFields[i]->setText(weeks[i]);
    const HRType &rows = planner_.PhaseHouseRows();
    MaskEdit4->setText(rows[1]);
    // House rows for phases 2 and 3 are shown only when Gnd.MaxFlytt is at least 1 and 2
    // respectively; otherwise the fields stay empty.
    MaskEdit7->setText(Gnd.MaxFlytt >= 1 ? rows[2] : QString());
    MaskEdit10->setText(Gnd.MaxFlytt >= 2 ? rows[3] : QString());
    // The largest quantity in the unit of the quantity field. A batch the
    // calculation refused has neither, and takes no change until it can be
    // computed: its fields are read-only.
    const bool computed = planner_.Computed();
    const QString unit = computed ? UnitText(CurrentCrop.KulturTyp) : QString();
    Button2->setText(
        computed
            ? QStringLiteral("Max = ")
                  + FloatToStrF(planner_.MaxAntal(), FloatFormat::Fixed, 15, 3).rightJustified(9)
                  + (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit))
            : QStringLiteral("Max ="));
    Label6->setText(unit);
    for (QLineEdit *field : std::initializer_list<QLineEdit *>{
             OvcNumericField1, MaskEdit5, MaskEdit8, MaskEdit4, MaskEdit7, MaskEdit10})
        field->setReadOnly(!computed);
    Button1->setEnabled(computed);
    Button2->setEnabled(computed);
    MaskEdit *const editable[5] = {MaskEdit5, MaskEdit8, MaskEdit4, MaskEdit7, MaskEdit10};
    // The entered texts are reset to what was just shown, so a redraw is never taken for an edit
    // when the field is left.
    for (size_t i = 0; i < 5; ++i)
        enteredText_[i] = editable[i]->text();
    // Every step and change ends here, having shown what it did.
    AnnounceStoredRows();
}

void TAreaPlanning::ClearFields()
{
    for (QStatusBar *bar : {StatusBar1, StatusBar2, StatusBar3})
        SetStatus(bar, QString());
    for (QLineEdit *field : std::initializer_list<QLineEdit *>{
             OvcNumericField1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5, MaskEdit6, MaskEdit7,
             MaskEdit8, MaskEdit9, MaskEdit10})
        field->clear();
    Button2->setText(QStringLiteral("Max ="));
    Label6->clear();
}

void TAreaPlanning::Shown(const std::function<void()> &Act)
{
    // The fields are redrawn even when Act throws, so they show the planner's state, and then the
    // error goes on.
    try {
        Act();
    } catch (...) {
        ShowFields();
        throw;
    }
    ShowFields();
}

void TAreaPlanning::AnnounceStoredRows()
{
    // OnRowsStored fires only when the planner's stored-row count differs from the last one
    // announced.
    if (planner_.RowsStored() == rowsAnnounced_)
        return;
    rowsAnnounced_ = planner_.RowsStored();
    if (OnRowsStored)
        OnRowsStored();
}

QString TAreaPlanning::RefusalText(PlanRefusal Why, const QString &Batch) const
{
    switch (Why) {
    case PlanRefusal::NoHouse:
        return ProgramText("Välj odlingsyta", "Choose a growing area");
    case PlanRefusal::PeriodTwice:
        return PeriodTwiceText(Batch);
    case PlanRefusal::NoHouseInPhase:
        return ProgramText("Fas %1 saknar odlingsyta. Välj odlingsyta för fasen!",
                           "Phase %1 has no growing area. Choose a growing area for the phase!")
            .arg(planner_.RefusedPhase());
    case PlanRefusal::NotComputed:
        return ProgramText("Omgången %1 kan inte beräknas och bokas inte. Rätta omgången och gå "
                           "till den igen.",
                           "The batch %1 cannot be computed and is not booked. Mend the batch and "
                           "go to it again.")
            .arg(Batch);
    case PlanRefusal::BadQuantity:
        return planner_.QuantityProblem();
    default:
        // Any refusal not listed above, NoSpace among them, reads as lack of space.
        return ProgramText("Det finns inte plats!", "There is not space for the batch!");
    }
}

void TAreaPlanning::ShowRefusal(PlanRefusal Why)
{
    SetStatus(StatusBar3, RefusalText(Why, CurrentBatchName()), kBoldRed);
    // The refusal goes to bar 3 in bold red with a beep; no box is shown.
    QApplication::beep();
}

QString TAreaPlanning::CurrentBatchName()
{
    return CurrentBatch.IDK.trimmed() + QLatin1Char(' ') + CurrentBatch.ID.trimmed();
}

std::optional<TAreaPlanning::RefusedBatch> TAreaPlanning::RefusedHere() const
{
    // No run, a placed batch, no position yet or a batch without a record number gives no left
    // batch.
    if (!running_ || planner_.BatchPlaced() || planner_.PlanPos() < 1 || CurrentBatch.RNum < 1)
        return std::nullopt;
    const OmgType &b = CurrentBatch;
    const PlanRefusal last = planner_.LastRefusal();
    // An uncomputed batch is NotComputed. A computed one with no recorded refusal is NoSpace;
    // otherwise the last refusal stands.
    const PlanRefusal why = !planner_.Computed()        ? PlanRefusal::NotComputed
                            : last == PlanRefusal::None ? PlanRefusal::NoSpace
                                                        : last;
    return RefusedBatch{b.Recnum, CurrentBatchName(), b.Antal, CurrentCrop.KulturTyp, why};
}

void TAreaPlanning::TellLeft(const std::optional<RefusedBatch> &Left)
{
    // Nothing is told when the run still stands on the same record, for example when PreviousBatch
    // on the first batch moved nowhere.
    if (!Left || (running_ && planner_.PlanPos() >= 1 && CurrentBatch.Recnum == Left->Recnum))
        return;
    // An uncomputed batch is told without its quantity.
    if (Left->Why == PlanRefusal::NotComputed) {
        // Nothing of it was typed or stored here.
        ShowInfoText(ProgramText("Omgång %1 lämnades utan att bokas: %2\n"
                                 "Ytplaneringen är inte klar förrän omgången kan beräknas och "
                                 "får plats.",
                                 "Batch %1 was left without being booked: %2\n"
                                 "The area planning is not done until the batch can be computed "
                                 "and fits.")
                         .arg(Left->Name, RefusalText(Left->Why, Left->Name)));
        return;
    }
    ShowInfoText(ProgramText("Omgång %1 (antal %2) lämnades utan att bokas: %3\n"
                             "Den är sparad så. Ytplaneringen är inte klar förrän omgången "
                             "får plats.",
                             "Batch %1 (batch size %2) was left without being booked: %3\n"
                             "It is stored so. The area planning is not done until the batch "
                             "fits.")
                     .arg(Left->Name,
                          BatchQuantityText(Left->Antal, Left->KulturTyp, QuantityScale::Units)
                              .Text(),
                          RefusalText(Left->Why, Left->Name)));
}

void TAreaPlanning::ClearRefusal()
{
    SetStatus(StatusBar3, QString());
}

void TAreaPlanning::Redraw(bool NewRun)
{
    if (!AllHouses)
        return;
    AllHouses->ReadData();
    const int chosen = DiagramChoice ? DiagramChoice->ChosenIndex() : -1;
    // A new run passes -1 instead of the chosen band.
    AllHouses->Diagram->DrawIt(NewRun ? -1 : chosen);
    PlotSelected();
}

void TAreaPlanning::ToggleWindow(Form *window)
{
    if (window)
        window->setVisible(!window->isVisible());
    activateWindow();
    raise();
}

// ---- The planner's changes -------------------------------------------------------------

// Leaving the quantity field takes the quantity typed (it is stored); when
// the batch does not fit with it, the field is kept to be mended and the
// box says why. A quantity no batch can have is neither taken nor stored.
bool TAreaPlanning::QuantityExit()
{
    const QuantityTaken taken = TakeQuantity();
    if (taken == QuantityTaken::Fits)
        return true;
    // A quantity no batch can have is explained by QuantityRefusal; a quantity that is taken but
    // does not fit is explained by the planner's last refusal. Returning false keeps the field.
    ShowWarning(taken == QuantityTaken::Refused
                    ? QuantityRefusal()
                    : RefusalText(planner_.LastRefusal(), CurrentBatchName()));
    return false;
}

QString TAreaPlanning::QuantityRefusal() const
{
    // The field's own problem with the typed text comes first; the planner's quantity problem is
    // used only when the field has none.
    const QString typed = OvcNumericField1->Problem(ControlCaption(*OvcNumericField1));
    return typed.isEmpty() ? planner_.QuantityProblem() : typed;
}

TAreaPlanning::QuantityTaken TAreaPlanning::TakeQuantity()
{
    // Without a run or a computed batch there is nothing to take, so the field may be left.
    if (!RunGoesOn() || !planner_.Computed())
        return QuantityTaken::Fits;
    // A text that is no number is refused as it stands, never read as 0.
    if (!OvcNumericField1->Problem(QString()).isEmpty())
        return QuantityTaken::Refused;
    const double value = OvcNumericField1->AsFloat();
    // An unchanged quantity is not passed on, so leaving the field costs nothing.
    if (value == CurrentBatch.Antal)
        return QuantityTaken::Fits;
    ClearRefusal();
    if (!PlannedQuantityProblem(value).isEmpty()) {
        // The field keeps what was typed, to be mended; nothing is stored.
        planner_.ChangeQuantity(value);
        return QuantityTaken::Refused;
    }
    bool placed = false;
    Shown([&] { placed = planner_.ChangeQuantity(value); });
    // Shown has drawn the batch's quantity; the typed value is written back into the field.
    OvcNumericField1->SetAsFloat(value);
    return placed ? QuantityTaken::Fits : QuantityTaken::DoesNotFit;
}

// A move point the batch cannot take is refused where it is typed: the
// field keeps the text typed, the move points stay as they were, and the
// box and the status bar say between which periods it must lie.
bool TAreaPlanning::MovePointExit(int Move, MaskEdit *field)
{
    // Only the first 5 characters are compared, matching the field's width limit, so changes past
    // them count as no change.
    const size_t i = static_cast<size_t>(Move - 1);
    const QString text = field->text().left(5);
    // An unchanged field returns before RunGoesOn, so leaving it never ends a stale run.
    if (!running_ || text == enteredText_[i].left(5) || !RunGoesOn())
        return true;
    ClearRefusal();
    MoveChange change = MoveChange::Unchanged;
    try {
        change = planner_.ChangeMovePoint(Move, text);
    } catch (...) {
        // An error from the planner still redraws the fields before it goes on.
        ShowFields();
        throw;
    }
    if (change == MoveChange::Refused) {
        const TAreaPlanner::MoveLimits &limits = planner_.RefusedMoveLimits();
        // Named with the batch, as every window names a batch's refusal.
        const QString why =
            ProgramText("Omgång %1: %2", "Batch %1: %2")
                .arg(CurrentBatchName(),
                     !planner_.RefusedMoveProblem().isEmpty()
                         ? planner_.RefusedMoveProblem()
                         : ProgramText("Flyttpunkten %1 måste ligga efter %2 och får inte ligga "
                                       "efter %3.",
                                       "The move point %1 must lie after %2 and not after %3.")
                               .arg(text.trimmed(), PeriodTextToShort(limits.After),
                                    PeriodTextToShort(limits.NotAfter)));
        SetStatus(StatusBar3, why, kBoldRed);
        ShowWarning(why);
        return false;
    }
    // Fields are redrawn only for a taken move point, so a refused one keeps its typed text.
    ShowFields();
    return true;
}

bool TAreaPlanning::HouseRowExit(int Row, MaskEdit *field)
{
    // House rows 1 to 3 use enteredText_ slots 2 to 4.
    const size_t i = static_cast<size_t>(Row + 1);
    if (!running_ || field->text() == enteredText_[i] || !RunGoesOn())
        return true;
    ClearRefusal();
    // A house-row exit always succeeds; any refusal shows in bar 3 through the planner's Refused
    // callback.
    Shown([&] { planner_.ChangePhaseHouses(Row, field->text()); });
    return true;
}

bool TAreaPlanning::TakeOver(QWidget *field)
{
    // The quantity is taken whether or not the batch fits with it: the
    // step goes on (forward stepping stops on a batch that does not fit).
    // One no batch can have keeps the field, and the step is not made.
    if (field == OvcNumericField1) {
        if (TakeQuantity() != QuantityTaken::Refused)
            return true;
        ShowWarning(QuantityRefusal());
        return false;
    }
    if (field == MaskEdit5)
        return MovePointExit(1, MaskEdit5);
    if (field == MaskEdit8)
        return MovePointExit(2, MaskEdit8);
    if (field == MaskEdit4)
        return HouseRowExit(1, MaskEdit4);
    if (field == MaskEdit7)
        return HouseRowExit(2, MaskEdit7);
    if (field == MaskEdit10)
        return HouseRowExit(3, MaskEdit10);
    // Fields that take no edits, and a null focus, never block a step.
    return true;
}

void TAreaPlanning::Button1Click()
{
    if (!RunGoesOn())
        return;
    ClearRefusal();
    Shown([this] { planner_.ZeroQuantity(); });
}

void TAreaPlanning::Button2Click()
{
    if (!RunGoesOn())
        return;
    ClearRefusal();
    Shown([this] { planner_.FillMax(); });
}

// ---- Stepping ------------------------------------------------------------------------

void TAreaPlanning::NextBatch()
{
    if (!RunGoesOn())
        return;
    // The batch being left is captured before the step, because the step changes the current
    // batch.
    const std::optional<RefusedBatch> left = RefusedHere();
    {
        WaitCursor wait;
        // Until planning has started, the refusal line is kept.
        if (planner_.PlanningStarted())
            ClearRefusal();
        Shown([this] { planner_.NextBatch(); });
        ShowLastPosition();
    }
    TellLeft(left);
}

void TAreaPlanning::PreviousBatch()
{
    if (!RunGoesOn())
        return;
    const std::optional<RefusedBatch> left = RefusedHere();
    bool first = false;
    {
        WaitCursor wait;
        if (planner_.PlanningStarted())
            ClearRefusal();
        // PreviousBatch returns false when there is no earlier batch. The message comes after the
        // wait cursor is gone.
        Shown([&] { first = !planner_.PreviousBatch(); });
    }
    if (first)
        SystemMessageBox(ProgramText("Första omgången", "First batch"),
                         ProgramText("Första omgången", "First batch"));
    TellLeft(left);
    // Reactivates this window after the message box.
    activateWindow();
}

void TAreaPlanning::GoToLast()
{
    if (!RunGoesOn())
        return;
    const std::optional<RefusedBatch> left = RefusedHere();
    {
        WaitCursor wait;
        if (planner_.PlanningStarted())
            ClearRefusal();
        // GoToBatch is given BatchCount(), which this window treats as the last batch.
        Shown([this] { planner_.GoToBatch(planner_.BatchCount()); });
        ShowLastPosition();
    }
    TellLeft(left);
}

void TAreaPlanning::RestartPlanning()
{
    // Unlike the other steps, a restart first settles pending edits and always clears the refusal
    // line.
    if (!SettleOpenEdits())
        return;
    if (!RunGoesOn())
        return;
    const std::optional<RefusedBatch> left = RefusedHere();
    {
        WaitCursor wait;
        ClearRefusal();
        Shown([this] { planner_.RestartPlanning(); });
    }
    TellLeft(left);
}

void TAreaPlanning::SpeedButton4Click()
{
    if (!ValjPlanOmg || !RunGoesOn())
        return;
    // A cancelled choice returns nullopt before the left batch is captured, so nothing is told.
    const std::optional<int> chosen = ValjPlanOmg->Choose(source_.Conn(), CurrentBatch.Recnum);
    if (!chosen)
        return;
    const std::optional<RefusedBatch> left = RefusedHere();
    {
        WaitCursor wait;
        if (planner_.PlanningStarted())
            ClearRefusal();
        Shown([&] { planner_.GoToChosen(*chosen); });
        ShowLastPosition();
    }
    TellLeft(left);
}

bool TAreaPlanning::FormKeyDown(QKeyEvent &event)
{
    const int key = event.key();
    // Only PageUp, PageDown, End and Home step; any other key returns false.
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_End
        && key != Qt::Key_Home)
        return false;
    // A pending edit the field refuses keeps the field, and the key is
    // refused with it: no step is made.
    QWidget *focused = focusWidget();
    if (!TakeOver(focused)) {
        KeepRefusedControl(*focused);
        return true;
    }
    // Home also takes a pending quantity when another field has focus. A refused quantity keeps
    // the quantity field, and no restart follows.
    if (key == Qt::Key_Home && focused != OvcNumericField1
        && TakeQuantity() == QuantityTaken::Refused) {
        ShowWarning(QuantityRefusal());
        KeepRefusedControl(*OvcNumericField1);
        return true;
    }
    switch (key) {
    case Qt::Key_PageUp:
        PreviousBatch();
        break;
    case Qt::Key_PageDown:
        NextBatch();
        break;
    case Qt::Key_End:
        GoToLast();
        break;
    default:
        RestartPlanning();
        break;
    }
    return true;
}

} // namespace brumeo
