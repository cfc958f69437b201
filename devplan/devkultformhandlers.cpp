#include "devplan/devkultform.h"

#include "area/calc/ytcalc.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/croptypes.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/kltseqform.h"
#include "crops/omgseqform.h"
#include "crops/rules/cropformrules.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/workrowlayout.h"
#include "crops/valjklt.h"
#include "devplan/data/croplists.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimematrix.h"
#include "devplan/laneformfields.h"
#include "devplan/omginslpform.h"
#include "devplan/rules/lanefigures.h"
#include "devplan/rules/lanesort.h"
#include "devplan/rules/phaseweeks.h"
#include "devplan/rules/planninggrid.h"
#include "platform/db/silentabort.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/proposedtext.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <utility>

namespace brumeo {

using laneform::FieldText;
using laneform::HasRow;
using laneform::LaneCode;

namespace {

void EditRow(Dataset &Ds)
{
    if (Ds.State() == DatasetState::Browse)
        Ds.Edit();
}

void PostIfEditing(Dataset &Ds)
{
    if (Ds.Active() && Ds.State() == DatasetState::Edit)
        Ds.Post();
}

bool Focused(QWidget *Control)
{
    QWidget *f = QApplication::focusWidget();
    return Control && f && (f == Control || Control->isAncestorOf(f));
}

// The command keys of a planning grid reach its key handler also while a
// cell's editor is open: the editor is closed first (its entry written),
// as leaving the cell would; an entry the field refuses keeps the editor
// open and runs no command.
class EditorCommandKeys : public QObject {
public:
    // ShiftColumn: the current column takes the Shift key commands.
    EditorCommandKeys(DbGrid *Grid, std::function<bool(QKeyEvent &)> Command,
                      std::function<bool()> ShiftColumn)
        : QObject(Grid), grid_(Grid), command_(std::move(Command)),
          shiftColumn_(std::move(ShiftColumn))
    {
        Grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::ChildAdded && Watched == grid_->viewport()) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(Event)->child()))
                child->installEventFilter(this);
            return false;
        }
        if (Event->type() != QEvent::KeyPress || Watched == grid_->viewport())
            return false;
        auto &key = static_cast<QKeyEvent &>(*Event);
        const bool shift = key.modifiers() == Qt::ShiftModifier && shiftColumn_() &&
                           (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right ||
                            key.key() == Qt::Key_Down || key.key() == Qt::Key_End);
        const bool ctrl = key.modifiers() == Qt::ControlModifier &&
                          (key.key() == Qt::Key_I || key.key() == Qt::Key_D);
        if (!shift && !ctrl)
            return false;
        grid_->setFocus(Qt::OtherFocusReason);
        if (!grid_->hasFocus())
            return true;
        QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers());
        if (!command_(copy))
            QApplication::sendEvent(grid_, &copy);
        return true;
    }

private:
    DbGrid *grid_;
    std::function<bool(QKeyEvent &)> command_;
    std::function<bool()> shiftColumn_;
};

} // namespace

// ---- Module and controls ------------------------------------------------------

