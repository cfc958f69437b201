// The crop data form's handlers: opening and closing, filters, cost units,
// the mode label, the grids' enter, exit and column events, the time
// points of the batch page and the hooks the crop rules call.

#include "crops/kultform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/arbmomvalform.h"
#include "crops/kltseqform.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchfields.h"
#include "crops/rules/batchorder.h"
#include "crops/rules/batchpostrules.h"
#include "crops/rules/batchrowchecks.h"
#include "crops/rules/batchrowrules.h"
#include "crops/rules/batchstate.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/croprules.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/moveweeks.h"
#include "crops/rules/plandatamarks.h"
#include "crops/rules/workrowlayout.h"
#include "crops/templatecheckcommand.h"
#include "crops/valjklt.h"
#include "pictures/fotoform.h"
#include "platform/db/dataset.h"
#include "platform/db/receivercallback.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/openedits.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/proposedtext.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"
#include "print/core/utskrifter.h"
#include "print/crop/kltutskrift.h"
#include "print/crop/omgutskrift.h"
#include "print/crop/textutskrift.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace brumeo {

namespace {

bool Editing(const Dataset &d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}

QString FieldText(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

void SetField(Dataset &d, const char *name, const QVariant &value)
{
    if (!Editing(d))
        d.Edit();
    d.FieldByName(QString::fromLatin1(name)).SetValue(value);
}

bool Defined(const QString &period)
{
    return PeriodTextToCode(period) != 0;
}

// The phase rows page "Omgång" shows for the batch Omg stands on.
PhaseRows PhaseRowsOfBatch(const Dataset &Omg)
{
    return BatchPhaseRows(
        FieldText(Omg, "TmSUtv0"), FieldText(Omg, "TmSUtv9"),
        {FieldText(Omg, "TmSDel1"), FieldText(Omg, "TmSDel2"), FieldText(Omg, "TmSDel3")},
        Gnd.MaxFlytt);
}

// The move rows Del1..Del5 of the template Odl stands on.
MovePoints TemplateMoves(const Dataset &Odl)
{
    auto del = [&Odl](int n) { return Odl.FieldValue(QStringLiteral("Del%1").arg(n)); };
    return {del(1), del(2), del(3), del(4), del(5)};
}

// Whether row Row of the template-row grid is the crop's last work row, in
// grey: it has no lengths and is never the current row (its rule steps
// back to the row above it).
bool LastTemplateRow(const DbGrid &Grid, int Row, const Dataset &Klt)
{
    return Klt.Active() && !Klt.IsEmpty()
           && Grid.CellValue(Row, QStringLiteral("RadNr")).toInt()
                  == Klt.FieldByName(QStringLiteral("Sista")).AsInteger();
}

// A click on the template's last row is refused: the grid would step back
// to the row above, and what the grower typed next for the grey row would
// be stored there unseen. The current cell stays where it is.
class LastTemplateRowClicks : public QObject {
public:
    LastTemplateRowClicks(DbGrid &Grid, QAbstractItemView &View, const Dataset &Klt)
        : QObject(&View), grid_(Grid), view_(View), klt_(Klt)
    {
        View.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress
            && event->type() != QEvent::MouseButtonDblClick)
            return false;
        const QModelIndex cell =
            view_.indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        return cell.isValid() && grid_.model()->rowCount() > 1
               && LastTemplateRow(grid_, cell.row(), klt_);
    }

private:
    DbGrid &grid_;
    QAbstractItemView &view_;
    const Dataset &klt_;
};

} // namespace

