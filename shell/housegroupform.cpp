#include "shell/housegroupform.h"

#include "core/db/maindatamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/plancaption.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/keyeditems.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"
#include "shell/housesform.h"
#include "shell/lasthousegroup.h"
#include "shell/mainform.h"
#include "shell/planperiodchecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

namespace brumeo {

FormInstance<THusGruppForm> HusGruppForm;

namespace {

const QString kAllHouses = QStringLiteral("0 - alla ytor");

// Runs a routine whenever a control gets the focus.
class FocusInWatcher : public QObject {
public:
    FocusInWatcher(QWidget *control, std::function<void()> entered)
        : QObject(control), entered_(std::move(entered))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Focus that comes back from the control's own drop-down list is not
        // an entry: refilling the list then would lose the pick.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            RunReported(entered_);
        return false;
    }

private:
    std::function<void()> entered_;
};

// A stored group's code is what the plan's crops, batches, development
// times and LP locks of that group, and the header's current group, refer
// to; only the memberships would follow a change of it. The code is typed
// when the group is made and cannot be typed over afterwards, so that
// typing into it on a stored group renames nothing.
class StoredGroupCodeLock : public DataLink {
public:
    // Shows the code's edit as it may be used (GroupCodeEdit).
    std::function<void(bool Locked)> OnLock;

    void ActiveChanged() override { Apply(); }
    void DataSetChanged() override { Apply(); }
    void DataSetScrolled() override { Apply(); }
    void EditingChanged() override { Apply(); }

private:
    void Apply()
    {
        Dataset *ds = DataSet();
        Field *code = ds && ds->Active() ? ds->FindField(QStringLiteral("ID")) : nullptr;
        if (!code)
            return;
        code->ReadOnly = ds->State() != DatasetState::Insert;
        if (OnLock)
            OnLock(code->ReadOnly);
    }
};

// Why a stored group's code cannot be typed over: in full for the edit's
// tooltip, in short for the status line.
QString GroupCodeLockedText(bool Short)
{
    if (Short)
        return Gnd.Linjeproduktion
                   ? ProgramText("En sparad banas kod kan inte ändras; en ny bana får kod med +.",
                                 "A stored lane's code cannot be changed; a new lane gets one "
                                 "with +.")
                   : ProgramText("En sparad husgrupps kod kan inte ändras; en ny får kod med +.",
                                 "A stored house group's code cannot be changed; a new one gets "
                                 "one with +.");
    return Gnd.Linjeproduktion
               ? ProgramText("En sparad banas kod kan inte ändras: kulturer, omgångar och "
                             "LP-låsningar hänvisar till den. En ny bana får sin kod när den "
                             "läggs till (+).",
                             "A stored lane's code cannot be changed: crops, batches and LP locks "
                             "refer to it. A new lane gets its code when it is added (+).")
               : ProgramText("En sparad husgrupps kod kan inte ändras: kulturer och omgångar "
                             "hänvisar till den. En ny husgrupp får sin kod när den läggs till "
                             "(+).",
                             "A stored house group's code cannot be changed: crops and batches "
                             "refer to it. A new house group gets its code when it is added (+).");
}

// The code's edit of a stored group is read-only and shown so, with the
// reason on it; a key typed into it puts the reason in the status line.
class GroupCodeEdit : public QObject {
public:
    GroupCodeEdit(QLineEdit &Edit, QStatusBar &Status)
        : QObject(&Edit), edit_(Edit), status_(Status), normal_(Edit.palette())
    {
        Edit.installEventFilter(this);
    }

    void Show(bool Locked)
    {
        edit_.setReadOnly(Locked);
        QPalette palette = normal_;
        if (Locked)
            palette.setColor(QPalette::Base, normal_.color(QPalette::Window));
        edit_.setPalette(palette);
        edit_.setToolTip(Locked ? GroupCodeLockedText(false) : QString());
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && edit_.isReadOnly()
            && !static_cast<QKeyEvent *>(event)->text().trimmed().isEmpty())
            status_.showMessage(GroupCodeLockedText(true), 10000);
        return false;
    }

private:
    QLineEdit &edit_;
    QStatusBar &status_;
    QPalette normal_;
};