void TDevKultForm::ConnectModule()
{
    connect(&Data, &TDevData::StatusChanged, StatusBar1, &QLabel::setText);
    if (LineProduction()) {
        connect(&Data, &TDevData::MaxIncreaseHintChanged, MaxIncreaseLabel, &QLabel::setText);
        connect(&Data, &TDevData::GutterHouseShown, this,
                [this](const QString &Gutters, const QString &Net) {
                    Edit1->setText(Gutters);
                    Edit2->setText(Net);
                });
    }
    connect(&Data, &TDevData::MarketMinHintChanged, MarketMinLabel, &QLabel::setText);
    if (DevInsertWeekLabel)
        connect(&Data, &TDevData::DevRowShown, this, [this] { ShowDevInsertWeek(); });
    connect(&Data, &TDevData::WorkRowAreaColumnVisible, this,
            [this](bool Visible) { DBGrid2->SetColumnVisible(2, Visible); });
    connect(&Data, &TDevData::LaneBatchesChanged, this, [this] {
        if (isVisible())
            UsedYtaSnabb();
    });
    connect(&Data, &TDevData::LaneBatchShown, this,
            [this](const QString &Start, const QString &Slut, const QString &IDP,
                   bool Recomputed) {
                ShowQuantityUnits();
                RedrawVisibleCharts(Start, Slut, IDP, Recomputed);
            });
    connect(&Data, &TDevData::CropInserted, this, [this] {
        ShowCropsOwnBatch();
        heldMatrixCrop_ = Data.TbKlt.GetBookmark();
        // The proposed code ("NY") is typed over.
        FocusProposedText(*DBEdit1);
    });
    // A new batch of the LP data may be taken by the general crop form
    // first: the program connects that module's announcement.
    if (LineProduction()) {
        connect(&Data, &TDevData::BatchInserted, this, [this] { FocusBatchStart(); });
        // The crop's lane is its gutter house: the page and field where it
        // is set.
        connect(&Data, &TDevData::CropFieldMissing, this, [this](const QString &FieldName) {
            if (!isVisible())
                return;
            if (FieldName == QStringLiteral("HalPerRanna")) {
                DBEdit37->setFocus(); // above the pages
                return;
            }
            PageControl1->SetActivePage(CropPage);
            if (FieldName == QStringLiteral("AntPerBratt"))
                DBEdit10->setFocus();
            else
                DBComboBox1->setFocus();
        });
    }
    connect(&Data, &TDevData::CropScrolled, this, [this] {
        if (!HasRow(Data.TbKlt) || Data.TbKlt.GetBookmark() != heldMatrixCrop_)
            heldMatrixCrop_ = 0; // the new crop left: told as any crop
        ShowCropsOwnBatch();
        SetTypLabels();
        RedrawMinimalUseChart();
    });

    // Crop fields.
    DBEdit1->OnExit = [this] {
        Dataset &klt = Data.TbKlt;
        const Field &code = klt.FieldByName(QStringLiteral("IDK"));
        if ((klt.State() == DatasetState::Edit || klt.State() == DatasetState::Insert) &&
            code.Value() != code.OldValue())
            klt.Post();
        ReleaseHeldMatrix();
        return true;
    };
    if (ComboBox1)
        connect(ComboBox1, &QComboBox::activated, this, [this](int Index) {
            if (!HasRow(Data.TbKlt))
                return;
            EditRow(Data.TbKlt);
            Data.TbKlt.FieldByName(QStringLiteral("Lista")).SetAsString(ComboBox1->itemText(Index));
        });
    if (DBComboBox1)
        connect(DBComboBox1, &QComboBox::currentTextChanged, this, [this](const QString &ID) {
            const int house = FindHouseByName(ID.trimmed());
            Edit1->setText(house > 0 ? FloatToStr(Houses[house].RannAnt) : QString());
            Edit2->setText(house > 0 ? FloatToStr(Houses[house].YtaN) : QString());
        });
    // A gutter house without gutters cannot carry the crop: the grower who
    // chooses one hears so at once, not from a calculation later.
    if (DBComboBox1)
        connect(DBComboBox1, &QComboBox::activated, this, [this](int Index) {
            const QString id = DBComboBox1->itemText(Index).trimmed();
            const int house = FindHouseByName(id);
            if (house > 0 && Houses[house].RannAnt == 0)
                ShowInfo(0, ProgramText("Huset %1 har inga rännor (Antal rännor i huset är 0). "
                                        "Ange husets rännor i Odlingsytor.",
                                        "House %1 has no gutters (Gutters in the house is 0). "
                                        "Enter the house's gutters under Growing areas.")
                                .arg(id));
        });
    // Changed numbers of the crop: posted, the crop read again into memory,
    // the development-time matrix recomputed.
    for (DbEdit *edit : {DBEdit37, DBEdit10}) {
        if (!edit)
            continue;
        auto remembered = std::make_shared<QString>();
        edit->OnEnter = [edit, remembered] { *remembered = edit->text().trimmed(); };
        edit->OnExit = [this, edit, remembered] {
            double before = 0, now = 0;
            if (ReadTypedNumber(*remembered, before) && ReadTypedNumber(edit->text(), now)
                && now == before)
                return true;
            PostIfEditing(Data.TbKlt);
            KltCacheKey.clear();
            // A crop query not read yet reads the stored crop when first used.
            if (Dataset &crops = Data.Mast().Loader().QueryKlt; crops.Active())
                crops.Requery();
            CalcUtvMat(Data, false);
            return true;
        };
    }
    DBMemo1->OnExit = [this] {
        PostIfEditing(Data.TbKlt);
        return true;
    };
    // The growing template's fields ("Utfall:", "Produkt:", the market
    // limits ...) are stored when they are left and with the crop's post,
    // not only when another crop is chosen: a template typed and then left
    // for the crop's check mark, or the window, is never lost.
    for (DbEdit *edit : findChildren<DbEdit *>())
        if (edit->GetDataSource() == &Data.OdlSrc && !edit->OnExit)
            edit->OnExit = [this] {
                PostIfEditing(Data.TbOdl);
                return true;
            };
    DBNavigator1->BeforeAction = [this](DbNavigator &, NavigateBtn Button) {
        if (Button != NavigateBtn::Post)
            return;
        // The navigator's button takes no focus: a template entry still
        // being typed is written first.
        if (auto *edit = qobject_cast<DbEdit *>(QApplication::focusWidget());
            edit && edit->GetDataSource() == &Data.OdlSrc && !edit->UpdateRecord())
            throw SilentAbort{};
        PostIfEditing(Data.TbOdl);
    };
    DBMemo4->OnExit = [] {
        PostIfEditing(MastData->TbHusGr);
        return true;
    };
    for (DbComboBox *box : {DBComboBox2, DBComboBox4, DBComboBox3})
        if (box)
            box->OnExit = [this] {
                LanePointExit();
                return true;
            };
    if (Button28) {
        for (QPushButton *b : {Button28, Button29})
            connect(b, &QPushButton::clicked, this,
                    [this, b] { SetLanePoint("LpLockTPkt", b->text()); });
        connect(Button30, &QPushButton::clicked, this, [this] {
            if (!HasRow(Data.TBHusOmg))
                return;
            const QString start = FieldText(Data.TBHusOmg, "TmSStart");
            SetLanePoint("LpLockTPkt", start);
            Data.TBHusOmg.Locate(QStringLiteral("TmSStart"), start);
        });
    }
    connect(SpeedButton6, &QPushButton::clicked, this, [this] {
        if (ValjKlt)
            ValjKlt->ShowFor(Data.TbKlt);
    });
    connect(Button36, &QPushButton::clicked, this, [] {
        QDate date = QDate::currentDate();
        PickDate(date);
    });
    if (Button10)
        connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });

    // Planning grid and batch list.
    for (DbNavigator *nav : {DBNavigator8, DBNavigator2})
        nav->BeforeAction = [this](DbNavigator &, NavigateBtn Button) {
            if (Button == NavigateBtn::Insert)
                Data.NavigatorInsert = true;
        };
    // ↻ on a batch navigator (or the crops') reads the crops and the
    // batches again: a crop another window made (the crop window, a copy)
    // is listed, the current crop staying current, and the batch page shows
    // the phases and houses of its batch as stored. A crop being typed
    // keeps the list as it is.
    for (DbNavigator *nav : {DBNavigator1, DBNavigator8, DBNavigator2,
                             findChild<DbNavigator *>(QStringLiteral("DBNavigator5"))})
        if (nav)
            nav->OnClick = [this](DbNavigator &, NavigateBtn Button) {
                if (Button != NavigateBtn::Refresh)
                    return;
                if (Data.TbKlt.Active() && Data.TbKlt.State() == DatasetState::Browse)
                    Data.TbKlt.Refresh();
                ShowStoredBatches();
            };
    DBGrid7->OnColEnter = [this](DbGrid &) { DBGrid7ColEnter(); };
    DBGrid7->OnKeyDown = [this](DbGrid &, QKeyEvent &Key) { return DBGrid7KeyDown(Key); };
    new EditorCommandKeys(
        DBGrid7, [this](QKeyEvent &Key) { return DBGrid7KeyDown(Key); },
        [this] { return !PlanningKeyField(DBGrid7->SelectedIndex()).isEmpty(); });
    DBGrid7->OnCellColors = [this](DbGrid &, int Row, int Column, bool Selected,
                                   DbGridCellColors &Colors) {
        DBGrid7Colors(Row, Column, Selected, Colors);
    };
    DBGrid3->OnKeyDown = [this](DbGrid &, QKeyEvent &Key) { return DBGrid3KeyDown(Key); };
    for (DbGrid *rows : {DBGrid6, DBGrid4}) {
        if (!rows)
            continue;
        rows->OnEnter = [](DbGrid &Grid) { Grid.SetSelectedIndex(2); };
        rows->OnColEnter = [](DbGrid &Grid) {
            if (Grid.SelectedIndex() != 2)
                Grid.SetSelectedIndex(2);
        };
    }
    for (int i = 0; i < 3; ++i) {
        const auto filter = static_cast<BatchFilter>(i);
        for (auto *buttons : {&PlanFilter, &ListFilter, &SowingFilter})
            if (QPushButton *b = (*buttons)[static_cast<std::size_t>(i)])
                connect(b, &QPushButton::clicked, this, [this, filter] { FilterBatches(filter); });
        // The comment page's buttons run the filters their captions name.
        if (QPushButton *b = CommentFilter[static_cast<std::size_t>(i)])
            connect(b, &QPushButton::clicked, this, [this, filter] { FilterBatches(filter); });
    }
    connect(Button17, &QPushButton::clicked, this, [this] { Button17Click(); });
    if (Button4)
        connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    if (Button22)
        connect(Button22, &QPushButton::clicked, this, [this] { Button22Click(); });
    connect(SpeedButton9, &QPushButton::clicked, this, [this] { MoveBatch(Data.TBHusOmg); });
    connect(SpeedButton5, &QPushButton::clicked, this, [this] { MoveBatch(Data.TbOmg); });

    // Development times.
    if (DBGrid1) {
        DBGrid1->OnEnter = [this](DbGrid &) { DBGrid1Enter(); };
        DBGrid1->OnExit = [this](DbGrid &) { DBGrid1Exit(); };
        DBGrid1->OnColExit = [this](DbGrid &Grid) { devColumnLeft_ = Grid.SelectedIndex(); };
        DBGrid1->OnColEnter = [this](DbGrid &Grid) {
            const int column = Grid.SelectedIndex();
            const int c = DevRowColumnClamp(column);
            // Moved on (Tab, Right) past the row's last typed cell: what is
            // typed next is the next week's, never this row's again; past
            // the last week the next week's row is made, as Down makes it.
            // The column is set first, so that a row that cannot be stored
            // or made leaves the cursor in a cell that takes typing.
            const bool pastRowEnd = c < column && std::exchange(devColumnLeft_, -1) < column
                                    && !Grid.CellClicked();
            if (c != Grid.SelectedIndex())
                Grid.SetSelectedIndex(c);
            Dataset &rows = Data.TbUtvTidRad;
            if (pastRowEnd && HasRow(rows)) {
                rows.CheckBrowseMode();
                rows.Next();
                if (rows.Eof())
                    rows.Append();
            }
        };
        DBGrid1->OnKeyDown = [this](DbGrid &, QKeyEvent &Key) { return DBGrid1KeyDown(Key); };
        // A crop without a development-time table gets it from "+" as from
        // entering the grid: a row for every week of the plan.
        DBNavigator4->BeforeAction = [this](DbNavigator &, NavigateBtn Button) {
            Dataset &header = Data.TbUtvTid;
            if (Button != NavigateBtn::Insert || !header.Active() || !header.IsEmpty())
                return;
            header.Append();
            throw SilentAbort{};
        };
        connect(Button24, &QPushButton::clicked, this, [this] { FilterDevRowsClick(false); });
        connect(Button23, &QPushButton::clicked, this, [this] { FilterDevRowsClick(true); });
        connect(Button21, &QPushButton::clicked, this, [this] { Button21Click(); });
        connect(Button32, &QPushButton::clicked, this, [this] { Button32Click(); });
    }
    if (DBGrid5) {
        const QString hint = ProgramText("Shift ->  ökar och  Shift <- minskar med en bricka",
                                         "Shift ->  increases and  Shift <- decreases by one tray");
        DBGrid5->OnEnter = [this, hint](DbGrid &) { StatusBar1->setText(hint); };
        DBGrid5->OnColEnter = [this, hint](DbGrid &) { StatusBar1->setText(hint); };
        // The template's interval grid shares the sowing grid's column hint.
        DBGrid10->OnColEnter = [this, hint](DbGrid &) { StatusBar1->setText(hint); };
        DBGrid5->OnExit = [this](DbGrid &) { StatusBar1->clear(); };
        DBGrid5->OnKeyDown = [this](DbGrid &, QKeyEvent &Key) { return DBGrid5KeyDown(Key); };
        DBGrid5->OnCellColors = [this](DbGrid &, int Row, int, bool Selected,
                                       DbGridCellColors &Colors) {
            DBGrid5Colors(Row, Selected, Colors);
        };
    }

    // The move weeks of the batch page and the template's move rows.
    for (int m = 0; m < 2; ++m) {
        MaskEdit *edit = PhaseStart[static_cast<std::size_t>(m + 1)];
        AttachEnterEvent(edit, [this, m] { MoveWeekEnter(m); });
        ExitValidator::Attach(edit, [this, m] { return MoveWeekExit(m); });
        MaskEdit *row = MallPhaseStart[static_cast<std::size_t>(m + 1)];
        auto entry = std::make_shared<QString>();
        AttachEnterEvent(row, [row, entry] { *entry = row->text(); });
        ExitValidator::Attach(row, [this, row, entry] {
            if (row->text() == *entry || !HasRow(Data.TbOdl))
                return true;
            // Rows the crop window would refuse are refused where typed.
            if (const QString refused = TemplateMoveRowsRefused(); !refused.isEmpty()) {
                ShowWarning(refused);
                return false;
            }
            // The template's post rule takes the typed rows.
            EditRow(Data.TbOdl);
            Data.TbOdl.Post();
            return true;
        });
    }

    // The house rows of the batch page and of the template: a changed row
    // names the houses of its phase; a name that is no house is refused
    // where it is typed. The batch is posted at once, the template by its
    // post rule, which takes the typed rows.
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        MaskEdit *batchRow = HouseRow[i];
        AttachEnterEvent(batchRow, [this, i] { OmgHouses.HouseRowEntry[i] = HouseRow[i]->text(); });
        ExitValidator::Attach(batchRow, [this, r, i] {
            Dataset &batch = PhaseBatch();
            const QString text = HouseRow[i]->text();
            if (!HasRow(batch) || text == OmgHouses.HouseRowEntry[i])
                return true;
            if (!HouseNamesKnown(text))
                return false;
            if (TakeBatchHouseRow(batch, r, text, OmgHouses)) {
                batch.Post();
                // The lane charts shown follow the batch into its houses.
                if (LineProduction())
                    Data.Mast().Loader().LoadMarvoOmgNames(true);
                RedrawVisibleCharts(FieldText(batch, "TmSStart"), FieldText(batch, "TmSSlut"),
                                    FieldText(batch, "IDP"), false);
            }
            OmgHusRad();
            OmgHouses.HouseRowEntry[i] = HouseRow[i]->text();
            return true;
        });
        MaskEdit *templateRow = MallHouseRow[i];
        AttachEnterEvent(templateRow,
                         [this, i] { MallHouses.HouseRowEntry[i] = MallHouseRow[i]->text(); });
        ExitValidator::Attach(templateRow, [this, i] {
            const QString text = MallHouseRow[i]->text();
            if (!HasRow(Data.TbOdl) || text == MallHouses.HouseRowEntry[i])
                return true;
            if (!HouseNamesKnown(text))
                return false;
            EditRow(Data.TbOdl);
            try {
                Data.TbOdl.Post();
            } catch (const SilentAbort &) {
                // Refused for the move rows, whose warning named them: the
                // template stays in edit, the houses wait in their field for
                // the next post, and the focus may go on to mend the rows.
                return true;
            }
            MallHouses.HouseRowEntry[i] = MallHouseRow[i]->text();
            return true;
        });
    }

    // Entering a page highlights its tab until the focus leaves it; the LP
    // form's lane batch, comment and template pages take no part.
    const auto highlights = [this](QWidget *Page) {
        return LineProduction() ||
               (Page != LaneBatchPage && Page != CommentPage && Page != TemplatePage);
    };
    PageControl1->OnPageExit = [this, highlights](QWidget *Page) {
        if (highlights(Page))
            PageControl1->SetPageHighlighted(Page, false);
    };
    // The control of a page that takes the focus when the page is entered:
    // the grid of the development-time and planning pages.
    const auto pageGrid = [this](QWidget *Page) -> QWidget * {
        if (Page == DevPage && DBGrid1)
            return DBGrid1;
        return Page == PlanningPage ? DBGrid7 : nullptr;
    };
    // A page the grower switches to takes the focus (its grid, else its
    // first control), so that what is typed next goes where the cursor is
    // seen, never into a header field such as the crop code. The grid is
    // focused at once: a stop on another control first would have the grid
    // take its entry for a leaving, and close the cell the next key opens.
    PageControl1->OnChange = [pageGrid](QWidget *Page) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != Page->window() || Page->isAncestorOf(focus))
            return;
        if (QWidget *grid = pageGrid(Page)) {
            grid->setFocus(Qt::TabFocusReason);
            return;
        }
        for (QWidget *w = Page->nextInFocusChain(); w != Page; w = w->nextInFocusChain())
            if (Page->isAncestorOf(w) && w->isVisibleTo(Page) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    };
    PageControl1->OnPageEnter = [this, highlights, pageGrid](QWidget *Page) {
        if (highlights(Page))
            PageControl1->SetPageHighlighted(Page, true);
        if (Page == DevPage)
            ReleaseHeldMatrix();
        if (QWidget *grid = pageGrid(Page))
            grid->setFocus();
        else if (Page == LpDataPage)
            MarketMinLabel->setText(NewBatchMarketMinText(
                Data, ProgramText("(Lämpligt antal: ", "(Suitable number: ")));
    };
}