void TKultForm::ConnectHandlers()
{
    TMastData &m = *MastData;
    ActiveSource.OnStateChange = [this](DataSource &) { ActiveSourceStateChange(); };
    connect(ComboBox3, &QComboBox::activated, this, Reported([this, &m](int index) {
                if (!m.TbKlt.Active() || m.TbKlt.IsEmpty())
                    return;
                if (!Editing(m.TbKlt))
                    m.TbKlt.Edit();
                m.TbKlt.FieldByName(QStringLiteral("KulturTyp")).SetValue(index + 1);
                SetWorkRows(m);
            }));
    // A new crop code is posted as soon as it is left, so that the crop's
    // rows are read again under it.
    DBEdit1->OnExit = [&m] {
        const QString before = CropRules.KltIDKBeforeEdit;
        if (!before.isEmpty() && Editing(m.TbKlt) && before != FieldText(m.TbKlt, "IDK"))
            m.TbKlt.Post();
        return true;
    };
    connect(Button2, &QPushButton::clicked, this, Reported([this] { MoveCrop(); }));
    connect(Button13, &QPushButton::clicked, this,
            Reported([&m] { CheckTemplateAgainstBatches(m.TbKlt, m.TbOdl); }));
    // The printouts of the crop and of the batch shown.
    const auto printCrop = [&m](void (*printout)(TUtskrifter &, const Dataset &, int, bool)) {
        return Reported([&m, printout] {
            if (!SettleOpenEdits())
                return;
            if (m.TbKlt.Active() && !m.TbKlt.IsEmpty())
                Utskrifter->RunPrintout([&] { printout(*Utskrifter, m.TbKlt, 0, true); });
        });
    };
    connect(BitBtn2, &QPushButton::clicked, this, printCrop(&KltUtskrift));
    connect(BitBtn3, &QPushButton::clicked, this, printCrop(&TextUtskrift));
    connect(BitBtn1, &QPushButton::clicked, this, Reported([&m] {
                if (!SettleOpenEdits())
                    return;
                if (m.TbKlt.Active() && !m.TbKlt.IsEmpty() && m.TbOmg.Active()
                    && !m.TbOmg.IsEmpty())
                    Utskrifter->RunPrintout(
                        [&] { OmgUtskrift(*Utskrifter, m.TbKlt, m.TbOmg, 0, true); });
            }));
    connect(SpeedButton1, &QPushButton::clicked, this, Reported([&m] {
                if (ValjKlt)
                    ValjKlt->ShowFor(m.TbKlt);
            }));
    connect(Button3, &QPushButton::clicked, this, [this] {
        DBLookupComboBox18->setEnabled(true);
        DBLookupComboBox18->setFocusPolicy(Qt::StrongFocus);
        DBLookupComboBox18->setFocus();
    });
    DBLookupComboBox18->OnEnter = [this] { hgOnEnter_ = DBLookupComboBox18->currentText(); };
    DBLookupComboBox18->OnExit = [this, &m] {
        DBLookupComboBox18->setEnabled(false);
        DBLookupComboBox18->setFocusPolicy(Qt::NoFocus);
        if (DBLookupComboBox18->currentText() == hgOnEnter_)
            return true;
        WaitCursor wait;
        ShowStatus(QStringLiteral("Vänta......."));
        if (Editing(m.TbKlt))
            m.TbKlt.Post();
        // The crop is found again by its key, its new group and its code:
        // another group may have a crop of the same code.
        const QString group = FieldText(m.TbKlt, "HGrupp");
        const QString code = FieldText(m.TbKlt, "IDK");
        for (Dataset *d :
             {&m.TbKlt, &m.TbArbRad, &m.TbBel, &m.TbOdl, &m.TbOdlR, &m.TbOmg, &m.TbOmgR})
            d->Close();
        for (Dataset *d :
             {&m.TbKlt, &m.TbArbRad, &m.TbBel, &m.TbOdl, &m.TbOdlR, &m.TbOmg, &m.TbOmgR})
            d->Open();
        m.TbKlt.Locate(QStringLiteral("HGrupp;IDK"), {group, code});
        ShowStatus(QString());
        return true;
    };

    // Work rows: the navigator and mode label follow them while their grid
    // has the focus.
    DBGrid2->OnEnter = [this, &m](DbGrid &g) {
        g.SetSelectedIndex(ColMom);
        if (m.TbKlt.IsEmpty())
            return;
        if (Editing(m.TbKlt))
            m.TbKlt.Post();
        ActiveSource.SetDataSet(&m.TbArbRad);
        if (m.TbArbRad.IsEmpty())
            m.TbArbRad.Insert();
    };
    DBGrid2->OnExit = [this, &m](DbGrid &) {
        if (Editing(m.TbArbRad))
            m.TbArbRad.Post();
        ActiveSource.SetDataSet(&m.TbKlt);
        m.TbArbRad.Requery();
        if (m.TbOdlR.Active())
            m.TbOdlR.Requery();
    };
    DBGrid2->OnColEnter = [](DbGrid &g) {
        if (g.SelectedIndex() == ColRadNr)
            g.SetSelectedIndex(ColMom);
    };
    DBGrid2->OnColExit = [this, &m](DbGrid &g) {
        if (Editing(m.TbArbRad) && g.SelectedIndex() == ColMom)
            WorkRowText(m.TbArbRad);
    };
    DBGrid2->OnEditButtonClick = [&m](DbGrid &) {
        if (!ArbMomValForm)
            return;
        const WorkStepAnswer answer = ArbMomValForm->Ask();
        if (!answer.ok)
            return;
        SetField(m.TbArbRad, "Mom", answer.Moment);
        SetField(m.TbArbRad, "MomTyp", answer.MomTyp);
    };
    DBGrid1->OnEnter = [this, &m](DbGrid &) {
        if (m.TbKlt.IsEmpty())
            return;
        if (Editing(m.TbKlt))
            m.TbKlt.Post();
        ActiveSource.SetDataSet(&m.TbBel);
        if (m.TbBel.IsEmpty())
            m.TbBel.Insert();
    };
    DBGrid1->OnExit = [this, &m](DbGrid &) { ActiveSource.SetDataSet(&m.TbKlt); };

    // Batch grids.
    for (DbGrid *grid : {DBGrid3, DBGrid8}) {
        grid->OnEnter = [this, &m](DbGrid &g) {
            BatchGridEntered = true;
            OmgGridActive = true;
            if (&g == DBGrid3 && g.SelectedIndex() < 4)
                g.SetSelectedIndex(4);
            if (g.DataSet() && g.DataSet()->Active() && !Editing(*g.DataSet()))
                g.DataSet()->Refresh();
            (void)m;
        };
        grid->OnExit = [](DbGrid &) { OmgGridActive = false; };
        grid->OnTitleClick = [](DbGrid &g, int column) {
            Dataset *d = g.DataSet();
            if (!d || !d->Active())
                return;
            d->SetIndexFieldNames(column == 3 ? QStringLiteral("IDK;OmgNr")
                                              : QStringLiteral("IDK;ID;OmgNr"));
        };
        grid->OnCellColors = [this](DbGrid &g, int row, int, bool selected,
                                    DbGridCellColors &colors) {
            PaintBatchRow(g, row, selected, colors);
        };
    }
    // Past the row's last typed cell: the size of the next batch, or of
    // the last batch again, so the grid keeps the cursor and the focus.
    const auto toNextBatch = [&m](DbGrid &g) {
        Dataset &omg = m.TbOmg;
        if (Editing(omg))
            omg.Post();
        omg.Next();
        g.SetSelectedIndex(4);
    };
    DBGrid3->OnColEnter = [&m, toNextBatch](DbGrid &g) {
        Dataset &omg = m.TbOmg;
        if (!omg.Active() || omg.IsEmpty())
            return;
        const int to = BatchGridColumnStep(g.SelectedIndex(), !FieldText(omg, "TmSDel1").isEmpty(),
                                           !FieldText(omg, "TmSDel2").isEmpty(), g.CellClicked());
        if (to >= 0) {
            if (to != g.SelectedIndex())
                g.SetSelectedIndex(to);
            return;
        }
        toNextBatch(g);
    };
    // A click that kept its row may leave the cursor on the row's end
    // ("Slut"); Tab from there goes on as from the row's last typed cell,
    // also on the last batch, where the grid would otherwise give the focus
    // to the window's buttons while it still marks the end.
    DBGrid3->OnKeyDown = [&m, toNextBatch](DbGrid &g, QKeyEvent &event) {
        if (event.key() != Qt::Key_Tab || (event.modifiers() & ~Qt::KeypadModifier)
            || g.SelectedIndex() != g.ColumnCount() - 1 || !m.TbOmg.Active()
            || m.TbOmg.IsEmpty())
            return false;
        toNextBatch(g);
        return true;
    };

    // Template rows: the crop's last row is grey.
    DBGrid5->OnCellColors = [&m](DbGrid &g, int row, int, bool selected, DbGridCellColors &colors) {
        if (!selected && LastTemplateRow(g, row, m.TbKlt))
            colors.background = Qt::gray;
    };
    // The locked columns are a view of their own over the grid.
    for (QTableView *view : DBGrid5->findChildren<QTableView *>())
        new LastTemplateRowClicks(*DBGrid5, *view, m.TbKlt);
    new LastTemplateRowClicks(*DBGrid5, *DBGrid5, m.TbKlt);
    // Template rows are typed left to right: leaving a cell empty ends the
    // row and goes on to the next; past the second-last row (the last has
    // no lengths) the move rows are next, and so they are when the last row
    // is entered. The cell left is the one the rule reads; a click goes
    // where it points, and an arrow key moves within the grid.
    DBGrid5->OnColExit = [this, &m](DbGrid &g) {
        const Field *f = g.SelectedField();
        Dataset &rows = m.TbOdlR;
        const bool leftEmpty = !templateStepping_ && !g.CellClicked() && !g.ArrowKeyMove() && f
                               && rows.Active() && !rows.IsEmpty()
                               && f->AsString().trimmed().isEmpty();
        templateEmptyRowLeft_ =
            leftEmpty ? rows.FieldByName(QStringLiteral("RadNr")).AsInteger() : 0;
    };
    DBGrid5->OnColEnter = [this, &m](DbGrid &g) {
        const int emptyRowLeft = std::exchange(templateEmptyRowLeft_, 0);
        Dataset &rows = m.TbOdlR;
        if (templateStepping_ || g.ArrowKeyMove() || !rows.Active() || rows.IsEmpty()
            || m.TbKlt.IsEmpty())
            return;
        const int last = m.TbKlt.FieldByName(QStringLiteral("Sista")).AsInteger();
        const int row = rows.FieldByName(QStringLiteral("RadNr")).AsInteger();
        if (row != last && emptyRowLeft == 0)
            return;
        // 0: the move rows.
        const int nextRow = row != last && emptyRowLeft < last - 1 ? emptyRowLeft + 1 : 0;
        // The grid is still moving to the cell entered: the step follows
        // once the key that moved it is done.
        QTimer::singleShot(0, this, Reported([this, &rows, nextRow] {
                               const QScopedValueRollback stepping(templateStepping_, true);
                               rows.CheckBrowseMode();
                               if (nextRow == 0) {
                                   TemplatePhaseStart[1]->setFocus();
                                   return;
                               }
                               rows.Locate(QStringLiteral("RadNr"), nextRow);
                               DBGrid5->SetSelectedIndex(kTemplateFirstTypedColumn);
                               // Typing goes on in the grid, not in the
                               // editor of the cell left.
                               DBGrid5->setFocus();
                           }));
    };

    // Batch rows: row 1 without a time point takes the batch's start; a
    // harvest row without a price for its period has its mark in red.
    for (DbGrid *grid : {DBGrid4, DBGrid7}) {
        grid->OnCellColors = [&m](DbGrid &g, int row, int column, bool selected,
                                  DbGridCellColors &colors) {
            if (selected || column != kBatchRowSellColumn
                || g.CellValue(row, QStringLiteral("Sell")).toString() != QLatin1String("s"))
                return;
            colors.background =
                SalePriceMissing(m.ADOConn, FieldText(m.TbOmg, "IDP"),
                                 g.CellValue(row, QStringLiteral("TmSTPkt")).toString())
                    ? QColor(Qt::red)
                    : g.palette().color(QPalette::Base);
        };
        grid->OnEnter = [&m](DbGrid &g) {
            g.SetSelectedIndex(2);
            Dataset &rows = m.TbOmgR;
            if (!rows.Active() || rows.IsEmpty())
                return;
            FollowInPictureViewer(FieldText(rows, "Bild"));
            if (rows.FieldByName(QStringLiteral("RadNr")).AsInteger() == 1
                && !Defined(FieldText(rows, "TmSTPkt")))
                SetField(rows, "TmSTPkt", FieldText(m.TbOmg, "TmSStart"));
        };
        grid->OnColEnter = [](DbGrid &g) {
            const int c = g.SelectedIndex();
            // The picture column stays enterable: its button chooses the
            // row's picture.
            if (c == 0 || c == 1 || c == kBatchRowSellColumn)
                g.SetSelectedIndex(2);
        };
        grid->OnExit = [this, &m](DbGrid &) {
            FollowInPictureViewer(
                m.TbOmg.Active() && !m.TbOmg.IsEmpty() ? FieldText(m.TbOmg, "Bild") : QString());
            Dataset &rows = m.TbOmgR;
            if (!rows.Active() || rows.IsEmpty())
                return;
            Dataset &omg = m.TbOmg;
            TakeRowTimesIntoBatch(omg, rows);
            SkrivVeckoRad();
            FollowPhases(OmgHouses, MovePointsOfBatch(omg), GlobSettings.EngelskText);
            // The rows in order and within the longest span; a faulty row
            // gets the cursor in the batch page's row grid.
            const BatchRowFault fault = CheckBatchRowTimes(
                FieldText(omg, "TmSStart"), FieldText(omg, "TmSSlut"),
                BatchRowTimesOf(m.ADOConn, omg.FieldByName(QStringLiteral("Recnum")).AsInteger()));
            if (fault.Message.isEmpty())
                return;
            // The cursor goes back to a faulty row to be mended: what was
            // typed for the control left to goes nowhere, not into the row.
            if (fault.RadNr > 0)
                TypedAhead::Refused();
            ShowWarning(fault.Message);
            if (fault.RadNr > 0) {
                Pages->SetActivePage(TabSheet6);
                DBGrid4->setFocus();
                rows.Locate(QStringLiteral("RadNr"), fault.RadNr);
            }
        };
    }

    // Batch page fields.
    // The start and end fields of the pages "Omgång" and "Text".
    for (DbEdit *start : {DBEdit16, DBEdit2}) {
        start->OnEnter = [start] { OldStartText = start->text().trimmed(); };
        start->OnExit = [this] { return StartExit(); };
    }
    for (DbEdit *end : {DBEdit18, TextEnd}) {
        end->OnEnter = [this, &m] {
            Dataset &omg = m.TbOmg;
            if (omg.Active() && !omg.IsEmpty() && Defined(FieldText(omg, "TmSStart"))
                && !Defined(FieldText(omg, "TmSSlut")))
                SetField(omg, "TmSSlut", NextAxisPeriodText(FieldText(omg, "TmSStart")));
            endOnEnter_ = FieldText(omg, "TmSSlut").left(8);
        };
        end->OnExit = [this] { return EndExit(); };
    }
    for (int i = 0; i < 6; ++i)
        BatchLighting[i]->OnExit = [this, i] { return BatchLightingExit(i + 1); };
    for (int i = 0; i < 6; ++i)
        TemplateLighting[i]->OnExit = [this, i] {
            return TemplateRowExit(TemplateLighting[i], i + 1);
        };
    TemplateStart->OnExit = [this] { return TemplateRowExit(TemplateStart, 7); };
    TemplateEnd->OnExit = [this] { return TemplateRowExit(TemplateEnd, 8); };

    // Move weeks of the batch (phase rows 2 and 3).
    for (int r = 1; r < 3; ++r) {
        MaskEdit *edit = BatchPhaseStart[r];
        ExitValidator::Attach(edit, [this, &m] {
            Dataset &omg = m.TbOmg;
            if (!omg.Active() || omg.IsEmpty())
                return true;
            const TypedMovesTaken taken = ValjVecka();
            if (!taken.Taken)
                return false;
            if (taken.Changed)
                omg.Post();
            SkrivVeckoRad();
            return true;
        });
    }
    // House rows of the batch and of the template: a changed row names the
    // houses of its phase. The batch is posted at once; the template waits
    // for its own post, which stores the house choice.
    for (int r = 0; r < 3; ++r) {
        const auto i = static_cast<std::size_t>(r);
        AttachEnterEvent(BatchHouseRow[r],
                         [this, i] { OmgHouses.HouseRowEntry[i] = BatchHouseRow[i]->text(); });
        ExitValidator::Attach(BatchHouseRow[r], [this, &m, r, i] {
            Dataset &omg = m.TbOmg;
            if (!omg.Active() || omg.IsEmpty()
                || BatchHouseRow[r]->text() == OmgHouses.HouseRowEntry[i])
                return true;
            if (!TakeBatchHouseRow(r, BatchHouseRow[r]->text()))
                return false;
            OmgHusRad();
            omg.Post();
            OmgHouses.HouseRowEntry[i] = BatchHouseRow[r]->text();
            return true;
        });
        // Typing in a house row is a change of the batch in hand: ✓ and
        // Escape serve it, and leaving the batch or the window stores it
        // (or asks) as for any other field.
        connect(BatchHouseRow[r], &QLineEdit::textEdited, this, [&m] {
            Dataset &omg = m.TbOmg;
            if (!omg.Active() || omg.IsEmpty() || Editing(omg))
                return;
            omg.Edit();
            omg.FieldByName(QStringLiteral("Changed"))
                .SetValue(!omg.FieldByName(QStringLiteral("Changed")).AsBoolean());
        });
        AttachEnterEvent(TemplateHouseRow[r],
                         [this, i] { OdlHouses.HouseRowEntry[i] = TemplateHouseRow[i]->text(); });
        ExitValidator::Attach(TemplateHouseRow[r], [this, r] { return TakeTemplateHouseRow(r); });
    }

    // Move rows of the template (phase rows 2 and 3).
    for (int r = 1; r < 3; ++r)
        ExitValidator::Attach(TemplatePhaseStart[r], [this] { return TakeTemplateMoves(); });
    // The template's post takes what is typed in its phase rows, the row
    // of its grid being edited included; its cancel takes all of it back.
    DBNavigator4->BeforeAction = [this, &m](DbNavigator &, NavigateBtn b) {
        if (b == NavigateBtn::Post) {
            for (int r = 0; r < 3; ++r)
                if (!TakeTemplateHouseRow(r))
                    throw SilentAbort{};
            if (!TakeTemplateMoves())
                throw SilentAbort{};
            if (m.TbOdlR.Active())
                m.TbOdlR.CheckBrowseMode();
        } else if (b == NavigateBtn::Cancel && m.TbOdlR.Active() && Editing(m.TbOdlR)) {
            m.TbOdlR.Cancel();
        }
    };
    DBNavigator4->OnClick = [this, &m](DbNavigator &, NavigateBtn b) {
        if (b == NavigateBtn::Cancel && m.TbOdl.Active() && !m.TbOdl.IsEmpty())
            ShowTemplate(m.TbOdl);
    };

    // Navigators and the popup menu of the batch grids. A batch is made
    // only by a navigator's Insert (the popup's "Infoga omgång" presses
    // it), not by the Insert key in a batch grid.
    for (DbNavigator *nav : {DBNavigator2, DBNavigator6})
        nav->BeforeAction = [](DbNavigator &, NavigateBtn b) {
            if (b == NavigateBtn::Insert)
                NavInsertOmg = true;
        };
    // ↻ reads the batches again (the crop navigator's too): the batch page
    // shows the phases and houses of the batch as stored, not as the page
    // held them.
    for (DbNavigator *nav : {DBNavigator1, DBNavigator2, DBNavigator6})
        nav->OnClick = [this](DbNavigator &, NavigateBtn b) {
            if (b == NavigateBtn::Refresh)
                ShowChangedBatches();
        };
    // The navigator of page "Omgång" takes no focus, so a move week typed
    // and not left yet is taken by the post its button makes: the batch is
    // marked changed for it. A batch only browsed through is not stored
    // (nor the area planning done among the batches undone).
    // Its post takes the row of the batch-row grid being edited first: the
    // batch's start and end are checked against the rows' time points as
    // stored, and a time point typed in the grid is one of them.
    DBNavigator3->BeforeAction = [this, &m](DbNavigator &, NavigateBtn b) {
        if (b == NavigateBtn::Post && m.TbOmgR.Active() && Editing(m.TbOmgR))
            m.TbOmgR.CheckBrowseMode();
        Dataset &omg = m.TbOmg;
        if (!omg.Active() || omg.IsEmpty() || Editing(omg))
            return;
        const PhaseRows shown = PhaseRowsOfBatch(omg);
        bool typed = false;
        for (int r = 1; r < 3; ++r)
            typed = typed || BatchPhaseStart[r]->text().trimmed() != shown.Start[r].trimmed();
        for (int r = 0; r < 3; ++r)
            typed = typed || BatchHouseRowTyped(r);
        if (!typed)
            return;
        omg.Edit();
        omg.FieldByName(QStringLiteral("Changed"))
            .SetValue(!omg.FieldByName(QStringLiteral("Changed")).AsBoolean());
    };
    const bool english = GlobSettings.EngelskText;
    const std::pair<const char16_t *, const char16_t *> items[] = {
        {u"Spara", u"Save"},
        {u"Förra", u"Prior"},
        {u"Nästa", u"Next"},
        {u"Infoga omgång", u"Insert batch"},
        {u"Radera omgång", u"Delete batch"}};
    const NavigateBtn buttons[] = {NavigateBtn::Post, NavigateBtn::Prior, NavigateBtn::Next,
                                   NavigateBtn::Insert, NavigateBtn::Delete};
    for (int i = 0; i < 5; ++i) {
        const NavigateBtn b = buttons[i];
        BatchMenu->addAction(QString::fromUtf16(english ? items[i].second : items[i].first), this,
                             [this, b] { DBNavigator2->BtnClick(b); });
    }

    Pages->OnChange = [this, &m](QWidget *page) {
        if (page == TabSheet9)
            OpenPlanningBatches();
        if (page == TabSheet6) {
            for (Dataset *d : {&m.TbOmg, &m.TbOmgR})
                if (d->Active() && !Editing(*d))
                    d->Refresh();
            SkrivVeckoRad();
        } else if (page == TabSheet4) {
            if (m.TbOdl.Active() && !Editing(m.TbOdl)) {
                m.TbOdl.Refresh();
                if (!m.TbOdl.IsEmpty())
                    ShowTemplate(m.TbOdl);
            }
            VeckoRadOdl();
        }
    };
    // The data module's source outlives the form: the call ends with it.
    // A batch given up (Escape, ✗) shows its houses as stored again, not
    // the ones typed into its house rows.
    m.OmgSrc.OnDataChange = WhileAlive(this, [this, &m](DataSource &, Field *field) {
        if (!field && !Editing(m.TbOmg))
            ShowStoredBatchHouses();
        else if (!field)
            SkrivVeckoRad();
        if (!field || field->FieldName().compare(u"IDP", Qt::CaseInsensitive) == 0)
            FollowCropPrices();
    });
    SetKeyPreview(true);
}