QString CurrentGroupCode()
{
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    return g.isEmpty() ? QStringLiteral("0") : g;
}

// The main window follows the group in force: its caption, with the plan's
// periods this window may have changed, and, in line production, the lane's
// buttons.
void ShowGroupCaption()
{
    if (!MainForm || PlanFile.isEmpty())
        return;
    MainForm->setWindowTitle(PlanCaption());
    if (Gnd.Linjeproduktion)
        MainForm->ShowPlanTypeItems();
}

void WriteHeaderOfOpenPlan()
{
    if (!PlanFile.isEmpty())
        WritePlanHeader();
}

} // namespace

std::vector<std::function<Form *()>> &THusGruppForm::FormsClosedOnActivate()
{
    static std::vector<std::function<Form *()>> forms;
    return forms;
}

void THusGruppForm::CloseGroupWindows()
{
    for (const std::function<Form *()> &window : FormsClosedOnActivate())
        if (Form *form = window(); form && form != this && form->isVisible())
            form->CloseForm();
}

bool THusGruppForm::SetGroup(const QString &Group)
{
    const QString code = Group.trimmed().isEmpty() ? QStringLiteral("0") : Group.trimmed();
    if (code != CurrentGroupCode()) {
        // Closed while the group they show is still in force, so that what
        // a window stores as it closes goes to that group.
        CloseGroupWindows();
        for (const std::function<Form *()> &window : FormsClosedOnActivate())
            if (Form *form = window(); form && form != this && form->isVisible()) {
                ShowGroupChoice(CurrentGroupCode());
                ShowInfo(0, (Gnd.Linjeproduktion
                                 ? ProgramText("Banan kan inte bytas medan fönstret \"%1\" har "
                                               "ändringar som inte är sparade.",
                                               "The lane cannot be changed while the window "
                                               "\"%1\" holds changes that are not saved.")
                                 : ProgramText("Husgruppen kan inte bytas medan fönstret \"%1\" "
                                               "har ändringar som inte är sparade.",
                                               "The house group cannot be changed while the "
                                               "window \"%1\" holds changes that are not saved."))
                                .arg(form->windowTitle()));
                return false;
            }
    }
    Gnd.AktHusGrupp = Group;
    return true;
}

QString THusGruppForm::GroupChoiceText(const QString &group)
{
    const QString g = group.trimmed();
    return g.isEmpty() || g == QStringLiteral("0") ? kAllHouses : g;
}