// ---- Showing, activation, closing --------------------------------------------

void TDevKultForm::FormShow()
{
    WaitCursor wait;
    // The module's tables, opened below, go when the window is closed.
    ShowsDatasets(Data.Datasets());
    const QString lane = LaneCode();
    const bool lm = LineProduction();
    if (lm) {
        ShowLPColumns = false;
        for (int c : {kPlanLPAntal, kPlanLPBrickor, kPlanMarknMin, kPlanMinBrickor, kPlanMarknMax,
                      kPlanMaxBrickor})
            DBGrid7->SetColumnVisible(c, false);
        Button4->setText(ProgramText("Visa LP", "Show LP"));
    }
    if (!MastData->TbTid.Active())
        MastData->TbTid.Open();
    Dataset &husGr = MastData->TbHusGr;
    MastData->TbHusGHus.Close();
    husGr.Close();
    if (lane == QLatin1String("0"))
        husGr.SetSQL(QStringLiteral("SELECT * FROM HusGrupp"));
    else
        husGr.SetSQL(QStringLiteral("SELECT * FROM HusGrupp WHERE ID = ?"), {lane});
    husGr.Open();
    MastData->TbHusGHus.Open();

    // Each table is read once: the batch views with the form's filter, the
    // line-production development-time rows from the plan start's week.
    OmgFilter = lm ? BatchFilter::Current : BatchFilter::Future;
    TDevData::LaneStatements statements{LaneBatchStatement(OmgFilter, lane, PlanStartText()), {}};
    if (lm) {
        UtvRowCurrent = true;
        statements.DevRows = DevRowStatement(true, lane, PlanStartWeekText());
    }
    Data.OpenLane(lane, statements);
    if (DevInsertWeekLabel)
        ShowDevInsertWeek();
    if (HasRow(husGr) && HasRow(Data.TBHusOmg))
        Data.TBHusOmg.Locate(QStringLiteral("TmSStart"),
                             FieldText(husGr, lm ? "PlanTill" : "LpLockTPkt"));
    Button17->setText(ProgramText("Visa avvikande", "Show deviating"));
    SetOmgBtn();
    ShowStatus(QString());
    if (lm)
        MastData->Loader().LoadMarvoOmgNames(true);

    const LaneHouses houses = FindLaneHouses(Data.Conn(), lane);
    RannHus = houses.RannHus;
    RannSlask = houses.RannSlask;
    BarnHus = houses.BarnHus;
    BarnSlask = houses.BarnSlask;
    if (lm && BarnHus == 0)
        ShowInfo(0, ProgramText("Barnkammare måste anges för vald bana!",
                                "A nursery must be given for the chosen lane!"));
    if (lm) {
        PageControl1->SetActivePage(PlanningPage);
        DBGrid7->setFocus();
        if (HasRow(Data.TBHusOmg))
            Data.TBHusOmg.Last();
    }
    lastMatrixCrop_.clear();
    heldMatrixCrop_ = 0;
}

