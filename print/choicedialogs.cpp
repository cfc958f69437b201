/*
 * Choice dialogs ask what a printout covers: period or week ranges, a single period or week, a
 * house, task types, which batches to include, or a product with its orientation. RangeDialog
 * supplies the From and To boxes, each with a step button that exchanges its caption with the box.
 * Its close check refuses OK until both boxes hold acceptable texts in order. Subclasses lay out
 * their own fields and can rewire the step buttons. Each Choose fills the widgets, runs ShowModal
 * and then reads the widgets back, whether or not OK was pressed. TVeckoProdValForm is a plain
 * form instead: its OK hands a request to StartPrintout.
 */
#include "print/choicedialogs.h"

#include "core/db/maindatamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/day.h"
#include "core/time/periods.h"
#include "platform/ui/application.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/keyeditems.h"
#include "print/core/periodchoice.h"
#include "print/core/utskrifter.h"
#include "print/work/worktexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

FormInstance<TUtskrValForm> UtskrValForm;
FormInstance<TDagbokValForm> DagbokValForm;
FormInstance<THSkrValForm> HSkrValForm;
FormInstance<TSpecArbValForm> SpecArbValForm;
FormInstance<TYtUtskForm> YtUtskForm;
FormInstance<TUtskrVeckoValForm> UtskrVeckoValForm;
FormInstance<TUtskrVeckoValEnForm> UtskrVeckoValEnForm;
FormInstance<TVeckoBanValForm> VeckoBanValForm;
FormInstance<TBanUseValForm> BanUseValForm;
FormInstance<TVeckoProdValForm> VeckoProdValForm;

namespace {

// Opens the calendar on a double click in a box and writes the chosen day
// into it in the box's kind: the plan's period of the day (the day in a
// plan of days, its week or month in a plan of weeks or months), or its
// week. A cancelled calendar leaves the box as it was.
class CalendarOnDoubleClick : public QObject {
public:
    // Parented to the box, so the filter is destroyed with it.
    CalendarOnDoubleClick(QComboBox *box, RangeTexts texts) : QObject(box), box_(box), texts_(texts)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Every other event passes on untouched.
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        RunReported([this] {
            // The calendar always opens at today, not at the box's current text.
            QDate date = QDate::currentDate();
            if (PickDate(date))
                box_->setCurrentText(texts_ == RangeTexts::Weeks
                                         ? WeekOfDate(date)
                                         : DatePeriodText(date, Gnd.PeriodsPerYear));
        });
        // Consuming the double click keeps the line edit from also acting on it.
        return true;
    }

private:
    QComboBox *box_;
    RangeTexts texts_;
};

// The arrow keys of an editable box step from the text it shows: a period
// typed, preselected or taken from a button is found in the list first, so
// that Down gives the period after it, not the one after the list's first.
class StepsFromShownText : public QObject {
public:
    explicit StepsFromShownText(QComboBox *box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                              key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
            // Alt with an arrow opens the drop-down list, so those keys are left alone.
            if (step && !(key->modifiers() & Qt::AltModifier)) {
                // An exact match of the trimmed text is needed. Without one the index stays, and
                // the step starts from it.
                const int at = box_->findText(box_->currentText().trimmed(), Qt::MatchExactly);
                if (at >= 0 && at != box_->currentIndex())
                    box_->setCurrentIndex(at);
            }
        }
        // Never consumes the key: the box then steps from the index just set.
        return false;
    }

private:
    QComboBox *box_;
};

// An editable drop-down of texts: a period can be typed or picked. What is
// typed stands as typed: no completion from the list, which would read
// "2027-1" as "2027-10", or replace a proposal shown selected by the list's
// first item, and take the first Enter for itself instead of OK.
QComboBox *EditableBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Enter does not add a typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    auto *steps = new StepsFromShownText(box);
    // Watches both the box and its line edit, so the key is caught whichever one receives it.
    box->installEventFilter(steps);
    box->lineEdit()->installEventFilter(steps);
    return box;
}

// "OK" (the default button) and "Avbryt", right-aligned, bound to the
// dialog's results.
QHBoxLayout *OkCancelButtons(Dialog &d, QPushButton **okOut = nullptr,
                             QPushButton **cancelOut = nullptr)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), &d);
    auto *cancel = new QPushButton(ProgramText("Avbryt", "Cancel"), &d);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    d.SetButtonResult(ok, ModalResult::Ok);
    d.SetButtonResult(cancel, ModalResult::Cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The out-pointers are optional; RangeDialog keeps both buttons.
    if (okOut)
        *okOut = ok;
    if (cancelOut)
        *cancelOut = cancel;
    return buttons;
}