THusGruppForm::THusGruppForm(QWidget *parent) : Form(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Navigator = new DbNavigator(this);
    Navigator->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                  NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                  NavigateBtn::Post});
    Navigator->SetDataSource(&ActiveSource);
    ModeIndicator = new QLabel(QStringLiteral("[Mode]"), this);
    top->addWidget(Navigator);
    top->addWidget(ModeIndicator);
    top->addStretch();
    outer->addLayout(top);

    auto *group = new QGridLayout;
    Label1 = new QLabel(this);
    DBEdit1 = new DbEdit(this);
    DBEdit2 = new DbEdit(this);
    DBEdit3 = new DbEdit(this);
    DBEdit4 = new DbEdit(this);
    DBEdit3->setReadOnly(true);
    DBEdit4->setReadOnly(true);
    DBMemo1 = new DbMemo(this);
    DBMemo1->setToolTip(QStringLiteral("Bana kommentar"));
    group->addWidget(Label1, 0, 0);
    group->addWidget(DBEdit1, 0, 1);
    group->addWidget(new QLabel(QStringLiteral("Beteckning"), this), 0, 2);
    group->addWidget(DBEdit2, 0, 3);
    group->addWidget(new QLabel(QStringLiteral("LP låsning från"), this), 1, 0);
    group->addWidget(DBEdit3, 1, 1);
    group->addWidget(new QLabel(QStringLiteral("Planerad till"), this), 1, 2);
    group->addWidget(DBEdit4, 1, 3);
    group->addWidget(DBMemo1, 2, 0, 1, 4);
    outer->addLayout(group);

    DBGrid1 = new DbGrid(this);
    outer->addWidget(DBGrid1, 1);
    auto *houseRow = new QHBoxLayout;
    houseRow->addWidget(new QLabel(QStringLiteral("Hus"), this));
    HouseLookup = new DbLookupComboBox(this);
    HouseLookup->setMaxVisibleItems(10);
    houseRow->addWidget(HouseLookup);
    houseRow->addStretch();
    outer->addLayout(houseRow);

    auto *plan = new QGridLayout;
    ComboBox2 = new QComboBox(this);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    Button3 = new QPushButton(this);
    Button4 = new QPushButton(this);
    MaskEdit1 = new MaskEdit(this);
    MaskEdit1->SetEditMask(QStringLiteral("!999999;0; "));
    Label5 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMaxVisibleItems(24);
    Button2 = new QPushButton(this);
    Button5 = new QPushButton(this);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    StartLabel = new QLabel(this);
    LengthLabel = new QLabel(this);
    // The captions name their fields in the fields' messages.
    StartLabel->setBuddy(ComboBox2);
    LengthLabel->setBuddy(MaskEdit1);
    plan->addWidget(StartLabel, 0, 0);
    plan->addWidget(ComboBox2, 0, 1);
    plan->addWidget(Button3, 0, 2);
    plan->addWidget(Button4, 0, 3);
    plan->addWidget(LengthLabel, 1, 0);
    plan->addWidget(MaskEdit1, 1, 1);
    plan->addWidget(Label5, 2, 0);
    plan->addWidget(ComboBox1, 2, 1);
    plan->addWidget(Button2, 2, 2);
    plan->addWidget(Button5, 2, 3);
    plan->addWidget(Button1, 3, 3);
    outer->addLayout(plan);
    StatusBar1 = new QStatusBar(this);
    outer->addWidget(StatusBar1);

    new FocusInWatcher(ComboBox1, [this] { ComboBox1Enter(); });
    new FocusInWatcher(ComboBox2, [this] { ComboBox2Enter(); });
    new FocusInWatcher(HouseLookup, [this] { EnterMembers(); });
    ExitValidator::Attach(ComboBox1, [this] { return ComboBox1Exit(); });
    ExitValidator::Attach(ComboBox2, [this] { return ComboBox2Exit(); });
    ExitValidator::Attach(MaskEdit1, [this] { return MaskEdit1Exit(); });
    typed_ = new TypedFields(this);
    typed_->Watch({ComboBox1, ComboBox2, MaskEdit1});
    // The number field undoes its own entry on Escape, which would leave the
    // window holding it as typed and take a third Escape to close: the
    // window sees the key first and gives up every typed entry itself.
    MaskEdit1->installEventFilter(this);
    ExitValidator::Attach(HouseLookup, [this] {
        // Its own drop-down list taking the focus is no leaving: the house
        // is being chosen there.
        const QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != HouseLookup->view()->window())
            SwitchToMembers(false);
        return true;
    });
    connect(Button1, &QPushButton::clicked, this, Reported([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Reported([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Reported([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, Reported([this] { Button4Click(); }));
    connect(Button5, &QPushButton::clicked, this, Reported([this] { Button5Click(); }));
    DBGrid1->OnEnter = [this](DbGrid &) { DBGrid1Enter(); };
    DBGrid1->OnExit = [this](DbGrid &) { DBGrid1Exit(); };
    DBGrid1->OnColEnter = [](DbGrid &grid) {
        // The group code follows the group row: its column is skipped.
        if (Field *f = grid.SelectedField(); f && f->FieldName() == QStringLiteral("HusGID"))
            grid.SetSelectedIndex(grid.ColumnOf(QStringLiteral("HusID")));
    };
    ActiveSource.OnStateChange = [this](DataSource &) { ShowModeText(); };

    BindData();
    SetCaptions();
}

void THusGruppForm::BindData()
{
    if (bound_ || !MastData)
        return;
    bound_ = true;
    {
        TMastData &m = *MastData;
        ActiveSource.SetDataSet(&m.TbHusGr);
        // Linked before the code's edit, so that the edit reads the lock
        // as the group's state changes.
        auto lock = std::make_unique<StoredGroupCodeLock>();
        auto *codeEdit = new GroupCodeEdit(*DBEdit1, *StatusBar1);
        lock->OnLock = [codeEdit](bool Locked) { codeEdit->Show(Locked); };
        lock->SetDataSource(&m.HusGSrc);
        groupCodeLock_ = std::move(lock);
        DBEdit1->SetDataSource(&m.HusGSrc);
        DBEdit1->SetDataField(QStringLiteral("ID"));
        DBEdit2->SetDataSource(&m.HusGSrc);
        DBEdit2->SetDataField(QStringLiteral("Namn"));
        DBEdit3->SetDataSource(&m.HusGSrc);
        DBEdit3->SetDataField(QStringLiteral("LpLockTpkt"));
        DBEdit4->SetDataSource(&m.HusGSrc);
        DBEdit4->SetDataField(QStringLiteral("PlanTill"));
        DBMemo1->SetDataSource(&m.HusGSrc);
        DBMemo1->SetDataField(QStringLiteral("Kommentar"));
        DBGrid1->SetDataSource(&m.HGHSrc);
        auto column = [](const char *field, const QString &title, bool readOnly) {
            DbGridColumn c;
            c.FieldName = QString::fromLatin1(field);
            c.Title = title;
            c.ReadOnly = readOnly;
            return c;
        };
        std::vector<DbGridColumn> columns{column("HusGID", QStringLiteral("Grupp"), false),
                                          column("HusID", QStringLiteral("Hus"), false),
                                          column("HusNr", QStringLiteral("Husnr"), false),
                                          column("HusNamn", QStringLiteral("Husnamn"), true),
                                          column("Skala", QStringLiteral("Skala"), false),
                                          column("RannAnt", QStringLiteral("Rännor"), true),
                                          column("Brickor", QStringLiteral("Brickor"), true)};
        // The house is chosen by its code in a drop-down of the houses.
        columns[1].ChooseLookup = true;
        // The lane's gutter house and nursery are found from these two.
        columns[5].Hint = LaneGutterHint();
        columns[6].Hint = LaneNurseryHint();
        DBGrid1->SetColumns(std::move(columns));
        HouseLookup->SetDataSource(&m.HGHSrc);
        HouseLookup->SetDataField(QStringLiteral("HusNr"));
        HouseLookup->SetListSource(&m.HusSrc, QStringLiteral("Nr"), QStringLiteral("ID"));
    }
}

void THusGruppForm::SetCaptions()
{
    const bool lane = Gnd.Linjeproduktion;
    // The title is the menu item's, in English too; the window's other
    // captions are given in Swedish only.
    setWindowTitle(lane ? QStringLiteral("Banor") : ProgramText("Husgrupper", "Area groups"));
    Label1->setText(lane ? QStringLiteral("Bana") : QStringLiteral("Husgrupp"));
    Label5->setText(lane ? QStringLiteral("Val av bana att arbeta med")
                         : QStringLiteral("Husgrupp att arbeta med"));
    Button2->setText(lane ? QStringLiteral("Bana 0") : QStringLiteral("Husg. 0"));
    CaptionButton5();
    // The planning period and length in the plan's own periods.
    StartLabel->setText(PeriodLabel("Första \nplanerings", "First \nplanning", Gnd.PeriodsPerYear));
    LengthLabel->setText(PeriodLabel("Antal ", "", Gnd.PeriodsPerYear, true)
                         + TextInLanguage("\ni planen", "\nin the plan"));
}

void THusGruppForm::CaptionButton5()
{
    Button5->setText((Gnd.Linjeproduktion ? QStringLiteral("Bana ") : QStringLiteral("Husg. "))
                     + Gnd.LastHusGrupp.str());
}

void THusGruppForm::ShowModeText()
{
    Dataset *ds = ActiveSource.DataSet();
    const QString word = membersActive_ ? QStringLiteral("Hus") : QStringLiteral("Grupp");
    ShowMode(*ModeIndicator, word, ds ? ds->State() : DatasetState::Inactive, Navigator);
}

void THusGruppForm::SwitchToMembers(bool members)
{
    if (!MastData)
        return;
    // Leaving the houses settles the house row being typed: it is stored
    // when it names a house and dropped by its rule when it does not. Left
    // pending, it would be posted by the next group's insert, and its
    // refusal would stop that insert.
    Dataset &rows = MastData->TbHusGHus;
    if (!members && membersActive_ && rows.Active()
        && (rows.State() == DatasetState::Edit || rows.State() == DatasetState::Insert)) {
        try {
            rows.CheckBrowseMode();
        } catch (const SilentAbort &) {}
    }
    membersActive_ = members;
    ActiveSource.SetDataSet(members ? &MastData->TbHusGHus : &MastData->TbHusGr);
    ShowModeText();
}

// ---- Showing -------------------------------------------------------------

void THusGruppForm::FormActivate()
{
    // The window given back by a box (a lane window's question whether its
    // changes are stored, answered Cancel) asks nothing again: the grower
    // chose to keep that window open, and each Cancel brought the question
    // back.
    // The show has asked them already: a window is shown before the window
    // system activates it, and the question's box the show brought up puts
    // that first activation off until it is answered, so that the
    // activation does not come back from a box and would ask a second time.
    const bool askedAtShow = std::exchange(askedAtShow_, false) && !ComingBack();
    if (!BackFromModal() && !askedAtShow)
        CloseGroupWindows();
    // A group put in force elsewhere meanwhile (a printout that needs all
    // houses) is shown, unless the grower has chosen one not yet taken:
    // the window's close and hide set the group shown.
    if (!typed_->Typed(ComboBox1) && ChosenGroup() != CurrentGroupCode())
        ShowGroupChoice(CurrentGroupCode());
    // The period fields are refilled when the plan's period settings changed
    // since they were filled (another window, a reload); a return from one of
    // this window's own message boxes keeps what the user typed.
    const FilledPeriods now{Gnd.PlanStart, Gnd.PlanLength, Gnd.TidKnapp1.str(), Gnd.TidKnapp2.str(),
                            TimeAxisCount()};
    if (filled_ && *filled_ == now) {
        CaptionButton5();
        return;
    }
    filled_ = now;
    // A period or length typed and not yet taken stays as typed.
    typed_->Refill([this] {
        QStringList periods;
        for (int i = 1; i <= TimeAxisCount(); ++i)
            periods.append(PeriodCodeToText(TimeAxis[i].W));
        ComboBox2->clear();
        ComboBox2->addItems(periods);
        ComboBox2->setEditText(PeriodCodeToText(Gnd.PlanStart));
        comboBox2EnterText_ = ComboBox2->currentText();
        MaskEdit1->SetValue(QString::number(Gnd.PlanLength));
    });
    // A quick button without its period (none given in the plan settings)
    // would be a blank button that does nothing: it is not shown.
    Button3->setText(Gnd.TidKnapp1.str().trimmed());
    Button4->setText(Gnd.TidKnapp2.str().trimmed());
    Button3->setVisible(!Button3->text().isEmpty());
    Button4->setVisible(!Button4->text().isEmpty());
    CaptionButton5();
}

void THusGruppForm::FormShow()
{
    loadedGroup_ = CurrentGroupCode();
    filled_.reset();
    typed_->AllTaken();
    BindData();
    if (MastData && MastData->TbHusGr.Active())
        MastData->TbHusGr.Locate(QStringLiteral("ID"), CurrentGroupCode());
    ComboBox1Enter();
    SetCaptions();
    SwitchToMembers(false);
    FormActivate();
    askedAtShow_ = true;
}

// ---- The current group ---------------------------------------------------

void THusGruppForm::ComboBox1Enter()
{
    // A group still being typed is stored first, so that the list offers it.
    PostPendingRows();
    // Each item carries its group's code ("0" for all houses).
    QStringList codes{QStringLiteral("0")};
    if (MastData && MastData->ADOConn.isOpen()) {
        Dataset &q = MastData->Query2;
        OpenSQL(q, QStringLiteral("SELECT * FROM HusGrupp ORDER BY ID"));
        // The group "0" a new plan is given is all houses, listed first.
        for (q.First(); !q.Eof(); q.Next())
            if (const QString code = q.FieldByName(QStringLiteral("ID")).AsString().trimmed();
                GroupChoiceText(code) != kAllHouses)
                codes << code;
        q.Close();
    }
    QStringList texts;
    for (const QString &code : codes)
        texts << GroupChoiceText(code);
    SetKeyedItems(*ComboBox1, texts, codes);
    ShowGroupChoice(CurrentGroupCode());
}

void THusGruppForm::ShowGroupChoice(const QString &Group)
{
    // The choice shows a group the window has put or found in force.
    typed_->Taken(ComboBox1);
    const QString code =
        GroupChoiceText(Group) == kAllHouses ? QStringLiteral("0") : Group.trimmed();
    if (ComboBox1->findData(code) < 0)
        ComboBox1->addItem(GroupChoiceText(code), code);
    ChooseKey(*ComboBox1, code);
}

bool THusGruppForm::SetGroupFromChoice()
{
    const QString group = ChosenGroup();
    return GroupHasHouses(group) && SetGroup(group);
}

bool THusGruppForm::ComboBox1Exit()
{
    // A group without houses cannot be worked with: the choice is refused
    // here, where it is made, and the group in force stays (the header, the
    // main window's caption and the planning windows with it); the choice
    // keeps the focus.
    if (const QString group = ChosenGroup(); !GroupHasHouses(group)) {
        RefuseGroup(group);
        return false;
    }
    const QString before = CurrentGroupCode();
    if (!SetGroupFromChoice())
        return false;
    if (before != QStringLiteral("0")) {
        KeepLastHouseGroup(before);
        CaptionButton5();
    }
    typed_->Taken(ComboBox1);
    WriteHeaderOfOpenPlan();
    ShowGroupCaption();
    return true;
}

void THusGruppForm::Button2Click()
{
    const QString before = CurrentGroupCode();
    if (!SetGroup(QStringLiteral("0")))
        return;
    if (before != QStringLiteral("0")) {
        KeepLastHouseGroup(before);
        CaptionButton5();
    }
    ShowGroupChoice(QStringLiteral("0"));
    WriteHeaderOfOpenPlan();
}

void THusGruppForm::Button5Click()
{
    QString last = Gnd.LastHusGrupp.str().trimmed();
    if (last.isEmpty())
        last = QStringLiteral("0");
    if (!GroupHasHouses(last)) {
        RefuseGroup(last);
        return;
    }
    if (!SetGroup(last))
        return;
    ShowGroupChoice(last);
    WriteHeaderOfOpenPlan();
}

// ---- Planning period -----------------------------------------------------

void THusGruppForm::Button3Click()
{
    comboBox2EnterText_ = ComboBox2->currentText();
    ComboBox2->setEditText(Gnd.TidKnapp1.str());
    // Chosen by the grower: kept as typed until the window takes it.
    ComboBox2->lineEdit()->setModified(true);
}

void THusGruppForm::Button4Click()
{
    comboBox2EnterText_ = ComboBox2->currentText();
    ComboBox2->setEditText(Gnd.TidKnapp2.str());
    ComboBox2->lineEdit()->setModified(true);
}

void THusGruppForm::ComboBox2Enter()
{
    comboBox2EnterText_ = ComboBox2->currentText();
}

bool THusGruppForm::ComboBox2Exit()
{
    // A start typed or chosen is taken as the field is left, through the
    // checks the close runs, and written at once, as the length is: an
    // Escape after it gives up only what is typed later, and a start that
    // is no period, or that puts the plan's end past the time axis, is
    // refused here, keeping the focus, rather than at the close.
    if (!typed_->Typed(ComboBox2))
        return true;
    const std::int32_t saved = Gnd.PlanStart;
    if (!CheckComboBox2())
        return false;
    if (!CalcSista()) {
        Gnd.PlanStart = saved;
        if (filled_)
            filled_->start = saved;
        return false;
    }
    BudBerPeriod();
    typed_->Taken(ComboBox2);
    comboBox2EnterText_ = ComboBox2->currentText();
    Gnd.WholeMonths = PlanIsWholeMonths();
    WriteHeaderOfOpenPlan();
    ShowGroupCaption();
    return true;
}

bool THusGruppForm::CheckComboBox2()
{
    const int code = PeriodTextToCode(ComboBox2->currentText());
    if (code < 1) {
        ComboBox2->setEditText(comboBox2EnterText_);
        ShowInvalidPeriodText();
        ComboBox2->setFocus();
        return false;
    }
    Gnd.PlanStart = code;
    if (filled_)
        filled_->start = code;
    return true;
}

bool THusGruppForm::CalcSista()
{
    QString last;
    return ::brumeo::CalcSista(ComboBox2->currentText(), MaskEdit1->Value(), last);
}

void THusGruppForm::BudBerPeriod()
{
    // The budget end is sought on the axis only; past its end the axis's
    // last period is taken.
    CalcBudgetPeriods(false);
}

bool THusGruppForm::MaskEdit1Exit()
{
    MaskEdit1->SetValue(MaskEdit1->Value().trimmed());
    int n = 0;
    if (!CheckIntInput(MaskEdit1->Value(), 1, Gnd.ScreenPeriods, n) || !CalcSista())
        return false;
    Gnd.PlanLength = static_cast<std::uint16_t>(n);
    if (filled_)
        filled_->length = Gnd.PlanLength;
    BudBerPeriod();
    typed_->Taken(MaskEdit1);
    // Written at once, so that a command reading the plan again meanwhile
    // (a printout, another window) reads the length stored here.
    WriteHeaderOfOpenPlan();
    return true;
}

bool THusGruppForm::LengthTaken()
{
    if (MaskEdit1->Value().trimmed() == QString::number(Gnd.PlanLength))
        return true;
    if (MaskEdit1Exit())
        return true;
    MaskEdit1->setFocus();
    MaskEdit1->selectAll();
    return false;
}

// ---- Member grid ---------------------------------------------------------

void THusGruppForm::EnterMembers()
{
    // A house is added to a group that is stored: the group row being
    // typed is posted first.
    if (MastData) {
        Dataset &groups = MastData->TbHusGr;
        if (groups.State() == DatasetState::Edit || groups.State() == DatasetState::Insert) {
            try {
                groups.Post();
            } catch (const SilentAbort &) {
                // A new group left untouched is dropped: the houses are
                // those of the group the window stands on again. A group
                // kept for correction stays where it is.
                if (groups.State() != DatasetState::Browse)
                    throw;
            }
        }
    }
    SwitchToMembers(true);
}

void THusGruppForm::DBGrid1Enter()
{
    EnterMembers();
    const int column = DBGrid1->ColumnOf(QStringLiteral("HusID"));
    if (column >= 0)
        DBGrid1->SetSelectedIndex(column);
}

void THusGruppForm::DBGrid1Exit()
{
    // The grid hears of its exit after the widget entered has: leaving the
    // grid for the house choice below it keeps the membership rows active,
    // so the navigator posts the row whose house is being chosen.
    SwitchToMembers(HouseLookup->hasFocus());
}

// ---- OK, closing and hiding ------------------------------------------------

QString THusGruppForm::ChosenGroup() const
{
    const QString key = ChosenKey(*ComboBox1);
    return key.isEmpty() ? QStringLiteral("0") : key.left(4);
}

bool THusGruppForm::PostPendingRows()
{
    if (!MastData)
        return true;
    const auto pending = [](const Dataset &ds) {
        return ds.Active()
               && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
    };
    // The house first: the group it belongs to is stored already.
    for (Dataset *ds : {&MastData->TbHusGHus, &MastData->TbHusGr}) {
        if (!pending(*ds))
            continue;
        try {
            ds->CheckBrowseMode();
        } catch (const SilentAbort &) {
            // A row the rule dropped (a house row without its house) is no
            // reason to stay; one it keeps for correction, after its
            // message, is.
            if (pending(*ds))
                return false;
        }
    }
    return true;
}

bool THusGruppForm::GroupHasHouses(const QString &Group) const
{
    if (Group == QStringLiteral("0") || !MastData || !MastData->ADOConn.isOpen())
        return true;
    return MastData->ADOConn
               .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM HusGHus WHERE HusGID=?)"),
                           {Group})
               .toBool();
}

void THusGruppForm::RefuseGroup(const QString &Group)
{
    // The choice shows the group in force again: a refused choice changes
    // nothing.
    ShowGroupChoice(CurrentGroupCode());
    ShowInfo(0, ProgramText("Odlingsytor saknas i husgrupp %1", "There are no growing areas in "
                                                                "house group %1")
                    .arg(Group));
    // The group's house list, where its houses are chosen.
    if (MastData && MastData->TbHusGr.Active())
        MastData->TbHusGr.Locate(QStringLiteral("ID"), Group);
}

void THusGruppForm::Button1Click()
{
    // Rows still being typed are stored before anything is checked, and a
    // group without houses is refused here rather than loaded: a refused OK
    // leaves the header, the plan in memory and the window as they were.
    if (!PostPendingRows())
        return;
    if (const QString group = ChosenGroup(); !GroupHasHouses(group)) {
        RefuseGroup(group);
        HouseLookup->setFocus();
        return;
    }
    // The chosen group and planning period go to the header first, so that
    // the reload reads them.
    if (!FormCloseQuery())
        return;
    ReloadPlan();
    CloseForm();
}

void THusGruppForm::ReloadPlan()
{
    WaitCursor wait;
    SetStatusText(QStringLiteral("Vänta................"));
    StatusBar1->showMessage(QStringLiteral("Vänta................"));
    StatusBar1->repaint();
    if (DataModule3) {
        DataModule3->ReadAccessData();
        DataModule3->LoadPriNames(true);
        DataModule3->LoadKltNames(true);
        DataModule3->LoadOmgNames(true);
    }
    loadedGroup_ = CurrentGroupCode();
    SetStatusText(QString());
    StatusBar1->clearMessage();
}

bool THusGruppForm::FormKeyDown(QKeyEvent &Event)
{
    // Escape gives up the group, plan start or length typed and not yet
    // left: the fields show the header again, so that the close a second
    // Escape makes stores nothing of it (the close takes what the fields
    // hold). A field left was stored as it was left and stays.
    return typed_->GiveUpOnEscape(
        Event,
        [this] {
            ShowGroupChoice(CurrentGroupCode());
            ComboBox2->setEditText(PeriodCodeToText(Gnd.PlanStart));
            comboBox2EnterText_ = ComboBox2->currentText();
            MaskEdit1->SetValue(QString::number(Gnd.PlanLength));
        },
        [](QWidget *focus) { focus->setFocus(); });
}

bool THusGruppForm::FormCloseQuery()
{
    if (!PostPendingRows())
        return false;
    if (const QString group = ChosenGroup(); !GroupHasHouses(group)) {
        RefuseGroup(group);
        return false;
    }
    if (!SetGroupFromChoice())
        return false;
    bool ok = false;
    if (CheckComboBox2()) {
        typed_->Taken(ComboBox2);
        // The length typed is held to the checks of its field: one they
        // refuse keeps the window open on it, after their message.
        ok = LengthTaken();
        BudBerPeriod();
    }
    Gnd.WholeMonths = PlanIsWholeMonths();
    WriteHeaderOfOpenPlan();
    ShowGroupCaption();
    return ok;
}

void THusGruppForm::FormHide()
{
    if (PlanFile.isEmpty())
        return;
    SetGroupFromChoice();
    WritePlanHeader();
    ShowGroupCaption();
    if (!DataModule3 || !MastData || !MastData->ADOConn.isOpen())
        return;
    if (CurrentGroupCode() != loadedGroup_)
        ReloadPlan();
    else
        DataModule3->LoadAktHus();
}

} // namespace brumeo