bool TDevKultForm::FocusBatchStart()
{
    if (!isVisible() || !BatchStart || PageControl1->ActivePage() != BatchPage
        || !NewRecordTakesFocus())
        return false;
    BatchStart->setFocus();
    return true;
}

QString TDevKultForm::CaptionText() const
{
    const QString firm = Gnd.Foretagsnamn.str();
    const QString group = Gnd.AktHusGrupp.str();
    if (LineProduction())
        return ProgramText("Kulturdata för - ", "Crop data for - ") + firm +
               ProgramText("   Bana - ", "   Lane - ") + group;
    return ProgramText("Kulturdata för LP-planering - ", "Crop data for LP planning - ") + firm +
           (Gnd.Linjeproduktion ? ProgramText("   Bana - ", "   Lane - ")
                                : ProgramText("   Husgrupp - ", "   House group - ")) +
           group;
}

void TDevKultForm::FormActivate()
{
    if (!Data.TbKlt.Active())
        return; // the plan closed under the window
    // Asked again when the grower comes back to the window, not each time
    // the question's own box gives the window back.
    if (!BackFromModal()) {
        // Batches written while the grower was in another window (the crop
        // window, Kulturstart, a command) are shown as now stored.
        if (batchesLeft_.WrittenSinceLeft() && ComingBack())
            ShowKeepingTypedEntry(*this, [this] { ShowStoredBatches(); });
        Data.ClearNewRowsConfirmed();
        Data.ClearCropFigureWarning();
        // The crop's growing template is made and changed in the crop
        // window: a new batch here is timed by the template as it now is.
        if (Data.TbOdl.Active() && Data.TbOdl.State() == DatasetState::Browse)
            Data.TbOdl.Refresh();
    }
    SetTypLabels();
    const bool lm = LineProduction();
    if (lm) {
        if (HasRow(Data.TbOdl))
            MaxIncreaseLabel->setText(MaxIncreaseProposalText(Data));
        if (HasRow(Data.TbUtvTid))
            MarketMinLabel->setText(
                NewBatchMarketMinText(Data, ProgramText("(Förslag: ", "(Proposal: ")));
    } else {
        MarketMinLabel->setText(
            NewBatchMarketMinText(Data, ProgramText("(Lämpligt antal: ", "(Suitable number: ")));
    }
    setWindowTitle(CaptionText());
    // The planning grid opens on the quantity; coming back to the window,
    // the grower finds the cell left, a value typed in it still open.
    if (!ComingBack())
        DBGrid7->SetSelectedIndex(kPlanAntal);
    if (lm) {
        QStringList houses;
        for (int h = 1; h <= static_cast<int>(Gnd.GN[kGNHouses].N); ++h)
            houses << Houses[h].ID;
        DBComboBox1->SetItems(houses);
        CalcShownCropMatrix();
    }
    QStringList periods;
    for (int i = 1; i <= TimeAxisCount(); ++i)
        periods << TimeAxis[i].TmSW;
    for (DbComboBox *box : {DBComboBox2, DBComboBox4, DBComboBox3})
        if (box)
            box->SetItems(periods);
    // A lane point the grower is typing is theirs to store or give up.
    if (!ComingBack())
        StoreLaneDefaults(MastData->TbHusGr);
    if (Button28) {
        Button28->setText(PeriodCodeToText(Gnd.PlanStart));
        Button29->setText(CurrentPeriodText());
    }
}