void SetList(QComboBox *box, const QStringList &list, const QString &text)
{
    box->clear();
    box->addItems(list);
    // On an editable box the text is set even when the list lacks it.
    box->setCurrentText(text);
}

QStringList ColumnTexts(const QString &sql, const QString &field, const SqlParams &params = {})
{
    QStringList list;
    // Without an open connection the list is empty and no query runs.
    if (!MastData || !MastData->ADOConn.isOpen())
        return list;
    // Uses the module's shared Query1 and closes it after reading, so a caller must not have it
    // open.
    Dataset &q = MastData->Query1;
    OpenSQL(q, sql, params);
    for (q.First(); !q.Eof(); q.Next())
        list << q.FieldByName(field).AsString().trimmed();
    q.Close();
    return list;
}

QLabel *AddLabel(QGridLayout *grid, const QString &text, int row, int col, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text);
    if (buddy)
        label->setBuddy(buddy);
    grid->addWidget(label, row, col);
    return label;
}

QLabel *TitleLabel(QGridLayout *grid)
{
    auto *label = new QLabel;
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // The title spans the three columns of row 0.
    grid->addWidget(label, 0, 0, 1, 3);
    return label;
}

} // namespace

// ------------------------------------------------------------ RangeDialog

RangeDialog::RangeDialog(QWidget *parent, RangeTexts Texts) : Dialog(parent), texts_(Texts)
{
    // Both boxes and both buttons are created here; each subclass places them in its own grid.
    ComboBox1 = NewBox(Texts);
    ComboBox2 = NewBox(Texts);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Button3 = new QPushButton(this);
    Button4 = new QPushButton(this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    // The step buttons are for the mouse: Tab goes from From to To and on to
    // the dialog's next field, so that a text typed on after Tab lands there
    // and Enter presses OK, where a step button with the focus took a space
    // or Enter as its click and silently exchanged a period.
    Button3->setFocusPolicy(Qt::NoFocus);
    Button4->setFocusPolicy(Qt::NoFocus);
    // By default each button exchanges its caption with its box; THSkrValForm and TBanUseValForm
    // disconnect this and connect their own handlers.
    connect(Button3, &QPushButton::clicked, this,
            Reported([this] { Exchange(ComboBox1, Button3); }));
    connect(Button4, &QPushButton::clicked, this,
            Reported([this] { Exchange(ComboBox2, Button4); }));
}

QComboBox *RangeDialog::NewBox(RangeTexts Texts)
{
    QComboBox *box = EditableBox(this);
    box->setMinimumContentsLength(10);
    box->setToolTip(
        ProgramText("Dubbelklicka för att visa kalender", "Double-click to show the calendar"));
    // The calendar filter sits on the line edit, where double clicks land.
    box->lineEdit()->installEventFilter(new CalendarOnDoubleClick(box, Texts));
    return box;
}

// Clicking twice restores both: a box with "2025-3" and a button with "2025-1" become "2025-1" and
// "2025-3".
void RangeDialog::Exchange(QComboBox *box, QPushButton *button)
{
    const QString text = box->currentText();
    box->setCurrentText(button->text());
    button->setText(text);
}

void RangeDialog::FillRange(const QStringList &list, const QString &from, const QString &to)
{
    SetList(ComboBox1, list, from);
    SetList(ComboBox2, list, to);
}

namespace {

// Takes the box's text unless Problem says why not: then the box says so,
// and the text is selected to be typed over.
bool Taken(QComboBox *box, const QString &problem)
{
    // An empty problem text means the text is accepted.
    if (problem.isEmpty())
        return true;
    ShowInfo(0, problem);
    box->setFocus();
    box->lineEdit()->selectAll();
    return false;
}

// OK is refused while the box holds no period (or week) that a printout
// can take.
bool BoxTaken(QComboBox *box, const QString &field, bool weeks)
{
    return Taken(box, ChosenTextProblem(box->currentText(), field, weeks));
}

} // namespace

// Cancel always closes. OK checks From, then To, then their order. The && stops at the first
// refusal, so only one message shows and only that box takes the focus.
bool RangeDialog::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    const bool weeks = texts_ == RangeTexts::Weeks;
    return BoxTaken(ComboBox1, ProgramText("Fr.o.m", "From"), weeks)
           && BoxTaken(ComboBox2, ProgramText("T.o.m", "To"), weeks)
           && Taken(ComboBox2, RangeOrderProblem(ComboBox1->currentText(),
                                                 ComboBox2->currentText(), weeks));
}