void TKultForm::ConnectRules()
{
    RegisterCropForm(this);
    CropRuleEvents *rules = &CropEvents();
    connect(rules, &CropRuleEvents::WorkRowLayoutChanged, this, &TKultForm::ShowWorkRows);
    connect(rules, &CropRuleEvents::CostUnitsChanged, this, &TKultForm::ShowCostUnits);
    connect(rules, &CropRuleEvents::CropInserted, this, [this] {
        if (isVisible())
            FocusProposedText(*DBEdit1);
    });
    connect(rules, &CropRuleEvents::StatusChanged, this, &TKultForm::ShowStatus);
    connect(rules, &CropRuleEvents::TemplateCleared, this, [this] {
        odlHousesShown_ = false;
        OdlHouses = {};
        for (int r = 0; r < 3; ++r)
            for (MaskEdit *e : {TemplatePhaseStart[r], TemplatePhaseEnd[r], TemplateHouseRow[r]})
                e->clear();
    });
    connect(rules, &CropRuleEvents::TemplateShown, this,
            [this](Dataset &odl) { ShowTemplate(odl); });
    connect(rules, &CropRuleEvents::TemplateCreated, this, [this] {
        if (isVisible() && NewRecordTakesFocus())
            DBGrid5->setFocus();
    });

    connect(rules, &CropRuleEvents::BatchInserted, this, [this] {
        if (isVisible() && Pages->ActivePage() == TabSheet6 && NewRecordTakesFocus())
            DBEdit16->setFocus();
    });
    connect(rules, &CropRuleEvents::BatchGridsChanged, this, [this] {
        for (DbGrid *g : {DBGrid3, DBGrid4, DBGrid8})
            g->update();
    });
    connect(rules, &CropRuleEvents::BatchHousesChanged, this, [this](Dataset &) {
        SkrivVeckoRad();
        OmgHusRad();
    });
    connect(rules, &CropRuleEvents::BatchRowInsertRefused, this, [this] {
        if (!isVisible())
            return;
        if (BatchLighting[0]->isVisible())
            BatchLighting[0]->setFocus();
        else if (QWidget *product = findChild<QWidget *>(QStringLiteral("DBEdit28")))
            product->setFocus();
    });
    connect(rules, &CropRuleEvents::TimeAdjustmentChanged, JustLabel, &QLabel::setText);
    connect(rules, &CropRuleEvents::BatchPositionChanged, this, &TKultForm::ShowStatus);
    connect(rules, &CropRuleEvents::OutcomeMarked, this, [this](bool nothing) {
        DBEdit30->setStyleSheet(nothing ? QStringLiteral("background-color: red") : QString());
    });
}