void TDevKultForm::CalcShownCropMatrix()
{
    if (!LineProduction() || (HasRow(Data.TbKlt) && Data.TbKlt.GetBookmark() == heldMatrixCrop_))
        return;
    QString crop;
    if (HasRow(Data.TbKlt))
        crop = FieldText(Data.TbKlt, "HGrupp") + QLatin1Char('\x1f') + FieldText(Data.TbKlt, "IDK");
    if (crop == lastMatrixCrop_)
        return;
    lastMatrixCrop_ = crop;
    CalcUtvMat(Data, true);
}

bool TDevKultForm::TellsCropMatrix() const
{
    return !Data.MakingCrop
           && !(HasRow(Data.TbKlt) && Data.TbKlt.GetBookmark() == heldMatrixCrop_);
}

void TDevKultForm::ReleaseHeldMatrix()
{
    // Held while its code is still being typed, or not stored.
    if (heldMatrixCrop_ == 0 || Data.TbKlt.State() != DatasetState::Browse)
        return;
    heldMatrixCrop_ = 0;
    CalcShownCropMatrix();
}

bool TDevKultForm::FormCloseQuery()
{
    try {
        PostIfEditing(Data.TbKlt);
        if (Data.TbKlt.Active() && Data.TbKlt.State() == DatasetState::Insert)
            Data.TbKlt.Post();
        PostIfEditing(MastData->TbHusGr);
        return SettleTypedRows();
    } catch (const SilentAbort &) {
        return false; // the rule that refused the row has said why
    }
}

