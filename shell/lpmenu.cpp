#include "shell/lpmenu.h"

#include "lp/lpcommands.h"
#include "lp/lpexportcommand.h"
#include "lp/lpinst.h"
#include "shell/mainform.h"
#include "shell/menuchecks.h"

#include <functional>

namespace brumeo {

void ConnectLpMenu(TMainForm &main)
{
    const auto withPlan = [](std::function<void()> Command) {
        return [Command] {
            if (PlanCheck())
                Command();
        };
    };
    // "Optimering" writes the model as the LP planning window does; the
    // export marks the area planning as not done: the area button follows.
    main.SetCommand(QStringLiteral("Optimering"), withPlan([&main] {
        RunLpExport(LpExportForm::LpPlanning);
        main.SetYtBtn();
    }));
    // "Inställningar": the plan's LP options, not modal.
    main.SetCommand(QStringLiteral("Installning"), [] {
        LPinst->show();
        LPinst->raise();
        LPinst->activateWindow();
    });
    // "Läs LP-lösning" reads the same way in line production and in LP
    // planning; an open planning window shows the new values when it next
    // reads its batches.
    main.SetCommand(QStringLiteral("LsLPlsning1"), withPlan([] { ReadLpSolution(false); }));
    main.SetCommand(QStringLiteral("LsLPlsningochsparaaktantal1"),
                    withPlan([] { ReadLpSolution(true); }));
    // The starting plan computes gross margins and marks the area planning
    // as not done: the main window's area button follows.
    main.SetCommand(QStringLiteral("LPutg"), withPlan([&main] {
        WriteLpStartingPlan();
        main.SetYtBtn();
    }));
    const struct {
        const char *item;
        PlanTransfer kind;
    } moves[] = {{"AktuelltantalArkiv1", PlanTransfer::AntalToMem},
                 {"ArkivAktuellplan1", PlanTransfer::MemToAntal},
                 {"LPantalAktuellplan1", PlanTransfer::LPtoAntal},
                 {"LPutgngsplanAktuelltantal1", PlanTransfer::SimToAntal}};
    for (const auto &move : moves) {
        const PlanTransfer kind = move.kind;
        main.SetCommand(QString::fromLatin1(move.item),
                        withPlan([kind] { TransferPlanVersion(kind); }));
    }
}

} // namespace brumeo