CropFormHouses *TKultForm::Houses(Dataset &Batches)
{
    // Only a shown form has house rows and move fields a post may take.
    return isVisible() && MastData && &Batches == &MastData->TbOmg ? &OmgHouses : nullptr;
}

bool TKultForm::BatchGridFocused()
{
    const QWidget *f = QApplication::focusWidget();
    return f
           && (f == DBGrid3 || f == DBGrid8 || DBGrid3->isAncestorOf(f)
               || DBGrid8->isAncestorOf(f));
}

bool TKultForm::RowGridFocused()
{
    const QWidget *f = QApplication::focusWidget();
    return f && (f == DBGrid4 || DBGrid4->isAncestorOf(f));
}

bool TKultForm::CropFormActive()
{
    return isVisible() && isActiveWindow();
}

QString TKultForm::StartFieldText()
{
    return DBEdit16->text().trimmed();
}

void TKultForm::TakeTypedPhaseRows(Dataset &Batch)
{
    // Move points and house rows typed into the batch grid are the batch's
    // own. Move weeks or houses the rules refuse refuse the post (the
    // warning said why).
    if (&Batch != &MastData->TbOmg || OmgGridActive)
        return;
    // The house rows are read first: moves that change the phases show
    // the rows again.
    std::array<std::optional<QString>, 3> houses;
    for (int r = 0; r < 3; ++r)
        if (BatchHouseRowTyped(r))
            houses[static_cast<std::size_t>(r)] = BatchHouseRow[r]->text();
    if (!ValjVecka().Taken)
        throw SilentAbort{};
    for (int r = 0; r < 3; ++r)
        if (const auto &text = houses[static_cast<std::size_t>(r)];
            text && !TakeBatchHouseRow(r, *text))
            throw SilentAbort{};
}

