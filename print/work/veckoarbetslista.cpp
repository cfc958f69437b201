#include "print/work/veckoarbetslista.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "economy/calc/gmcalc.h"
#include "platform/notify/usernotices.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/work/worklistwalk.h"
#include "print/work/worklistwriters.h"

namespace brumeo {

namespace {

// The choice of the list's settings row, the plan reloaded and the labour
// of the chosen batches per period on the time axis.
WorkListChoice PrepareWorkList(TUtskrifter &form)
{
    const PrintoutOptions o = form.ReadSettingsRow(SettingsRowOf(Printout::WeeklyWorkList));
    WorkListChoice choice;
    choice.Alla = o.Alla;
    choice.PrProdukt = !o.Kultur;
    DataModule3->ReadAccessData();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    DataModule3->LoadOmgNames(true);
    TGMCalc1 engine(MastData->Calc());
    engine.TidMatBer(Gnd.Linjar, choice.PrProdukt, choice.Alla);
    // The run stored the batches' results: the batch query is read again
    // when the walk reads a batch.
    DataModule3->QueryOmg.Close();
    DataModule3->LoadOmgNames(true);
    return choice;
}

QString PeriodTextOr(int Index, const QString &Given)
{
    return Index >= 1 ? TimeAxis[static_cast<std::size_t>(Index)].TmSW : Given;
}

struct ClearStatusAtEnd {
    ~ClearStatusAtEnd() { ShowStatus(QStringLiteral(" ")); }
};

void WriteDocument(TUtskrifter &form, WorkListWalk &walk, WorkListDocument &doc, int First,
                   int Last, const QString &VBeg, const QString &VEnd, int Mode, bool PrSetup)
{
    form.OpenVPEDoc(Mode, false);
    doc.Start();
    walk.Walk(First, Last);
    doc.Finish(PeriodTextOr(First, VBeg), PeriodTextOr(Last, VEnd));
    form.CloseVPEDoc(Mode, PrSetup);
}

QString WeeklyTitle(const WorkListChoice &c)
{
    if (c.Alla)
        return QStringLiteral("Veckoarbetslista");
    return c.PrProdukt ? QStringLiteral("Veckoarbetslista för valda produkter")
                       : QStringLiteral("Veckoarbetslista för valda kulturer");
}

QString SpecialTitle(const WorkListChoice &c, const QString &types)
{
    if (c.Alla)
        return QStringLiteral("Specialarbetslista ") + types;
    return c.PrProdukt ? QStringLiteral("Specialarbetslista för valda produkter ") + types
                       : QStringLiteral("Specialarbetslista för valda kulturer");
}

} // namespace

QString WorkListCsvName(const QString &VBeg, const QString &VEnd)
{
    return QStringLiteral("Arbete") + VBeg.trimmed() + QLatin1Char('_') + VEnd.trimmed();
}

void VeckoArbetsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int, int Mode,
                      bool PrSetup, bool ToCSV, const QString &CsvFile)
{
    ClearStatusAtEnd clearStatus;
    BusySpell busy;
    const WorkListChoice choice = PrepareWorkList(form);
    const int First = PeriodTextToIndex(VBeg.trimmed());
    const int Last = PeriodTextToIndex(VEnd.trimmed());
    if (ToCSV) {
        WorkListCsv csv;
        WorkListWalk walk(choice, csv);
        walk.MarkBatches(First);
        walk.Walk(First, Last);
        WriteCsvFile(CsvFile, csv.Bytes());
        return;
    }
    WorkListDocument doc(form, WorkListKind::Weekly, WeeklyTitle(choice));
    WorkListWalk walk(choice, doc);
    walk.MarkBatches(First);
    WriteDocument(form, walk, doc, First, Last, VBeg, VEnd, Mode, PrSetup);
}

void SpecialArbetsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                        const QString &ArbToSkriv, int, int Mode, bool PrSetup)
{
    const QString types = ArbToSkriv.trimmed();
    TaskTypeSet chosen;
    QString bad;
    if (!ParseTaskTypes(types, chosen, &bad)) {
        ShowWarning(NotATaskTypeText(bad));
        return;
    }
    ClearStatusAtEnd clearStatus;
    BusySpell busy;
    WorkListChoice choice = PrepareWorkList(form);
    choice.Special = true;
    choice.Types = chosen;
    const int First = PeriodTextToIndex(VBeg.trimmed());
    const int Last = PeriodTextToIndex(VEnd.trimmed());
    WorkListDocument doc(form, WorkListKind::Special, SpecialTitle(choice, types));
    WorkListWalk walk(choice, doc);
    walk.MarkBatches(First);
    WriteDocument(form, walk, doc, First, Last, VBeg, VEnd, Mode, PrSetup);
}

} // namespace brumeo
