/*
 * Runs the material printouts from the material windows. Each entry point settles open edits,
 * posts what is typed, asks the area question, may switch the plan to all houses, asks for a
 * period, and then passes a MaterialPrintoutCall to Utskrifter->RunPrintout. A refusal or cancel
 * at any step ends the command with nothing printed.
 */
#include "shell/materialprint.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/notify/usernotices.h"
#include "platform/ui/application.h"
#include "platform/ui/openedits.h"
#include "print/choicedialogs.h"
#include "print/core/utskrifter.h"
#include "print/printoutentries.h"
#include "shell/lasthousegroup.h"
#include "shell/menuchecks.h"

namespace brumeo {

namespace {

// With another house group current, offers to make all houses current
// (the group kept as the last one) so that the plan's every batch counts.
// Whether the printout goes on: Cancel ends the command, No prints the
// current house group's batches.
bool OfferAllHouses()
{
    const QString group = CurrentHouseGroup();
    // A current group of "0" already takes in the whole plan, so there is nothing to offer.
    if (group == QStringLiteral("0"))
        return true;
    const NoticeAnswer answer =
        Notices().Ask(ProgramText("Bana måste sättas till 0 om hela odlingen ska tas med. "
                                  "Ska detta göras?",
                                  "The lane must be set to 0 for the whole plan to be included. "
                                  "Do it?"));
    // Yes goes on to switch; No returns true and prints with the group as it is; any other answer
    // returns false.
    if (answer != NoticeAnswer::Yes)
        return answer == NoticeAnswer::No;
    WaitCursor wait;
    ShowStatus(QStringLiteral("Vänta ........................."));
    // The old group is kept before AktHusGrupp is overwritten. The header is then written and the
    // access data and name lists reloaded so the printout sees all houses.
    KeepLastHouseGroup(group);
    Gnd.AktHusGrupp = QStringLiteral("0");
    WritePlanHeader();
    DataModule3->ReadAccessData();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
    ShowStatus(QStringLiteral(" "));
    return true;
}

QString FieldText(Dataset &ds, const char *name)
{
    // Null fields give an empty string and others are trimmed, so a field of only spaces also
    // counts as empty to the callers.
    Field &f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

} // namespace

void PrintMaterialArticle()
{
    if (!SettleOpenEdits())
        return;
    Dataset &art = MastData->TbMatArt;
    if (!art.Active() || art.IsEmpty())
        return;
    // The printout reads the database: what is typed goes there first.
    for (Dataset *ds : {&art, &MastData->TbMatPris})
        if (ds->Active()
            && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert))
            ds->Post();
    // Cleared before the checks, so it is empty even when a check ends the command.
    Gnd.UtskriftFlags.clear();
    const QString invDag = FieldText(art, "InvDag");
    // A missing stocktaking day or opening stock stops here with a message, before any question is
    // asked.
    if (invDag.isEmpty()) {
        ShowInfo(0, ProgramText("Inventeringsdag måste anges!", "A stocktaking date must be given!"));
        return;
    }
    if (art.FieldByName(QStringLiteral("IngLager")).IsNull()) {
        ShowInfo(0, ProgramText("Ingående lager måste anges!", "An opening stock must be given!"));
        return;
    }
    if (!AreaQuestion() || !OfferAllHouses())
        return;
    const PeriodChoice choice = UtskrValForm->Choose(QStringLiteral("Material"));
    if (!choice.ok)
        return;
    // Period texts are cut to their first eight characters; waste and opening stock are read as
    // floats from the article row.
    const MaterialPrintoutCall call{.VBeg = choice.From.left(8),
                                    .VEnd = choice.To.left(8),
                                    .Code = FieldText(art, "Kod"),
                                    .InvDag = invDag,
                                    .IngLager = art.FieldByName(QStringLiteral("IngLager")).AsFloat(),
                                    .SvinnProc = art.FieldByName(QStringLiteral("Svinn")).AsFloat()};
    Utskrifter->RunPrintout([&] { MaterialEntry(*Utskrifter, call); });
}

void PrintMaterialGroup()
{
    if (!SettleOpenEdits())
        return;
    Dataset &groups = MastData->TbMatGr;
    if (!groups.Active() || groups.IsEmpty())
        return;
    if (groups.State() == DatasetState::Edit || groups.State() == DatasetState::Insert)
        groups.Post();
    Gnd.UtskriftFlags.clear();
    if (!AreaQuestion() || !OfferAllHouses())
        return;
    // The group code goes both into the period dialog's caption and into the call; the other call
    // fields keep their defaults.
    const QString code = FieldText(groups, "GruppKod");
    const PeriodChoice choice =
        UtskrValForm->Choose(QStringLiteral("Materialsammanställning ") + code);
    if (!choice.ok)
        return;
    MaterialPrintoutCall call;
    call.VBeg = choice.From.left(8);
    call.VEnd = choice.To.left(8);
    call.Code = code;
    Utskrifter->RunPrintout([&] { MaterialSummaEntry(*Utskrifter, call); });
}

} // namespace brumeo