void RangeDialog::AddOkCancel(QGridLayout *grid, int row)
{
    // The buttons span the grid's three columns in the given row.
    grid->addLayout(OkCancelButtons(*this, &OkButton, &CancelButton), row, 0, 1, 3);
}

namespace {

// Labels, boxes and step buttons of a From/To dialog in rows 1 and 2.
void LayOutRange(RangeDialog &d, QGridLayout *grid, int firstRow)
{
    // The buddies make the & letters move the focus to the boxes.
    AddLabel(grid, ProgramText("&Fr.o.m", "&From"), firstRow, 0, d.ComboBox1);
    grid->addWidget(d.ComboBox1, firstRow, 1);
    grid->addWidget(d.Button3, firstRow, 2);
    AddLabel(grid, ProgramText("&T.o.m", "&To"), firstRow + 1, 0, d.ComboBox2);
    grid->addWidget(d.ComboBox2, firstRow + 1, 1);
    grid->addWidget(d.Button4, firstRow + 1, 2);
}

// Leaving a box runs its exit rule.
class OnFocusOut : public QObject {
public:
    OnFocusOut(QComboBox *box, std::function<void()> exit) : QObject(box), exit_(std::move(exit))
    {
        // Installed on the line edit too, since that is where the focus sits while editing.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            RunReported(exit_);
        // Returns false, so the focus change itself goes ahead.
        return false;
    }

private:
    std::function<void()> exit_;
};

} // namespace

// ---------------------------------------------------------- TUtskrValForm

TUtskrValForm::TUtskrValForm(QWidget *parent) : RangeDialog(parent)
{
    setObjectName(QStringLiteral("UtskrValForm"));
    setWindowTitle(ProgramText("Välj period för utskrift", "Choose the periods to print"));
    auto *grid = new QGridLayout(this);
    Label3 = TitleLabel(grid);
    LayOutRange(*this, grid, 1);
    AddOkCancel(grid, 3);
    // Only From has an exit rule; leaving To changes nothing.
    new OnFocusOut(ComboBox1, [this] { ComboBox1Exit(); });
}

void TUtskrValForm::ComboBox1Exit()
{
    // Only a period the dialog takes moves To along: a text OK refuses (and
    // the refusal's box takes the focus from From) leaves To as it was.
    if (ChosenTextProblem(ComboBox1->currentText(), ProgramText("Fr.o.m", "From"), false).isEmpty()
        && ComboBox1->currentText() > ComboBox2->currentText())
        ComboBox2->setCurrentText(ComboBox1->currentText());
}

PeriodChoice TUtskrValForm::Choose(const QString &title)
{
    Label3->setText(title);
    const QString start = TUtskrifter::PlanStartText();
    const QString end = TUtskrifter::PlanEndText();
    const QString from = PreselectedFrom(start, end, CurrentPeriodText());
    // In line production To starts seven periods after From; otherwise it equals From.
    const QString to = Gnd.Linjeproduktion ? PeriodStepsAfter(from, 7) : from;
    FillRange(AxisPeriodTexts(), from, to);
    // The buttons start at the plan's first and last periods, so a click exchanges the box with
    // one of them.
    Button3->setText(start);
    Button4->setText(end);
    ComboBox1->setFocus();
    PeriodChoice c;
    c.ok = ShowModal() == ModalResult::Ok;
    // The texts are read even after Cancel; the ok flag tells the caller whether to use them.
    c.From = ComboBox1->currentText().trimmed();
    c.To = ComboBox2->currentText().trimmed();
    return c;
}

// --------------------------------------------------------- TDagbokValForm

TDagbokValForm::TDagbokValForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("DagbokValForm"));
    setWindowTitle(ProgramText("Utskrift av veckoblad", "Print of the week sheet"));
    auto *grid = new QGridLayout(this);
    Label3 = TitleLabel(grid);
    ComboBox1 = EditableBox(this);
    AddLabel(grid, ProgramText("&Period", "&Period"), 1, 0, ComboBox1);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addLayout(OkCancelButtons(*this), 2, 0, 1, 2);
}