bool TKultForm::BatchHouseRowTyped(int Row) const
{
    const auto i = static_cast<std::size_t>(Row);
    const QString shown = Row == 0 || Gnd.MaxFlytt >= Row ? OmgHouses.HR[Row + 1] : QString();
    return BatchHouseRow[i]->text().trimmed() != shown.trimmed();
}

bool TKultForm::TakeBatchHouseRow(int Row, const QString &Text)
{
    Dataset &omg = MastData->TbOmg;
    if (!HouseNamesKnown(Text)
        || !HouseRowHasPhase(Row, Text, MovePointsOfBatch(omg), HouseRowsPlace::Batch))
        return false;
    if (!Editing(omg))
        omg.Edit();
    TakeHouseRow(OmgHouses, Row, Text, MovePointsOfBatch(omg));
    return true;
}

void TKultForm::ShowStoredBatchHouses()
{
    Dataset &omg = MastData->TbOmg;
    if (!omg.Active())
        return;
    ReadFormHouses(OmgHouses, omg.IsEmpty() ? QString() : FieldText(omg, "HVal").trimmed(),
                   MovePointsOfBatch(omg));
    SkrivVeckoRad();
    OmgHusRad();
    OmgHouses.HouseRowEntry = OmgHouses.HouseRowText;
}

TypedMovesTaken TKultForm::ValjVecka()
{
    Dataset &omg = MastData->TbOmg;
    const TypedMovesTaken taken = TakeTypedMoves(MastData->ADOConn, omg,
                                                 BatchPhaseStart[1]->text(),
                                                 BatchPhaseStart[2]->text());
    if (!taken.Changed)
        return taken;
    SkrivVeckoRad();
    // Each phase keeps its houses when the moves make more or fewer phases.
    const QString leftOut =
        FollowPhases(OmgHouses, MovePointsOfBatch(omg), GlobSettings.EngelskText);
    OmgHusRad();
    SetField(omg, "HVal", HouseChoiceText(OmgHouses.HVal));
    if (!leftOut.isEmpty())
        ShowInfo(0, leftOut);
    return taken;
}

bool TKultForm::TakeTemplateHouseRow(int Row)
{
    Dataset &odl = MastData->TbOdl;
    const auto i = static_cast<std::size_t>(Row);
    const QString text = TemplateHouseRow[i]->text();
    if (!odl.Active() || odl.IsEmpty() || text == OdlHouses.HouseRowEntry[i])
        return true;
    if (!HouseNamesKnown(text)
        || !HouseRowHasPhase(Row, text, TemplateMoves(odl), HouseRowsPlace::Template))
        return false;
    if (!Editing(odl))
        odl.Edit();
    TakeHouseRow(OdlHouses, Row, text, TemplateMoves(odl));
    OdlHusRad(Row + 1);
    OdlHouses.HouseRowEntry[i] = TemplateHouseRow[i]->text();
    return true;
}

bool TKultForm::HouseRowHasPhase(int Row, const QString &Text, const MovePoints &Del,
                                 HouseRowsPlace Place)
{
    // The move that starts the row's phase, as the window names it.
    QString move;
    if (Place == HouseRowsPlace::Template && Row >= 1) {
        const TextPair &caption = TemplateMoveCaptions[static_cast<std::size_t>(Row - 1)];
        move = QString::fromUtf16(GlobSettings.EngelskText ? caption.second : caption.first);
    }
    return brumeo::HouseRowHasPhase(Row, Text, Del, Place, move);
}

bool TKultForm::TakeTemplateMoves()
{
    Dataset &odl = MastData->TbOdl;
    if (!odl.Active() || odl.IsEmpty())
        return true;
    const bool english = GlobSettings.EngelskText;
    const auto moveField = [english](std::size_t i) {
        const TextPair &caption = TemplateMoveCaptions[i];
        return QString::fromUtf16(english ? caption.second : caption.first);
    };
    const TemplateMovesTyped typed = ReadTemplateMoves(
        TemplatePhaseStart[1]->text(), TemplatePhaseStart[2]->text(),
        MastData->TbKlt.FieldByName(QStringLiteral("Sista")).AsInteger(),
        odl.FieldByName(QStringLiteral("Start")).AsInteger(),
        odl.FieldByName(QStringLiteral("Slut")).AsInteger(),
        {moveField(0), moveField(1)}, english);
    if (!typed.Refused.isEmpty()) {
        ShowWarning(typed.Refused);
        return false;
    }
    const std::array<int, 2> &v = typed.Moves;
    const auto stored = [&](const char *f) {
        return odl.FieldByName(QString::fromLatin1(f)).AsInteger();
    };
    if (v[0] != stored("Del1") || v[1] != stored("Del2") || stored("Del3") != 0) {
        SetField(odl, "Del1", v[0] > 0 ? QVariant(v[0]) : QVariant());
        SetField(odl, "Del2", v[1] > 0 ? QVariant(v[1]) : QVariant());
        for (const char *f : {"Del3", "Del4", "Del5"})
            SetField(odl, f, QVariant());
        VeckoRadOdl();
        // Each phase keeps its houses when the moves make more or fewer
        // phases.
        const QString leftOut =
            FollowPhases(OdlHouses, TemplateMoves(odl), GlobSettings.EngelskText);
        OdlHusRad(0);
        OdlHouses.HouseRowEntry = {TemplateHouseRow[0]->text(), TemplateHouseRow[1]->text(),
                                   TemplateHouseRow[2]->text()};
        SetField(odl, "HVal", HouseChoiceText(OdlHouses.HVal));
        if (!leftOut.isEmpty())
            ShowInfo(0, leftOut);
    }
    return true;
}

void TKultForm::ShowTemplate(Dataset &Odl)
{
    ReadFormHouses(OdlHouses, FieldText(Odl, "HVal"), TemplateMoves(Odl));
    odlHousesShown_ = true;
    VeckoRadOdl();
    OdlHusRad(0);
}

void TKultForm::StoreTemplateFields(Dataset &Odl)
{
    // Only the house choice this form read from that template goes back.
    if (!MastData || &Odl != &MastData->TbOdl || !odlHousesShown_)
        return;
    Odl.FieldByName(QStringLiteral("HVal")).SetAsString(HouseChoiceText(OdlHouses.HVal));
    for (int r = 0; r < 3; ++r)
        Odl.FieldByName(QStringLiteral("HusVal%1").arg(r))
            .SetAsString(OdlHouses.HR[r + 1].trimmed());
}

void TKultForm::OdlHusRad(int Row)
{
    for (int r = 0; r < 3; ++r)
        if ((Row == 0 || Row == r + 1) && (r == 0 || Gnd.MaxFlytt >= r))
            TemplateHouseRow[r]->setText(OdlHouses.HR[r + 1].trimmed());
}

void TKultForm::OmgHusRad()
{
    CropFormHouses &h = OmgHouses;
    HouseRowTexts(h.HR, h.HVal, h.Phases);
    for (int r = 0; r < 3; ++r) {
        const QString text = r == 0 || Gnd.MaxFlytt >= r ? h.HR[r + 1] : QString();
        h.HouseRowText[static_cast<std::size_t>(r)] = h.HR[r + 1];
        BatchHouseRow[r]->setText(text);
    }
}

void TKultForm::WorkRowText(Dataset &ArbRad)
{
    Field &mom = ArbRad.FieldByName(QStringLiteral("Mom"));
    const QString text = mom.AsString();
    const QString named =
        WorkStepText(text, GlobSettings.EngelskText, Gnd.Produktionstyp == 4, Gnd.Linjeproduktion);
    if (named != text)
        mom.SetAsString(named);
}