bool TDevKultForm::SettleTypedRows()
{
    // Closing the datasets would drop a row still being typed (a
    // development-time row, a batch) or a cell still open with a typed
    // value: the grower is asked about them first. An untouched row is
    // dropped unasked.
    std::vector<Dataset *> typedInCells;
    for (DbGrid *grid : findChildren<DbGrid *>())
        if (grid->HasOpenCell())
            typedInCells.push_back(grid->DataSet());
    for (Dataset *ds : Data.Datasets())
        if (ds->Active()
            && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert)
            && !ds->Modified() && std::ranges::find(typedInCells, ds) == typedInCells.end())
            ds->Cancel();
    OpenEdits pending(Data.Datasets(), {this});
    return pending.Settle(
        ProgramText("Det finns ändringar som inte är sparade. Ska de sparas innan fönstret stängs?",
                    "There are changes that are not saved. Save them before the window closes?"));
}

void TDevKultForm::FormClose()
{
    CloseLaneCharts();
    for (Dataset *ds : {&Data.TbUtvTidRad, &Data.TbUtvTid, &Data.TbOmgR, &Data.TbOmg,
                        &Data.TbOdlR, &Data.TbOdl, &Data.TbArbRad, &Data.TbKlt})
        ds->Close();
}

std::vector<Dataset *> TDevKultForm::EditedDatasets()
{
    return Data.Datasets();
}

void TDevKultForm::SetTypLabels()
{
    ShowQuantityUnits();
    if (!HasRow(Data.TbKlt))
        return;
    const Field &type = Data.TbKlt.FieldByName(QStringLiteral("KulturTyp"));
    const int t = type.IsNull() ? 0 : type.AsInteger();
    // The crop's own list (in any case, as the sowing list compares it),
    // the default one when it has none; a list the box does not offer
    // shows as none rather than as the last crop's.
    if (ComboBox1)
        ComboBox1->setCurrentIndex(
            ComboBox1->findText(CropListOf(FieldText(Data.TbKlt, "Lista")), Qt::MatchFixedString));
    for (QLabel *label : UnitLabels)
        if (label)
            label->setText(TypeUnitName(t));
}

void TDevKultForm::ShowQuantityUnits()
{
    const auto typeOf = [this](const QVariant &Type) { return Type.isNull() ? 0 : Type.toInt(); };
    if (CropQuantityUnit)
        CropQuantityUnit->setText(BatchQuantityUnit(
            HasRow(Data.TbKlt) ? typeOf(Data.TbKlt.FieldByName(QStringLiteral("KulturTyp")).Value())
                               : 0,
            GlobSettings.EngelskText));
    // The lane view's batch may be another crop's of the lane.
    if (LaneQuantityUnit)
        LaneQuantityUnit->setText(BatchQuantityUnit(
            HasRow(Data.TBHusOmg)
                ? typeOf(Data.TbKlt.Lookup(QStringLiteral("HGrupp;IDK"),
                                           {FieldText(Data.TBHusOmg, "HGrupp"),
                                            FieldText(Data.TBHusOmg, "IDK")},
                                           QStringLiteral("KulturTyp")))
                : 0,
            GlobSettings.EngelskText));
}

void TDevKultForm::SetOmgBtn()
{
    const auto bold = [](QPushButton *Button, bool On) {
        if (!Button)
            return;
        QFont f = Button->font();
        f.setBold(On);
        Button->setFont(f);
    };
    for (auto *buttons : {&PlanFilter, &ListFilter, &SowingFilter, &CommentFilter})
        for (std::size_t i = 0; i < 3; ++i)
            bold((*buttons)[i], static_cast<int>(OmgFilter) == static_cast<int>(i) &&
                                    buttons != &CommentFilter);
    bold(Button24, !UtvRowCurrent);
    bold(Button23, UtvRowCurrent);
}