bool TDagbokValForm::FormCloseQuery()
{
    // The single box goes through the same period check as a range box.
    return GetModalResult() != ModalResult::Ok
           || BoxTaken(ComboBox1, ProgramText("Period", "Period"), false);
}

TDagbokValForm::Result TDagbokValForm::Choose(const QString &title, const QString &diaryPeriod)
{
    Label3->setText(title);
    // The diary's period is proposed as typed, even when the axis list lacks it.
    SetList(ComboBox1, AxisPeriodTexts(), diaryPeriod);
    ComboBox1->setFocus();
    Result r;
    r.ok = ShowModal() == ModalResult::Ok;
    r.Period = ComboBox1->currentText().trimmed();
    return r;
}

// ----------------------------------------------------------- THSkrValForm

THSkrValForm::THSkrValForm(QWidget *parent) : RangeDialog(parent)
{
    setObjectName(QStringLiteral("HSkrValForm"));
    setWindowTitle(ProgramText("Välj för utskrift", "Choose what to print"));
    auto *grid = new QGridLayout(this);
    Label3 = TitleLabel(grid);
    AddLabel(grid, ProgramText("&Fr.o.m", "&From"), 1, 0, ComboBox1);
    grid->addWidget(ComboBox1, 1, 1);
    AddLabel(grid, ProgramText("&T.o.m", "&To"), 2, 0, ComboBox2);
    grid->addWidget(ComboBox2, 2, 1);
    grid->addWidget(Button4, 2, 2);
    AddLabel(grid, ProgramText("Snabbval av slutperiod", "Quick choice of the last period"), 3, 1);
    grid->addWidget(Button3, 3, 2);
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    AddLabel(grid, ProgramText("&Odlingsyta", "&Growing area"), 4, 0, ComboBox3);
    grid->addWidget(ComboBox3, 4, 1, 1, 2);
    AddLabel(grid, ProgramText("Ta även med andra hus där ", "Also take other houses where "), 5, 0,
             nullptr);
    CheckBox1 = new QCheckBox(
        ProgramText("dessa omgångar samtidigt står", "these batches stand at the same time"), this);
    grid->addWidget(CheckBox1, 5, 1, 1, 2);
    CheckBox2 =
        new QCheckBox(ProgramText("Skriv ut aktuella omgångar", "Print the current batches"), this);
    grid->addWidget(CheckBox2, 6, 1, 1, 2);
    AddOkCancel(grid, 7);
    // The step buttons here set To instead of exchanging.
    Button3->disconnect(this);
    Button4->disconnect(this);
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Reported([this] { Button4Click(); }));
    new OnFocusOut(ComboBox1, [this] { ComboBox1Exit(); });
}

THSkrValForm::Result THSkrValForm::Choose(const QString &title, bool BatchMode,
                                          bool showCurrentBatches)
{
    // Batch mode sets To 12 periods after the start and makes each quick step 14; otherwise the
    // figures are 46 and 47.
    toStep_ = BatchMode ? 12 : 46;
    endStep_ = BatchMode ? 14 : 47;
    Label3->setText(title);
    CheckBox2->setVisible(showCurrentBatches);
    const QString start = TUtskrifter::PlanStartText();
    const QString end = TUtskrifter::PlanEndText();
    const QString to = PeriodStepsAfter(start, toStep_);
    FillRange(AxisPeriodTexts(), start, to);

    // The houses of the current group, all houses for group "0".
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    QStringList houses;
    if (MastData && MastData->ADOConn.isOpen()) {
        Dataset &q = MastData->Query1;
        // An empty group also lists every house.
        if (group != QLatin1String("0") && !group.isEmpty())
            OpenSQL(
                q,
                QStringLiteral(
                    "SELECT Hus.Nr, Hus.ID FROM Hus INNER JOIN HusGHus ON HusGHus.HusNr = Hus.Nr "
                    "WHERE HusGHus.HusGId = ? ORDER BY Nr"),
                {group});
        else
            OpenSQL(q, QStringLiteral("SELECT Nr, ID FROM Hus ORDER BY Nr"));
        for (q.First(); !q.Eof(); q.Next())
            houses << QStringLiteral("%1   - %2")
                          .arg(q.FieldByName(QStringLiteral("Nr")).AsInteger())
                          .arg(q.FieldByName(QStringLiteral("ID")).AsString().trimmed());
        q.Close();
    }
    ComboBox3->clear();
    ComboBox3->addItems(houses);
    // No houses leaves no selection, and FormCloseQuery then refuses OK.
    ComboBox3->setCurrentIndex(houses.isEmpty() ? -1 : 0);
    Button4->setText(end);
    // The quick-choice button starts one quick step beyond To; PeriodStepsAfter also receives the
    // plan's end.
    Button3->setText(PeriodStepsAfter(to, endStep_, end));
    // Every call resets both checkboxes, so earlier choices are not kept.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    ComboBox1->setFocus();

    Result r;
    r.ok = ShowModal() == ModalResult::Ok;
    r.From = ComboBox1->currentText().trimmed();
    r.To = ComboBox2->currentText().trimmed();
    // A text that is not a number gives house 0.
    r.HouseNr = ComboBox3->currentText().left(3).trimmed().toInt();
    r.OtherHouses = CheckBox1->isChecked();
    r.CurrentBatches = CheckBox2->isChecked();
    return r;
}