void TKultForm::ShowWorkRows(const WorkRowLayout &Layout)
{
    if (!Layout.Known)
        return;
    const std::pair<int, bool> shown[] = {
        {ColYta, Layout.Yta},         {ColRutArb1, Layout.RutArb1}, {ColRutArb2, Layout.RutArb2},
        {ColRutArb3, Layout.RutArb3}, {ColSvinn, Layout.Svinn},     {ColNatTemp, Layout.NatTemp}};
    for (const auto &[column, visible] : shown)
        DBGrid2->SetColumnVisible(column, visible);
    if (Layout.RutArb3Title)
        DBGrid2->SetColumnTitle(ColRutArb3, *Layout.RutArb3Title);
    const std::pair<QLabel *, const QString &> labels[] = {
        {Label43, Layout.Label43}, {Label57, Layout.Label57}, {Label129, Layout.Label129},
        {Label73, Layout.Label73}, {Label48, Layout.Label48}, {Label130, Layout.Label130}};
    for (const auto &[label, text] : labels)
        label->setText(text);
    Panel20->setVisible(Layout.LightingPanels);
    Panel21->setVisible(Layout.LightingPanels);
}

void TKultForm::ShowStatus(const QString &Text)
{
    StatusLabel->setText(Text);
}

void TKultForm::SetOmgBtn()
{
    for (const auto &page : FilterButtons)
        for (int i = 0; i < 3; ++i) {
            QFont f = page[i]->font();
            f.setBold(i == static_cast<int>(OmgFilterMode));
            page[i]->setFont(f);
        }
}

void TKultForm::FilterBatches(BatchFilter Filter, bool Planning)
{
    Dataset &d = Planning ? MastData->TbAllaOmg : MastData->TbOmg;
    if (Editing(d))
        d.Post();
    const FilterStatement s =
        BatchFilterStatement(Filter, Gnd.AktHusGrupp.str(), PeriodCodeToText(Gnd.PlanStart));
    d.SetSQL(s.Sql, s.Params);
    d.Open();
    OmgFilterMode = Filter;
    SetOmgBtn();
}

void TKultForm::ShowCostUnits()
{
    Dataset &klt = MastData->TbKlt;
    int type = 0;
    if (klt.Active() && !klt.IsEmpty()) {
        const Field &f = klt.FieldByName(QStringLiteral("KulturTyp"));
        if (!f.IsNull()) {
            type = f.AsInteger();
            if (type >= 1 && type <= 7)
                ComboBox3->setCurrentIndex(type - 1);
        }
    }
    if (klt.Active() && klt.IsEmpty())
        ComboBox3->setCurrentIndex(-1);
    costLabels_.Show(type >= 0 && type <= 8 ? type : 0, false);
}

void TKultForm::ActiveSourceStateChange()
{
    Dataset *d = ActiveSource.DataSet();
    if (!d)
        return;
    QString word = QStringLiteral("Kultur");
    if (d == &MastData->TbArbRad)
        word = QStringLiteral("KulturRad");
    else if (d == &MastData->TbBel)
        word = QStringLiteral("BelysningsRad");
    ShowMode(*ModeLabel, word, d->State(), DBNavigator1);
}

void TKultForm::FormShow()
{
    WaitCursor wait;
    TMastData &m = *MastData;
    Gnd.GN[kGNBatchRows].N = 0;
    Gnd.GNOdlRad.N = 0;
    BatchGridEntered = false;
    OmgGridActive = false;
    DBLookupComboBox18->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{Button3, Label41, DBLookupComboBox18})
        w->setVisible(Gnd.Linjeproduktion);
    const QString g = Gnd.AktHusGrupp.str().trimmed();
    for (Dataset *d : {&m.TbTid, &m.TbHusGr})
        if (!d->Active())
            d->Open();
    for (Dataset *d : {&m.TbOdlR, &m.TbOdl, &m.TbOmgR, &m.TbAllaOmgR, &m.TbOmg, &m.TbAllaOmg,
                       &m.TbBel, &m.TbArbRad, &m.TbKlt, &m.TbMatSats, &m.TbOmgPris})
        d->Close();
    const std::pair<Dataset *, const char *> crops[] = {{&m.TbKlt, "Klt"},
                                                        {&m.TbArbRad, "ArbRad"},
                                                        {&m.TbBel, "Belysn"},
                                                        {&m.TbOdl, "Odl"},
                                                        {&m.TbOdlR, "OdlRad"}};
    for (const auto &[d, table] : crops) {
        const QString all = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table);
        if (g == QLatin1String("0"))
            d->SetSQL(all);
        else
            d->SetSQL(all + QStringLiteral(" WHERE HGrupp = ?"), {g});
        d->Open();
    }
    OmgFilterMode = Gnd.PeriodsPerYear == 366 ? BatchFilter::Future : BatchFilter::All;
    const QString start = PeriodCodeToText(Gnd.PlanStart);
    const FilterStatement s = BatchFilterStatement(OmgFilterMode, g, start);
    m.TbOmg.SetSQL(s.Sql, s.Params);
    SetOmgBtn();
    // Each table is read once: the planning page's views of every batch and
    // its rows (TbAllaOmg, TbAllaOmgR) when that page is first shown.
    m.TbOmg.Open();
    for (Dataset *d : {&m.TbOmgR, &m.TbAllaOmgR}) {
        if (g == QLatin1String("0"))
            d->SetSQL(QStringLiteral("SELECT * FROM OmgRad"));
        else
            d->SetSQL(QStringLiteral("SELECT * FROM OmgRad WHERE HGrupp = ?"), {g});
    }
    m.TbOmgR.Open();
    m.TbMatSats.Open();
    // The crop and batch tables, read anew at each showing, go when the
    // window is closed.
    ShowsDatasets({&m.TbOdlR, &m.TbOdl, &m.TbOmgR, &m.TbAllaOmgR, &m.TbOmg, &m.TbAllaOmg, &m.TbBel,
                   &m.TbArbRad, &m.TbKlt, &m.TbOmgPris});
    FollowCropPrices();
    ShowStatus(QString());
    Pages->SetActivePage(TabSheet1);
    Pages->SetPageVisible(TabSheet7, Gnd.Produktionstyp != 4);
    SetWorkRows(m);
    ShowCostUnits();
    setWindowTitle(CaptionText());
    // The length columns (VecN, after FrmN and TomN) count days in a day
    // plan. The form outlives the plan, so a week plan gets its titles back.
    for (int i = 1; i <= 13; ++i)
        DBGrid5->SetColumnTitle(TemplateLengthColumn(i), Gnd.PeriodsPerYear > 100
                                                             ? QStringLiteral("Dag%1").arg(i)
                                                             : QStringLiteral("Vec%1").arg(i));
    ShowWorkStepLegend();
    ActiveSourceStateChange();
    SkrivVeckoRad();
    if (m.TbOmg.IsEmpty())
        OmgHouses = {};
    OmgHusRad();
    if (!m.TbOdl.IsEmpty())
        ShowTemplate(m.TbOdl);
    VeckoRadOdl();
    DBEdit1->setFocus();
}

void TKultForm::OpenPlanningBatches()
{
    TMastData &m = *MastData;
    for (Dataset *d : {&m.TbAllaOmg, &m.TbAllaOmgR})
        if (!d->Active())
            d->Open();
}