void TDevKultForm::UsedYtaSnabb(bool Asked)
{
    TDataModule3 &loader = Data.Mast().Loader();
    if (LineProduction())
        CalcUtvMat(Data, false, TellsCropMatrix());
    loader.LoadKltNames(true);
    // The line-production rules keep the lane's batch list current (the
    // "1BK" button puts the nursery batches there for one run); the LP
    // window's list is read here.
    if (!LineProduction())
        loader.LoadMarvoOmgNames(true);
    if (!HasRow(Data.TBHusOmg))
        return;
    const QStringList report =
        LaneYtaSnabb(Data.Mast().Calc(), Data.TBHusOmg.FieldByName(QStringLiteral("Rnum")).AsInteger(),
                     Data.TBHusOmg.FieldByName(QStringLiteral("Recnum")).AsInteger());
    if (report.isEmpty() || (!Asked && report == lastLaneReport_)) {
        lastLaneReport_ = report;
        return;
    }
    lastLaneReport_ = report;
    AreaRunMessages box;
    for (const QString &line : report)
        box.Add(line);
    box.Show();
}

// ---- Questions of the rules ----------------------------------------------------

NewBatchAnswer TDevKultForm::AskNewLaneBatch(TDevData &Module, Dataset &Batches)
{
    return OmgInsLPForm ? OmgInsLPForm->Ask(Module, Batches) : NewBatchAnswer{};
}

OrderAnswer TDevKultForm::AskBatchPlace(OrderMode Mode, int Proposal)
{
    return OmgSeqForm ? OmgSeqForm->Ask(Mode, Proposal) : OrderAnswer{};
}

OrderAnswer TDevKultForm::AskCropPlace(OrderMode Mode, int Proposal)
{
    return KltSeqForm ? KltSeqForm->Ask(Mode, Proposal) : OrderAnswer{};
}

bool TDevKultForm::BatchGridFocused()
{
    return Focused(DBGrid7);
}

QString TDevKultForm::TemplatePhaseField(bool Start)
{
    // The line-production window shows the template's phase rows on its
    // crop page; the LP window shows none.
    if (!LineProduction())
        return QString();
    return Start ? ProgramText("fältet \"Start\" på sidan Kulturdata",
                               "the field \"Start\" on the page Crop data")
                 : ProgramText("fältet \"Slut\" på sidan Kulturdata",
                               "the field \"End\" on the page Crop data");
}

Dataset &TDevKultForm::PhaseBatch()
{
    return LineProduction() ? Data.TBHusOmg : Data.TbOmg;
}

void TDevKultForm::ShowStoredBatches()
{
    for (const Dataset *view : {&Data.TbOmg, &Data.TBHusOmg})
        if (view->Active() && view->State() != DatasetState::Browse)
            return;
    Data.ShowChangedHouseChoices();
}

void TDevKultForm::ShowBatchPhases(Dataset &, Dataset &)
{
    ReadBatchHouses(PhaseBatch(), OmgHouses);
    SkrivVeckoRad();
    SkrivVeckoRadLP();
    OmgHusRad();
    ShowCropsOwnBatch();
}

void TDevKultForm::ShowCropsOwnBatch()
{
    if (!LineProduction())
        return;
    const Dataset &lane = Data.TBHusOmg;
    const bool own = !HasRow(Data.TbKlt) ||
                     (HasRow(lane) && FieldText(lane, "HGrupp") == FieldText(Data.TbKlt, "HGrupp") &&
                      FieldText(lane, "IDK") == FieldText(Data.TbKlt, "IDK"));
    const bool shown = BatchPageSrc.DataSet() != nullptr;
    if (own != shown) {
        BatchPageSrc.SetDataSet(own ? &Data.TBHusOmg : nullptr);
        BatchRowsPageSrc.SetDataSet(own ? &Data.TbHusOmgR : nullptr);
    }
    for (auto *edits : {&PhaseStart, &PhaseEnd, &HouseRow})
        for (MaskEdit *e : *edits) {
            if (!own)
                e->clear();
            e->setEnabled(own);
        }
    if (own && !shown)
        ShowBatchPhases(Data.TbOmg, Data.TBHusOmg);
}

void TDevKultForm::ShowTemplatePhases(Dataset &Odl)
{
    ReadTemplateHouses(Odl, MallHouses);
    VeckoRadOdl();
    OdlHusRad();
}

std::array<QString, 2> TDevKultForm::TemplateMoveFields() const
{
    return {ProgramText("\"Från\" i fas 2", "\"From\" in phase 2"),
            ProgramText("\"Från\" i fas 3", "\"From\" in phase 3")};
}

QString TDevKultForm::TemplateMoveRowsRefused() const
{
    const Field &sista = Data.TbKlt.FieldByName(QStringLiteral("Sista"));
    return TemplateMoveRowsProblem(Data.TbOdl, MallPhaseStart[1]->text(),
                                   MallPhaseStart[2]->text(),
                                   sista.IsNull() ? 0 : sista.AsInteger(), TemplateMoveFields());
}