bool THSkrValForm::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    // The range is checked first; the house is checked only once the range is accepted.
    if (!RangeDialog::FormCloseQuery())
        return false;
    if (ComboBox3->currentIndex() >= 0)
        return true;
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    ShowInfo(0, group.isEmpty() || group == QLatin1String("0")
                    ? ProgramText("Planen har inga hus att välja.", "The plan has no houses to choose.")
                    : ProgramText("Husgrupp %1 har inga hus att välja.",
                                  "House group %1 has no houses to choose.")
                          .arg(group));
    return false;
}

void THSkrValForm::ComboBox1Exit()
{
    const QString to = PeriodStepsAfter(ComboBox1->currentText().trimmed(), toStep_);
    // An empty step result leaves To as it was.
    if (!to.isEmpty())
        ComboBox2->setCurrentText(to);
}

void THSkrValForm::Button3Click()
{
    ComboBox2->setCurrentText(Button3->text());
    // Each click sets To to the caption and then moves the caption one quick step on, so repeated
    // clicks walk To further.
    Button3->setText(PeriodStepsAfter(Button3->text(), endStep_, TUtskrifter::PlanEndText()));
}

void THSkrValForm::Button4Click()
{
    // This button always sets To to the plan's last period; its caption plays no part.
    ComboBox2->setCurrentText(TUtskrifter::PlanEndText());
}

// -------------------------------------------------------- TSpecArbValForm

TSpecArbValForm::TSpecArbValForm(QWidget *parent) : RangeDialog(parent)
{
    setObjectName(QStringLiteral("SpecArbValForm"));
    setWindowTitle(
        ProgramText("Utskriftsval för Specialarbetslistor", "Choices for the special work lists"));
    auto *grid = new QGridLayout(this);
    Label3 = TitleLabel(grid);
    LayOutRange(*this, grid, 1);
    Edit1 = new QLineEdit(this);
    AddLabel(grid, ProgramText("&Välj arbetsmomenttyp", "&Choose the task types"), 3, 0, Edit1);
    grid->addWidget(Edit1, 3, 1);
    AddLabel(grid, ProgramText("(t.ex  1,3,4)", "(e.g.  1,3,4)"), 3, 2);
    AddOkCancel(grid, 4);
}

TSpecArbValForm::Result TSpecArbValForm::Choose(const QString &title)
{
    Label3->setText(title);
    const QString start = TUtskrifter::PlanStartText();
    const QString end = TUtskrifter::PlanEndText();
    const QString from = PreselectedFrom(start, end, CurrentPeriodText());
    // To starts seven periods after From, whatever the production type.
    FillRange(AxisPeriodTexts(), from, PeriodStepsAfter(from, 7));
    Button3->setText(start);
    Button4->setText(end);
    ComboBox1->setFocus();
    Result r;
    r.ok = ShowModal() == ModalResult::Ok;
    r.From = ComboBox1->currentText().trimmed();
    r.To = ComboBox2->currentText().trimmed();
    // The raw text is returned; it is parsed only in FormCloseQuery.
    r.TaskTypes = Edit1->text();
    return r;
}

bool TSpecArbValForm::FormCloseQuery()
{
    if (GetModalResult() != ModalResult::Ok)
        return true;
    if (!RangeDialog::FormCloseQuery())
        return false;
    TaskTypeSet types;
    QString bad;
    // On failure the offending entry is named in the warning, and the task-type field takes the
    // focus.
    if (ParseTaskTypes(Edit1->text(), types, &bad))
        return true;
    ShowWarning(NotATaskTypeText(bad));
    Edit1->setFocus();
    return false;
}