void TKultForm::FollowCropPrices()
{
    TMastData &m = *MastData;
    Dataset &klt = m.TbKlt, &omg = m.TbOmg, &prices = m.TbOmgPris;
    if (!klt.Active() || !omg.Active())
        return;
    const auto text = [](const Dataset &d, const char *name) {
        return d.IsEmpty() && !d.Editing()
                   ? QString()
                   : d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    const QString group = text(klt, "HGrupp"), crop = text(klt, "IDK");
    const QString product = text(omg, "IDP");
    if (prices.Active() && group.compare(cropPrices_.group, Qt::CaseInsensitive) == 0
        && crop.compare(cropPrices_.crop, Qt::CaseInsensitive) == 0
        && (product.isEmpty() || cropPrices_.products.contains(product.toLower())))
        return;
    cropPrices_ = {group, crop, {}};
    Statement products = m.ADOConn.prepare(
        QStringLiteral("SELECT DISTINCT IDP FROM Omg WHERE HGrupp = ? AND IDK = ?"));
    products.bind({group, crop});
    while (products.step())
        cropPrices_.products.insert(products.columnText(0).trimmed().toLower());
    if (!product.isEmpty())
        cropPrices_.products.insert(product.toLower());
    prices.Close();
    prices.SetSQL(QStringLiteral("SELECT * FROM Pris WHERE ProduktKod IN (SELECT IDP FROM Omg "
                                 "WHERE HGrupp = ? AND IDK = ?) OR ProduktKod = ?"),
                  {group, crop, product.isEmpty() ? QVariant() : QVariant(product)});
    prices.Open();
}

QString TKultForm::CaptionText() const
{
    // A day plan names its firm and house group (or lane); the form
    // outlives the plan, so another plan's caption never stays.
    const QString title = ProgramText("Kulturer", "Crops");
    if (Gnd.PeriodsPerYear <= 100)
        return title;
    return title + QStringLiteral(" - ") + Gnd.Foretagsnamn.str().trimmed()
           + (Gnd.Linjeproduktion ? ProgramText("   Bana - ", "   Lane - ")
                                  : ProgramText("   Husgrupp - ", "   House group - "))
           + Gnd.AktHusGrupp.str().trimmed();
}

void TKultForm::FormActivate()
{
    ShowCostUnits();
    // Only a change of the crop data unchecks the areas (the rules see to
    // it); the focus coming back changes nothing.
    MarkCalculationsDue();
    // Back from a dialog the form asked itself: the batch it made may
    // still be moved as a whole.
    if (deactivatedForDialog_) {
        deactivatedForDialog_ = false;
        return;
    }
    // Batches written while the grower was in another window (Kulturstart,
    // a planning window, a command) are shown as now stored.
    if (batchesLeft_.WrittenSinceLeft() && ComingBack())
        ShowKeepingTypedEntry(*this, [this] { ShowChangedBatches(); });
    NavInsertOmg = false;
    NoStartCheck = false;
    TimeAdjustPossible = false;
    JustLabel->clear();
}

bool TKultForm::event(QEvent *Event)
{
    if (Event->type() == QEvent::WindowDeactivate)
        deactivatedForDialog_ = QApplication::activeModalWidget() != nullptr;
    return Form::event(Event);
}

bool TKultForm::FormCloseQuery()
{
    TMastData &m = *MastData;
    // The template rows before their template: a row typed last, its cell
    // editor perhaps still open, is stored like every other edit, and so is
    // a new row the grower typed into. A new row only begun (its rules'
    // own values in it) goes as it came.
    for (Dataset *d : {&m.TbOmg, &m.TbOmgR, &m.TbKlt, &m.TbArbRad, &m.TbBel, &m.TbOdlR, &m.TbOdl})
        if (d->Active() && (d->State() == DatasetState::Edit || d->NewRowTyped()))
            d->Post();
    return true;
}

void TKultForm::FormClose()
{
    if (!PlanFile.isEmpty())
        WritePlanHeader();
    for (const auto &companion : companions_)
        if (QWidget *window = companion(); window && window->isVisible())
            window->close();
}

void TKultForm::CloseWithForm(std::function<QWidget *()> Window)
{
    companions_.push_back(std::move(Window));
}

void TKultForm::FormHide()
{}

void TKultForm::SkrivVeckoRad()
{
    Dataset &omg = MastData->TbOmg;
    if (!omg.Active() || omg.IsEmpty()) {
        for (int r = 0; r < 3; ++r)
            for (MaskEdit *e : {BatchPhaseStart[r], BatchPhaseEnd[r], BatchHouseRow[r]})
                e->clear();
        return;
    }
    const PhaseRows rows = PhaseRowsOfBatch(omg);
    for (int r = 0; r < 3; ++r) {
        BatchPhaseStart[r]->setText(rows.Start[r]);
        BatchPhaseEnd[r]->setText(rows.End[r]);
    }
}

void TKultForm::VeckoRadOdl()
{
    Dataset &odl = MastData->TbOdl;
    if (!odl.Active() || odl.IsEmpty()) {
        for (int r = 0; r < 3; ++r)
            for (MaskEdit *e : {TemplatePhaseStart[r], TemplatePhaseEnd[r], TemplateHouseRow[r]})
                e->clear();
        return;
    }
    const auto del = [&](const char *f) {
        return odl.FieldByName(QString::fromLatin1(f)).AsInteger();
    };
    const PhaseRows rows = TemplatePhaseRows(
        {del("Del1"), del("Del2"), del("Del3")},
        MastData->TbKlt.FieldByName(QStringLiteral("Sista")).AsInteger(), Gnd.MaxFlytt);
    for (int r = 0; r < 3; ++r) {
        TemplatePhaseStart[r]->setText(rows.Start[r]);
        TemplatePhaseEnd[r]->setText(rows.End[r]);
    }
}

bool TKultForm::StartExit()
{
    Dataset &omg = MastData->TbOmg;
    if (!omg.Active() || omg.IsEmpty())
        return true;
    const QString text = FieldText(omg, "TmSStart");
    const auto done = [this] {
        TimeAdjustPossible = false;
        JustLabel->clear();
    };
    if (text.isEmpty() || text == QLatin1String("-")) {
        done();
        return true;
    }
    if (!Defined(text)) {
        ShowWarning(GlobSettings.EngelskText ? QStringLiteral("This point of time is not defined!")
                                             : QStringLiteral("Denna tidpunkt är ej definierad!"));
        SetField(omg, "TmSStart", OldStartText);
        done();
        return false;
    }
    if (!Defined(FieldText(omg, "TmSSlut")))
        SetField(omg, "TmSSlut", NextAxisPeriodText(text));
    if (TimeAdjustPossible && text != OldStartText && Defined(OldStartText)) {
        const int steps = PeriodTextToIndex(text) - PeriodTextToIndex(OldStartText);
        // The whole batch moves from its old start: the start goes back
        // first so that every point moves by the same steps.
        SetField(omg, "TmSStart", OldStartText);
        if (!HamtaVecka(steps)) {
            SetField(omg, "TmSStart", OldStartText);
            done();
            return false;
        }
        SkrivVeckoRad();
    }
    done();
    return true;
}

bool TKultForm::EndExit()
{
    Dataset &omg = MastData->TbOmg;
    if (!omg.Active() || omg.IsEmpty())
        return true;
    const bool english = GlobSettings.EngelskText;
    const QString text = FieldText(omg, "TmSSlut");
    if (text.isEmpty() || text == QLatin1String("-"))
        return true;
    if (!Defined(text)) {
        ShowWarning(english ? QStringLiteral("This point of time is not defined!")
                            : QStringLiteral("Denna tidpunkt är ej definierad!"));
        SetField(omg, "TmSSlut", endOnEnter_);
        return false;
    }
    if (FieldText(omg, "TmSUtv0").isEmpty())
        SetField(omg, "TmSUtv0", FieldText(omg, "TmSStart"));
    if (FieldText(omg, "TmSUtv9").isEmpty())
        SetField(omg, "TmSUtv9", text);
    SkrivVeckoRad();
    FollowPhases(OmgHouses, MovePointsOfBatch(omg), GlobSettings.EngelskText);
    bool accepted = true;
    if (text < FieldText(omg, "TmSStart")) {
        ShowWarning(english ? QStringLiteral("Starting week must be before ending week!")
                            : QStringLiteral("Startveckan måste ligga före slutveckan!"));
        accepted = false;
    }
    if (BatchRowSpan(FieldText(omg, "TmSStart"), text,
                     BatchRowTimesOf(MastData->ADOConn,
                                     omg.FieldByName(QStringLiteral("Recnum")).AsInteger()))
        > kMaxBatchSpan) {
        ShowWarning(BatchSpanText());
        accepted = false;
    }
    if (!accepted)
        SetField(omg, "TmSSlut", endOnEnter_);
    return accepted;
}

bool TKultForm::BatchLightingExit(int Field)
{
    Dataset &omg = MastData->TbOmg;
    if (!isActiveWindow() || !omg.Active() || omg.IsEmpty())
        return true;
    struct BatchLighting batch;
    batch.Start = FieldText(omg, "TmSStart");
    batch.End = FieldText(omg, "TmSSlut");
    static const char *const fields[6] = {"TmSBel1b", "TmSBel1s", "TmSBel2b",
                                          "TmSBel2s", "TmSBel3b", "TmSBel3s"};
    for (int p = 0; p < 3; ++p) {
        batch.Begin[p] = FieldText(omg, fields[2 * p]);
        batch.Stop[p] = FieldText(omg, fields[2 * p + 1]);
    }
    const QString refused =
        CheckBatchLighting(BatchLighting[Field - 1]->text().left(8), Field, batch);
    if (refused.isEmpty())
        return true;
    ShowWarning(refused);
    return false;
}

bool TKultForm::TemplateRowExit(DbEdit *Edit, int Field)
{
    Dataset &odl = MastData->TbOdl;
    if (!isActiveWindow() || !odl.Active() || odl.IsEmpty())
        return true;
    if (Field <= 6 && Edit->text().trimmed() == QLatin1String("0")) {
        SetField(odl, Edit->DataField().toLatin1().constData(), QVariant());
        Edit->clear();
    }
    std::array<int, 5> programme{};
    for (int i = 0; i < 5; ++i)
        ReadTypedWhole(TemplateLighting[i]->text(), programme[i]);
    const QString refused = CheckTemplateRow(
        Edit->text(), Field, MastData->TbKlt.FieldByName(QStringLiteral("Sista")).AsInteger(),
        programme);
    if (refused.isEmpty())
        return true;
    ShowWarning(refused);
    return false;
}

void TKultForm::PaintBatchRow(DbGrid &Grid, int Row, bool Selected, DbGridCellColors &Colors)
{
    if (Selected)
        return;
    const QString p = PeriodCodeToText(Gnd.PlanStart);
    const int end = PeriodCodeToIndex(Gnd.PlanStart) + Gnd.PlanLength;
    const QString windowEnd = end >= 1 && end <= TimeAxisCount() ? TimeAxis[end].TmSW : QString();
    switch (ShadeOfBatch(Grid.CellValue(Row, QStringLiteral("TmSStart")).toString(),
                         Grid.CellValue(Row, QStringLiteral("TmSSlut")).toString(), p, windowEnd)) {
    case BatchShade::Outside:
        Colors.background = Qt::gray;
        break;
    case BatchShade::Before:
        Colors.background = QColor(0xc0, 0xc0, 0xc0);
        break;
    case BatchShade::Normal:
        break;
    }
}

void TKultForm::MoveCrop()
{
    Dataset &klt = MastData->TbKlt;
    if (!klt.Active() || klt.IsEmpty() || !KltSeqForm || !SettleOpenEdits())
        return;
    if (Editing(klt))
        klt.Post();
    const int from = klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    const OrderAnswer answer = KltSeqForm->Ask(OrderMode::Move, from, FieldText(klt, "IDK"));
    if (!answer.ok || answer.Pos == from)
        return;
    const int place = MoveCropInOrder(MastData->ADOConn, from, answer.Pos);
    klt.Requery();
    klt.Locate(QStringLiteral("Rnum"), place);
}

bool TKultForm::CancelRowByEscape()
{
    QWidget *w = QApplication::focusWidget();
    if (!w || w->window() != this)
        return false;
    if (const auto *line = qobject_cast<QLineEdit *>(w); line && line->isModified())
        return false;
    if (const auto *memo = qobject_cast<QPlainTextEdit *>(w);
        memo && memo->document()->isModified())
        return false;
    TMastData &m = *MastData;
    const auto among = [w](const auto &edits) {
        return std::find(edits.begin(), edits.end(), w) != edits.end();
    };
    Dataset *ds = nullptr;
    if (among(TemplateHouseRow) || among(TemplatePhaseStart)) {
        ds = &m.TbOdl;
    } else if (among(BatchHouseRow) || among(BatchPhaseStart)) {
        ds = &m.TbOmg;
    } else {
        for (QWidget *c = w; c && c != this && !ds; c = c->parentWidget()) {
            Field *field = nullptr;
            if (auto *e = qobject_cast<DbEdit *>(c))
                field = e->GetField();
            else if (auto *memo = qobject_cast<DbMemo *>(c))
                field = memo->GetField();
            else if (auto *check = qobject_cast<DbCheckBox *>(c))
                field = check->GetField();
            else if (auto *combo = qobject_cast<DbComboBox *>(c))
                field = combo->GetField();
            else if (auto *lookup = qobject_cast<DbLookupComboBox *>(c))
                field = lookup->GetField();
            if (field)
                ds = &field->DataSet();
        }
    }
    if (!ds || !ds->Active())
        return false;
    if (ds == &m.TbOdl) {
        // The template's house and move rows wait for its post.
        bool typed = false;
        for (std::size_t r = 0; r < 3; ++r)
            typed = typed
                    || TemplateHouseRow[r]->text().trimmed()
                           != OdlHouses.HouseRowEntry[r].trimmed();
        if (!Editing(*ds) && !typed)
            return false;
        if (m.TbOdlR.Active() && Editing(m.TbOdlR))
            m.TbOdlR.Cancel();
        if (Editing(*ds))
            ds->Cancel();
        if (!ds->IsEmpty())
            ShowTemplate(*ds);
        return true;
    }
    if (!Editing(*ds) || !ds->Modified())
        return false;
    ds->Cancel();
    return true;
}

bool TKultForm::FormKeyDown(QKeyEvent &Event)
{
    const int key = Event.key();
    if (key == Qt::Key_Escape && !(Event.modifiers() & ~Qt::KeypadModifier))
        return CancelRowByEscape();
    // The pages from any control of the form.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab)
        && (Event.modifiers() & Qt::ControlModifier)) {
        const bool back = key == Qt::Key_Backtab || (Event.modifiers() & Qt::ShiftModifier);
        const int n = Pages->count();
        int i = Pages->currentIndex();
        do
            i = (i + (back ? n - 1 : 1)) % n;
        while (!Pages->PageVisible(Pages->widget(i)) && i != Pages->currentIndex());
        Pages->SetActivePage(Pages->widget(i));
        return true;
    }
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_End
        && key != Qt::Key_Home)
        return false;
    QWidget *w = focusWidget();
    Dataset *d = nullptr;
    if (w == DBEdit1 || w == DBEdit3 || w == DBEdit15 || w == DBEdit17) {
        d = &MastData->TbKlt;
    } else if (w == DBEdit16 || w == DBEdit2 || w == DBEdit18 || w == DBEdit19 || w == DBEdit30
               || w == DBEdit27 || w == DBEdit33 || w == DBEdit34
               || std::find(BatchLighting.begin(), BatchLighting.end(), w) != BatchLighting.end()
               || std::find(BatchHouseRow.begin(), BatchHouseRow.end(), w) != BatchHouseRow.end()
               || w == BatchPhaseStart[1] || w == BatchPhaseStart[2]) {
        if (key == Qt::Key_End || key == Qt::Key_Home)
            return false;
        d = &MastData->TbOmg;
    }
    if (!d || !d->Active() || d->IsEmpty())
        return false;
    if (Editing(*d))
        d->Post();
    switch (key) {
    case Qt::Key_PageUp:
        d->Prior();
        break;
    case Qt::Key_PageDown:
        d->Next();
        break;
    case Qt::Key_End:
        d->Last();
        break;
    default:
        d->First();
        break;
    }
    return true;
}

} // namespace brumeo
