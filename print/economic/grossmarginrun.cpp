#include "print/economic/grossmarginrun.h"

#include "core/db/maindatamodule.h"
#include "core/model/planloader.h"
#include "core/planfile/planheader.h"
#include "economy/calc/gmcalc.h"
#include "platform/notify/usernotices.h"
#include "print/core/printoutrows.h"
#include "print/core/utskrifter.h"
#include "print/economic/bidrkalkt.h"
#include "print/economic/bidrkalkv.h"

namespace brumeo {

GrossMarginReport CollectGrossMarginReport(TUtskrifter &form, GrossMarginKind kind)
{
    const Printout printout = kind == GrossMarginKind::PerBatch ? Printout::GrossMarginPerBatch
                                                                : Printout::GrossMarginPer1000;
    const PrintoutOptions o = form.ReadSettingsRow(SettingsRowOf(printout));
    const bool perProduct = !o.Kultur;
    BusySpell busy;

    // The plan as stored; the run builds the batch list itself.
    DataModule3->ReadAccessData();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);
    // The per-unit report never shows stock values.
    const bool period = kind == GrossMarginKind::PerBatch && Gnd.Linjar;
    CalcState &calc = MastData->Calc();
    TGMCalc1 engine(calc);
    engine.TellMissingPrices = true;
    ComputedBatches computed;
    engine.Computed = KeepComputedBatches(computed);
    if (o.Alla)
        engine.InKalk(period);
    else
        engine.InKalkValda(period, perProduct);
    // The run writes the batches' results with the header that marks them,
    // and adds or removes no rows: the header in memory is the one written,
    // the batch list the one the run built. The batch query no longer shows
    // the stored results and is read again when a batch is next read.
    DataModule3->QueryOmg.Close();
    DataModule3->LoadPriNames(true);
    DataModule3->LoadKltNames(true);

    const bool areaPlanningDone = IsCalcFlag(3);
    const double fuel =
        kind == GrossMarginKind::PerBatch && areaPlanningDone ? EmptyAreaFuelCost(calc) : 0.0;
    GrossMarginReport r = GroupReportedBatches(kind, o.Alla, perProduct, computed);
    r.AreaPlanningDone = areaPlanningDone;
    r.EmptyAreaFuel = fuel;
    return r;
}

void SkrivBidrKalkV(TUtskrifter &form, const QString &H, bool, int Mode, bool PrSetup, bool ToCSV,
                    const QString &CsvFile)
{
    const GrossMarginReport r = CollectGrossMarginReport(form, GrossMarginKind::PerBatch);
    if (ToCSV)
        WritePerBatchCsv(r, CsvFile);
    else
        WritePerBatchDocument(form, r, H, Mode, PrSetup);
}

void SkrivBidrKalkT(TUtskrifter &form, const QString &H, bool, int Mode, bool PrSetup, bool ToCSV,
                    const QString &CsvFile)
{
    const GrossMarginReport r = CollectGrossMarginReport(form, GrossMarginKind::Per1000);
    if (ToCSV)
        WritePer1000Csv(r, CsvFile);
    else
        WritePer1000Document(form, r, H, Mode, PrSetup);
}

} // namespace brumeo