// ------------------------------------------------------------ TYtUtskForm

TYtUtskForm::TYtUtskForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("YtUtskForm"));
    setWindowTitle(ProgramText("Ytbehov", "Area need"));
    auto *layout = new QVBoxLayout(this);
    auto *group =
        new QGroupBox(ProgramText("Val av omgångar som ska tas med", "Batches to include"), this);
    auto *inner = new QVBoxLayout(group);
    AllBatches = new QRadioButton(ProgramText("&Alla omgångar", "&All batches"), group);
    ChosenCrops = new QRadioButton(ProgramText("Valda &kulturer", "Chosen &crops"), group);
    ChosenProducts = new QRadioButton(ProgramText("Valda &produkter", "Chosen &products"), group);
    CropsAndProducts = new QRadioButton(
        ProgramText("&Både kulturer och produkter", "&Both crops and products"), group);
    for (QRadioButton *b : {AllBatches, ChosenCrops, ChosenProducts, CropsAndProducts})
        inner->addWidget(b);
    // All batches is preselected only at construction; a later Choose keeps the last choice.
    AllBatches->setChecked(true);
    layout->addWidget(group);
    layout->addLayout(OkCancelButtons(*this));
}

TYtUtskForm::Result TYtUtskForm::Choose()
{
    Result r;
    r.ok = ShowModal() == ModalResult::Ok;
    // No flag marks chosen crops: when all three are false, that button was the one checked.
    r.PrAlla = AllBatches->isChecked();
    r.PrProdukt = ChosenProducts->isChecked();
    r.PrOch = CropsAndProducts->isChecked();
    return r;
}

// ------------------------------------------------------------ week dialogs

namespace {

QStringList ProductCodes()
{
    // Every column is selected, but only ProduktKod is read, trimmed.
    return ColumnTexts(QStringLiteral("SELECT * FROM Produkter ORDER BY Produktkod"),
                       QStringLiteral("ProduktKod"));
}

} // namespace

TUtskrVeckoValForm::TUtskrVeckoValForm(QWidget *parent) : RangeDialog(parent, RangeTexts::Weeks)
{
    setObjectName(QStringLiteral("UtskrVeckoValForm"));
    setWindowTitle(ProgramText("Välj veckor för utskrift", "Choose the weeks to print"));
    auto *grid = new QGridLayout(this);
    // The product box is not editable: a product can only be picked from the list.
    ComboBox3 = new QComboBox(this);
    AddLabel(grid, ProgramText("Välj &produkt", "Choose the &product"), 0, 0, ComboBox3);
    grid->addWidget(ComboBox3, 0, 1);
    LayOutRange(*this, grid, 1);
    AddOkCancel(grid, 3);
}

namespace {

// Week lists, the From preselection and the step buttons' captions shared
// by the week range dialogs.
void PrepareWeeks(RangeDialog &d)
{
    const QString start = StartWeek();
    const QString end = EndWeek();
    const QStringList weeks = AxisWeekTexts();
    // From is proposed from the start week and today's week, To is the end week, and the buttons
    // show start and end.
    SetList(d.ComboBox1, weeks, PreselectedFromWeek(start, TodayWeek()));
    SetList(d.ComboBox2, weeks, end);
    d.Button3->setText(start);
    d.Button4->setText(end);
    d.ComboBox1->setFocus();
}

WeekChoice ReadWeeks(RangeDialog &d)
{
    WeekChoice c;
    c.ok = d.ShowModal() == ModalResult::Ok;
    c.From = d.ComboBox1->currentText().trimmed();
    c.To = d.ComboBox2->currentText().trimmed();
    return c;
}

} // namespace

WeekChoice TUtskrVeckoValForm::Choose(const QString &Product)
{
    ComboBox3->clear();
    const QStringList products = ProductCodes();
    ComboBox3->addItems(products);
    // A product missing from the list leaves the first item selected.
    ComboBox3->setCurrentIndex(std::max<qsizetype>(0, products.indexOf(Product.trimmed())));
    PrepareWeeks(*this);
    WeekChoice c = ReadWeeks(*this);
    // The product is returned untrimmed, unlike the weeks.
    c.Product = ComboBox3->currentText();
    return c;
}

