// The planning windows' LP commands: reading the LP solution, the moves
// between the plan versions from the buttons and the planning grid's popup
// menu, and the popup menus of the lane's LP window boxes in the header
// (line production). The work itself is lp/'s; the window reads its batch
// views again and repaints.

#include "devplan/devkultform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeclass.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/laneformfields.h"
#include "lp/lpcommands.h"
#include "lp/lpevents.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "platform/ui/popupmenu.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brumeo {

using laneform::FieldText;
using laneform::HasRow;

void TDevKultForm::RequeryBatchViews()
{
    // Each view stays on its batch.
    for (Dataset *view : {&Data.TbOmg, &Data.TBHusOmg}) {
        if (!view->Active())
            continue;
        const QVariant rnum = HasRow(*view) ? view->FieldByName(QStringLiteral("Rnum")).Value()
                                            : QVariant();
        view->Requery();
        if (rnum.isValid())
            view->Locate(QStringLiteral("Rnum"), rnum);
    }
    DBGrid7->viewport()->update();
}

void TDevKultForm::ReadLPClick()
{
    // The window's batch views are read again afterwards, which would post
    // an edit not stored: it is asked about first, and Cancel runs nothing.
    if (!SettleOpenEdits())
        return;
    // A solution read shows itself in every planning window
    // (ShowLpSolution); a refused one changed nothing.
    if (ReadLpSolution(false).End != LpImportEnd::Imported)
        RequeryBatchViews();
}

void TDevKultForm::ConnectLpCommands()
{
    connect(&LpCommandEvents(), &LpEvents::SolutionRead, this, [this] { ShowLpSolution(); });
    // The batches' margins the export recomputed show in an open window at
    // once, whichever window or menu ran it.
    connect(&LpCommandEvents(), &LpEvents::BatchesRecomputed, this, [this] {
        if (isVisible())
            RequeryBatchViews();
    });
}

void TDevKultForm::ShowLpSolution()
{
    if (!isVisible())
        return;
    RequeryBatchViews();
    // The closing message names LPAntal: its column shows (line production
    // hides the LP columns until "Visa LP").
    if (LineProduction() && !ShowLPColumns)
        Button4Click();
}

void TDevKultForm::TransferClick(PlanTransfer Kind)
{
    // As ReadLPClick: Cancel at the question about the edits not stored
    // leaves the views unread, the edit unposted. Any answer to the
    // transfer's own question reads them again.
    if (!SettleOpenEdits())
        return;
    TransferPlanVersion(Kind);
    RequeryBatchViews();
    if (LineProduction() && TransfersIntoAntal(Kind)) {
        MastData->Loader().LoadMarvoOmgNames(true);
        UsedYtaSnabb();
    }
}

void TDevKultForm::AddLpButtons(QHBoxLayout *Row, int At)
{
    const struct {
        const char *name, *swedish, *english;
        std::function<void()> command;
    } buttons[] = {
        {"Button31", "Läs LP-lösning", "Read LP solution", [this] { ReadLPClick(); }},
        {"Button16", "LP --> Plan", "LP --> Plan",
         [this] { TransferClick(PlanTransfer::LPtoAntal); }},
        {"Button19", "Plan --> Arkiv", "Plan --> Archive",
         [this] { TransferClick(PlanTransfer::AntalToMem); }},
        {"Button20", "Arkiv --> Plan", "Archive --> Plan",
         [this] { TransferClick(PlanTransfer::MemToAntal); }},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(ProgramText(b.swedish, b.english), Row->parentWidget());
        button->setObjectName(QString::fromLatin1(b.name));
        connect(button, &QPushButton::clicked, this, b.command);
        Row->insertWidget(At++, button);
    }
}

void TDevKultForm::AddLpPopupItems()
{
    const struct {
        const char *swedish, *english;
        PlanTransfer kind;
    } moves[] = {{"LP --> Plan", "LP --> Plan", PlanTransfer::LPtoAntal},
                 {"Plan --> Arkiv", "Plan --> Archive", PlanTransfer::AntalToMem},
                 {"Arkiv --> Plan", "Archive --> Plan", PlanTransfer::MemToAntal},
                 {"LP --> Arkiv", "LP --> Archive", PlanTransfer::LPToMem}};
    connect(PopupMenu1->addAction(ProgramText("Läs LP-lösning", "Read LP solution")),
            &QAction::triggered, this, [this] { ReadLPClick(); });
    for (const auto &move : moves) {
        const PlanTransfer kind = move.kind;
        connect(PopupMenu1->addAction(ProgramText(move.swedish, move.english)),
                &QAction::triggered, this, [this, kind] { TransferClick(kind); });
    }
}

// ---- The lane's LP window ---------------------------------------------------------

QString TDevKultForm::MarkedBatchStart() const
{
    return HasRow(Data.TBHusOmg) ? FieldText(Data.TBHusOmg, "TmSStart") : QString();
}

void TDevKultForm::GoToLanePoint(const char *Field)
{
    if (!HasRow(MastData->TbHusGr) || !HasRow(Data.TBHusOmg))
        return;
    const QString point = FieldText(MastData->TbHusGr, Field);
    if (!point.isEmpty())
        Data.TBHusOmg.Locate(QStringLiteral("TmSStart"), point);
}

void TDevKultForm::BuildLanePopups()
{
    if (!LineProduction())
        return;
    struct Item {
        const char *swedish, *english;
        std::function<void()> command; // empty: the separator line
    };
    const auto popup = [this](DbComboBox *Box, const std::vector<Item> &Items) {
        auto *menu = new PopupMenu(this);
        menu->setObjectName(Box->objectName() + QStringLiteral("Popup"));
        menu->AttachTo(Box);
        for (const Item &item : Items) {
            QAction *a = menu->addAction(item.command ? ProgramText(item.swedish, item.english)
                                                      : QString(24, u'_'));
            if (item.command)
                connect(a, &QAction::triggered, this, item.command);
        }
        return menu;
    };
    popup(DBComboBox2,
          {{"Lp-låsning till planstart", "LP lock at plan start",
            [this] { SetLanePoint("LpLockTPkt", PeriodCodeToText(Gnd.PlanStart)); }},
           {"Lp-låsning till idag", "LP lock at today",
            [this] { SetLanePoint("LpLockTPkt", CurrentPeriodText()); }},
           {"Lp-låsning till markerad omgång", "LP lock at marked batch",
            [this] { SetLanePoint("LpLockTPkt", MarkedBatchStart()); }},
           {"", "", {}},
           {"Gå till optomeringsstart", "Go to optimization start",
            [this] { GoToLanePoint("LpLockTPkt"); }}});
    popup(DBComboBox4,
          {{"Lp-låsning från Planslut", "LP lock from plan end",
            [this] { SetLanePoint("LpLockFrom", CurrentPlanWindowTexts().End); }},
           {"Lp-låsning från markerad omgång", "LP lock from marked batch",
            [this] { SetLanePoint("LpLockFrom", MarkedBatchStart()); }},
           {"", "", {}},
           {"Gå till första låsta omgång", "Go to first locked batch",
            [this] { GoToLanePoint("LpLockFrom"); }}});
    popup(DBComboBox3,
          {{"Plan klar tom aktuell rad", "Planned until current row",
            [this] { SetLanePoint("PlanTill", MarkedBatchStart()); }},
           {"", "", {}},
           {"Gå till sista planerade", "Go to last planned", [this] { GoToLanePoint("PlanTill"); }}});
}

} // namespace brumeo