void TDevKultForm::StoreTemplateFields(Dataset &Odl)
{
    // Move rows the crop window would refuse refuse the post, before
    // anything typed is taken.
    if (const QString refused = TemplateMoveRowsRefused(); !refused.isEmpty()) {
        ShowWarning(refused);
        throw SilentAbort{};
    }
    // The house rows as typed, each into the phase it stands for, then the
    // move rows, which lay the phases out again keeping their houses.
    for (int r = 0; r < 3; ++r)
        TakeTemplateHouseRow(Odl, r, MallHouseRow[static_cast<std::size_t>(r)]->text(),
                             MallHouses);
    const Field &sista = Data.TbKlt.FieldByName(QStringLiteral("Sista"));
    const MovesTaken moves =
        TakeTemplateMoveRows(Odl, MallPhaseStart[1]->text(), MallPhaseStart[2]->text(),
                             sista.IsNull() ? 0 : sista.AsInteger(), TemplateMoveFields(),
                             MallHouses);
    VeckoRadOdl();
    OdlHusRad();
    if (!moves.LeftOut.isEmpty())
        ShowInfo(0, moves.LeftOut);
}

void TDevKultForm::ClearTemplateFields()
{
    MallHouses = CropFormHouses{};
    for (auto *edits : {&MallPhaseStart, &MallPhaseEnd, &MallHouseRow})
        for (MaskEdit *e : *edits)
            e->clear();
}

// ---- Phase weeks and house rows ---------------------------------------------

void TDevKultForm::ShowPhaseRows(Dataset &Batch, std::array<MaskEdit *, 3> &Start,
                                 std::array<MaskEdit *, 3> &End)
{
    PhaseEditQuiet = true;
    if (!HasRow(Batch)) {
        for (std::size_t r = 0; r < 3; ++r) {
            Start[r]->clear();
            End[r]->clear();
        }
        PhaseEditQuiet = false;
        return;
    }
    const PhaseRows rows = BatchPhaseRows(
        FieldText(Batch, "TmSUtv0"), FieldText(Batch, "TmSUtv9"),
        {FieldText(Batch, "TmSDel1"), FieldText(Batch, "TmSDel2"), FieldText(Batch, "TmSDel3")},
        Gnd.MaxFlytt);
    for (std::size_t r = 0; r < 3; ++r) {
        Start[r]->setText(rows.Start[r]);
        End[r]->setText(rows.End[r]);
    }
    PhaseEditQuiet = false;
}

void TDevKultForm::SkrivVeckoRad()
{
    if (!LineProduction())
        ShowPhaseRows(Data.TbOmg, PhaseStart, PhaseEnd);
}

void TDevKultForm::SkrivVeckoRadLP()
{
    if (LineProduction())
        ShowPhaseRows(Data.TBHusOmg, PhaseStart, PhaseEnd);
    else
        ShowPhaseRows(Data.TBHusOmg, LanePhaseStart, LanePhaseEnd);
    if (!LineProduction()) {
        CropFormHouses lane;
        ReadBatchHouses(Data.TBHusOmg, lane);
        for (std::size_t r = 0; r < 3; ++r)
            LaneHouseRow[r]->setText(
                r == 0 || Gnd.MaxFlytt >= r ? lane.HouseRowText[r] : QString());
    }
}

void TDevKultForm::OmgHusRad()
{
    if (!HasRow(PhaseBatch())) {
        for (MaskEdit *e : HouseRow)
            e->clear();
        return;
    }
    for (std::size_t r = 0; r < 3; ++r)
        HouseRow[r]->setText(r == 0 || Gnd.MaxFlytt >= r ? OmgHouses.HouseRowText[r] : QString());
}

void TDevKultForm::VeckoRadOdl()
{
    if (!HasRow(Data.TbOdl)) {
        ClearTemplateFields();
        return;
    }
    const auto del = [this](const char *f) {
        const Field &v = Data.TbOdl.FieldByName(QString::fromLatin1(f));
        return v.IsNull() ? 0 : v.AsInteger();
    };
    const Field &sista = Data.TbKlt.FieldByName(QStringLiteral("Sista"));
    const PhaseRows rows = TemplatePhaseRows({del("Del1"), del("Del2"), del("Del3")},
                                             sista.IsNull() ? 0 : sista.AsInteger(),
                                             Gnd.MaxFlytt);
    for (std::size_t r = 0; r < 3; ++r) {
        MallPhaseStart[r]->setText(rows.Start[r]);
        MallPhaseEnd[r]->setText(rows.End[r]);
    }
}

void TDevKultForm::OdlHusRad()
{
    for (std::size_t r = 0; r < 3; ++r)
        MallHouseRow[r]->setText(r == 0 || Gnd.MaxFlytt >= r ? MallHouses.HouseRowText[r]
                                                             : QString());
}

MovesTaken TDevKultForm::ValjVecka()
{
    Dataset &batch = PhaseBatch();
    const MovesTaken moves =
        TakeMoveWeeks(batch, PhaseStart[1]->text(), PhaseStart[2]->text(), OmgHouses);
    if (!moves.Changed)
        return moves;
    ShowPhaseRows(batch, PhaseStart, PhaseEnd);
    OmgHusRad();
    if (!moves.LeftOut.isEmpty())
        ShowInfo(0, moves.LeftOut);
    return moves;
}

void TDevKultForm::MoveWeekEnter(int Move)
{
    MoveEntry[static_cast<std::size_t>(Move)] = PhaseStart[static_cast<std::size_t>(Move + 1)]->text();
}

bool TDevKultForm::MoveWeekExit(int Move)
{
    MaskEdit *edit = PhaseStart[static_cast<std::size_t>(Move + 1)];
    const auto entry = static_cast<std::size_t>(Move);
    if (edit->text().trimmed() == MoveEntry[entry].trimmed())
        return true;
    // A week the rule refuses keeps the field, as typed, to be mended.
    if (ValjVecka().Refused)
        return false;
    MoveEntry[entry] = edit->text();
    return true;
}

} // namespace brumeo