TUtskrVeckoValEnForm::TUtskrVeckoValEnForm(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("UtskrVeckoValEnForm"));
    setWindowTitle(ProgramText("Välj vecka för utskrift", "Choose the week to print"));
    auto *grid = new QGridLayout(this);
    ComboBox1 = EditableBox(this);
    AddLabel(grid, ProgramText("&Vecka:", "&Week:"), 0, 0, ComboBox1);
    grid->addWidget(ComboBox1, 0, 1);
    ListBox = new QListWidget(this);
    ListBox->addItems({QStringLiteral("konv"), QStringLiteral("eko"), QStringLiteral("krydd"),
                       QStringLiteral("alla")});
    // The first list entry is preselected.
    ListBox->setCurrentRow(0);
    ListBox->setMaximumHeight(90);
    ListLabel = AddLabel(grid, ProgramText("&Lista:", "&List:"), 1, 0, ListBox);
    grid->addWidget(ListBox, 1, 1);
    grid->addLayout(OkCancelButtons(*this), 2, 0, 1, 2);
}

bool TUtskrVeckoValEnForm::FormCloseQuery()
{
    return GetModalResult() != ModalResult::Ok
           || BoxTaken(ComboBox1, ProgramText("Vecka", "Week"), true);
}

TUtskrVeckoValEnForm::Result TUtskrVeckoValEnForm::Choose(bool showList)
{
    ListBox->setVisible(showList);
    ListLabel->setVisible(showList);
    SetList(ComboBox1, AxisWeekTexts(), PreselectedFromWeek(StartWeek(), TodayWeek()));
    ComboBox1->setFocus();
    Result r;
    r.ok = ShowModal() == ModalResult::Ok;
    r.Week = ComboBox1->currentText().trimmed();
    // The list is read only when shown and a row is current; otherwise the result's default stays.
    if (showList && ListBox->currentItem())
        r.List = ListBox->currentItem()->text();
    return r;
}

TVeckoBanValForm::TVeckoBanValForm(QWidget *parent) : RangeDialog(parent, RangeTexts::Weeks)
{
    setObjectName(QStringLiteral("VeckoBanValForm"));
    setWindowTitle(ProgramText("Välj veckor för utskrift", "Choose the weeks to print"));
    auto *grid = new QGridLayout(this);
    ComboBox3 = EditableBox(this);
    AddLabel(grid, ProgramText("Välj &bana", "Choose the &lane"), 0, 0, ComboBox3);
    grid->addWidget(ComboBox3, 0, 1);
    LayOutRange(*this, grid, 1);
    AddOkCancel(grid, 3);
}

WeekChoice TVeckoBanValForm::Choose(const QString &currentLane)
{
    // Each item carries its lane.
    const QStringList lanes =
        ColumnTexts(QStringLiteral("SELECT * FROM HusGrupp ORDER BY ID"), QStringLiteral("ID"));
    SetKeyedItems(*ComboBox3, lanes, lanes);
    ChooseKey(*ComboBox3, currentLane.trimmed());
    PrepareWeeks(*this);
    WeekChoice c = ReadWeeks(*this);
    c.Lane = ChosenKey(*ComboBox3);
    return c;
}

TBanUseValForm::TBanUseValForm(QWidget *parent) : RangeDialog(parent, RangeTexts::Weeks)
{
    setObjectName(QStringLiteral("BanUseValForm"));
    setWindowTitle(ProgramText("Banutnyttjande", "Lane use"));
    auto *grid = new QGridLayout(this);
    auto *title = new QLabel(ProgramText("Välj veckor för utskrift", "Choose the weeks to print"));
    grid->addWidget(title, 0, 0, 1, 3);
    LayOutRange(*this, grid, 1);
    AddOkCancel(grid, 3);
    // Only the From button is rewired; the To button still exchanges with To.
    Button3->disconnect(this);
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
}

void TBanUseValForm::Button3Click()
{
    Exchange(ComboBox1, Button3);
    // The To button keeps the week it shows, so that the two buttons give
    // the weeks they showed when clicked one after the other; only a week
    // before the new From gives way to the 42 weeks from it.
    const QString from = ComboBox1->currentText().trimmed();
    if (Button4->text().trimmed() < from)
        Button4->setText(IsoWeek::FromText(from).Plus(41).Text());
}

