#include "lp/import/startingplan.h"

#include "core/messages.h"
#include "core/model/calcstate.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchwrites.h"
#include "economy/calc/gmcalc.h"
#include "lp/model/lpcollect.h"
#include "platform/db/transaction.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace brumeo {

namespace {

double SeasonDensity(double x, double spread)
{
    return std::exp(-x * x / (2 * spread * spread)) / (spread * std::sqrt(2 * std::numbers::pi));
}

// The period number within the year of a period text (characters 6 to 8).
int PeriodNumberOfText(const QString &Text)
{
    return Text.mid(5, 3).trimmed().toInt();
}

} // namespace

double RaisedMarketMin(double MarknMin, int SommarOkn, int UtvStdAvik, int d)
{
    const double s = UtvStdAvik;
    if (!(s > 0.001))
        return MarknMin;
    const double atOne = SeasonDensity(1, s);
    if (atOne < 1e-7)
        return MarknMin;
    return MarknMin + MarknMin * SommarOkn / 100.0 * SeasonDensity(d, s) / atOne;
}

void WriteUtgAnt(CalcState &State, TDataModule3 &Loader, Connection &Conn)
{
    // A batch the engine refuses ends the operation with nothing written:
    // the status bits go back to what they were, so that the area planning
    // does not count as undone by a run that did not happen.
    struct Undo {
        decltype(Gnd.CalcFlags) flags;
        bool done = false;
        ~Undo()
        {
            if (done)
                return;
            Gnd.CalcFlags = flags;
            ShowStatus(QString());
        }
    } undo{Gnd.CalcFlags};
    ShowStatus(QStringLiteral("Skriver LP-utgångsdata till databasen"));
    Loader.ReadAccessData();
    Loader.LoadOmgNames(true);
    ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kCalcRun);

    const std::vector<int> group = CurrentGroupBatches();
    std::vector<int> lpBatches; // BatchList indices, in list order
    {
        Transaction tx(Conn);
        TGMCalc1 calc(State, Loader, Conn);
        for (const int i : group) {
            const BatchListType &entry = BatchList[i];
            const bool lp = entry.Status == 4 || (Gnd.Linjar && entry.Status == 3);
            if (!lp)
                continue;
            lpBatches.push_back(i);
            ShowStatus(CalculatingBatchText(entry.IDK, entry.ID));
            bool tidOK = false, prisOK = false, skordOK = false;
            // Each batch as its own row: two lanes may number their
            // batches alike.
            calc.CalcOne(entry.Rnum, Gnd.Linjar, tidOK, prisOK, skordOK, entry.Recnum);
        }

        int n = 0;
        for (const int i : lpBatches) {
            ++n;
            Loader.ReadOmgR(BatchList[i].Rnum, BatchList[i].Recnum);
            ShowStatus(QStringLiteral("Skriver min- o maxgränser omg  %1 av %2")
                           .arg(n)
                           .arg(group.size()));
            const OmgType &b = CurrentBatch;
            if (b.Status == 3 || !(b.MarknMin > 0) || !Gnd.LPKvadratisk)
                continue;
            const int d = PeriodNumberOfText(b.TmSSlut) - CurrentCrop.Snabbast;
            const double start =
                b.MarknMin == b.MarknMax
                    ? b.MarknMin
                    : RaisedMarketMin(b.MarknMin, CurrentCrop.SommarOkn, CurrentCrop.UtvStdAvik, d);
            WriteBatchVersions(Conn, b.Recnum, {.Antal = start, .SimAntal = start});
        }
        tx.commit();
    }
    // Loaded again so that memory agrees with the table; the header comes
    // from its file, so the flags of this run are set once more.
    Loader.ReadAccessData();
    ClearCalcFlag(kAreaPlanDone);
    SetCalcFlag(kCalcRun);
    undo.done = true;
    ShowStatus(QStringLiteral(" "));
}

} // namespace brumeo