WeekChoice TBanUseValForm::Choose()
{
    PrepareWeeks(*this);
    // Overrides the plan-end caption set by PrepareWeeks: the To button offers the 42 weeks from
    // today's week.
    Button4->setText(IsoWeek::FromText(TodayWeek()).Plus(41).Text());
    return ReadWeeks(*this);
}

// ------------------------------------------------------ TVeckoProdValForm

TVeckoProdValForm::TVeckoProdValForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("VeckoProdValForm"));
    setWindowTitle(ProgramText("Välj produkt för utskrift", "Choose the product to print"));
    auto *grid = new QGridLayout(this);
    ComboBox1 = EditableBox(this);
    Button3 = new QPushButton(this);
    // Its caption is a week alone: the hint says what it is for.
    Button3->setToolTip(ProgramText("Byter Fr.o.m mot veckan på knappen (först planens första "
                                    "vecka); ett nytt klick byter tillbaka.",
                                    "Swaps From with the week on the button (at first the plan's "
                                    "first week); a second click swaps back."));
    // The step button is for the mouse, as in the period dialogs: Tab goes
    // from From to the product, where a product typed on lands, never on the
    // button that a space would click, exchanging From unseen.
    Button3->setFocusPolicy(Qt::NoFocus);
    AddLabel(grid, ProgramText("&Fr.o.m", "&From"), 0, 0, ComboBox1);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(Button3, 0, 2);
    // The shared static exchange gives this button the same swap-and-back behaviour as in the
    // range dialogs.
    connect(Button3, &QPushButton::clicked, this,
            Reported([this] { RangeDialog::Exchange(ComboBox1, Button3); }));
    ComboBox3 = new QComboBox(this);
    AddLabel(grid, ProgramText("Välj &produkt", "Choose the &product"), 1, 0, ComboBox3);
    grid->addWidget(ComboBox3, 1, 1, 1, 2);
    auto *group = new QGroupBox(ProgramText("Utskrift", "Printout"), this);
    auto *inner = new QHBoxLayout(group);
    Staende = new QRadioButton(ProgramText("&Stående", "&Portrait"), group);
    Liggande = new QRadioButton(ProgramText("&Liggande", "&Landscape"), group);
    inner->addWidget(Staende);
    inner->addWidget(Liggande);
    Staende->setChecked(true);
    grid->addWidget(group, 2, 0, 1, 3);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(ProgramText("Avbryt", "Cancel"), this);
    OkButton->setDefault(true);
    // OK has no modal result: OKClick runs and the form stays open, while Cancel closes it.
    connect(OkButton, &QPushButton::clicked, this, Reported([this] { OKClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Reported([this] { close(); }));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 3, 0, 1, 3);
}

void TVeckoProdValForm::Prepare(bool KeepChoice)
{
    // Both texts are read before the lists are refilled, which clears them.
    const QString product = ComboBox3->currentText();
    const QString week = ComboBox1->currentText();
    const QStringList products = ProductCodes();
    ComboBox3->clear();
    ComboBox3->addItems(products);
    // A kept product that is no longer listed leaves the first item selected.
    ComboBox3->setCurrentIndex(products.isEmpty() ? -1 : 0);
    if (KeepChoice && products.contains(product))
        ComboBox3->setCurrentText(product);
    SetList(ComboBox1, AxisWeekTexts(),
            KeepChoice ? week : PreselectedFromWeek(StartWeek(), TodayWeek()));
    // With KeepChoice the button keeps its caption, so a pending exchange can still be swapped
    // back.
    if (!KeepChoice)
        Button3->setText(StartWeek());
}

void TVeckoProdValForm::OKClick()
{
    // Only From is checked; the product goes through as shown.
    if (!BoxTaken(ComboBox1, ProgramText("Fr.o.m", "From"), true))
        return;
    ProductOverviewRequest request;
    request.VeckoBeg = ComboBox1->currentText().trimmed();
    request.Landscape = Liggande->isChecked();
    // The end week follows from From and the chosen orientation.
    request.VeckoEnd = ProductOverviewEndWeek(request.VeckoBeg, request.Landscape);
    request.ProdKod = ComboBox3->currentText();
    // Without a registered StartPrintout, the user is told that the overview is not available.
    if (StartPrintout)
        StartPrintout(request);
    else
        ShowInfo(0,
                 ProgramText("Skördeöversikten per produkt finns inte i programmet ännu.",
                             "The harvest overview per product is not part of the program yet."));
}

} // namespace brumeo
