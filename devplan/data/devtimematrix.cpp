/*
 * Computes, for the crop selected in the data module's crop dataset, its development-time matrix
 * and its line-production header figures, and the normal batch sizes and tray counts that follow
 * from the crop's gutter count, holes per gutter and plants per tray. CalcUtvMat reads the crop's
 * rows from the plan start's week and checks them and the crop's fields. Only then, in one
 * transaction, it writes the derived row values (with Calculate) and the header figures, and
 * afterwards stores the rows in the lane and refreshes the datasets. NormalBatchSize,
 * NormalQuantityAt and NormalTraysText read the same crop fields, and CalcNormPlantor turns
 * NormalBatchSize's nothing into 0.
 */
#include "devplan/data/devtimematrix.h"

#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/templateschedule.h"
#include "core/planfile/planheader.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/data/devtimeformulas.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/rounding.h"

#include <algorithm>
#include <limits>

namespace brumeo {

namespace {

// A null field reads as 0, so callers cannot tell an empty field from a typed 0.
double Number(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? 0 : f.AsFloat();
}

QString CropCode(const TDevData &Data)
{
    return Data.TbKlt.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
}

// Gutters of the crop's gutter house; 0 when the crop names no known house.
int GutterCount(const TDevData &Data)
{
    const Field &husId = Data.TbKlt.FieldByName(QStringLiteral("HusID"));
    // FindHouseByName results below 1 are taken as no house, and Houses is indexed from 1.
    const int house = husId.IsNull() ? 0 : FindHouseByName(husId.AsString().trimmed());
    return house < 1 ? 0 : Houses[house].RannAnt;
}

// Same lookup as GutterCount, but it tells a missing house from a known house that has 0 gutters.
bool HasGutterHouse(const TDevData &Data)
{
    const Field &husId = Data.TbKlt.FieldByName(QStringLiteral("HusID"));
    return !husId.IsNull() && FindHouseByName(husId.AsString().trimmed()) >= 1;
}

void Refuse(const char *Swedish, const char *English, const QString &Crop)
{
    ShowInfo(0, TextInLanguage(Swedish, English).arg(Crop));
}

} // namespace

bool CalcUtvMat(TDevData &Data, bool Calculate, bool Tell)
{
    Dataset &klt = Data.TbKlt;
    Dataset &header = Data.TbUtvTid;
    // Without an active, non-empty crop and header nothing is told, even with Tell, and false is
    // returned.
    if (!klt.Active() || klt.IsEmpty() || !header.Active() || header.IsEmpty())
        return false;
    const QString crop = CropCode(Data);
    const QString hgrupp = klt.FieldByName(QStringLiteral("HGrupp")).AsString().trimmed();

    SeasonValues season;
    season.SimLPLowBound = Number(header, "SimLPLowBound");
    season.Snabbast = Number(klt, "Snabbast");
    season.StdAvik = Number(klt, "UtvStdAvik");
    season.SommarOkn = Number(klt, "SommarOkn");

    std::vector<UtvMatRow> rows;
    {
        // IFNULL turns missing times into 0. TmSTPkt is compared as text, which orders weeks right
        // only because year and week have fixed widths.
        Statement q = Data.Conn().prepare(QStringLiteral(
            "SELECT TmSTPkt, IFNULL(SkordeDag, 0), IFNULL(UtvTid, 0), IFNULL(TidIGro, 0),"
            " IFNULL(UtvInnanRannor, 0) FROM UtvTidRad"
            " WHERE HGrupp=? AND IDK=? AND TmSTPkt>=? ORDER BY TmSTPkt"));
        q.bind({hgrupp, crop, PeriodWeekText(Gnd.PlanStart, Gnd.PeriodsPerYear)});
        while (q.step())
            rows.push_back(MakeUtvMatRow(q.columnText(0).trimmed(),
                                         static_cast<int>(q.columnInt(1)),
                                         static_cast<int>(q.columnInt(2)),
                                         static_cast<int>(q.columnInt(3)),
                                         static_cast<int>(q.columnInt(4)), season));
    }
    // The matrix is worked out again on many steps of the window: what keeps
    // the crop from having one is told once (until it has one or the grower
    // comes back to the window), and the window shows the field of a
    // missing figure.
    const QString cropKey = hgrupp + QLatin1Char('\x1f') + crop;
    // Gives true only when Tell is set and the warning is due. CropFigureWarningDue remembers a
    // single key, so two problems that alternate are each told again.
    const auto tellOnce = [&](const char *what, const QString &text) {
        if (!Tell)
            return false;
        const bool due = Data.CropFigureWarningDue(cropKey, QString::fromLatin1(what));
        if (due)
            ShowInfo(0, text);
        return due;
    };
    if (rows.empty()) {
        tellOnce("UtvTidRad", TextInLanguage("Kulturen %1 har inga utvecklingstider från planens "
                                             "start.",
                                             "The crop %1 has no development times from the "
                                             "start of the plan.")
                                  .arg(crop));
        return false;
    }
    int maxTime = 0;
    int minTime = std::numeric_limits<int>::max();
    // The rows are not empty here. minTime starts at the int maximum, so the first row sets it.
    for (const UtvMatRow &row : rows) {
        maxTime = std::max(maxTime, static_cast<int>(row.TidIRannor));
        minTime = std::min(minTime, static_cast<int>(row.TidIRannor));
    }
    // A single row with a gutter time of 0 or less stops the whole matrix.
    if (minTime <= 0) {
        tellOnce("TidIRannor", TextInLanguage("Kulturen %1 har en utvecklingsrad utan tid i "
                                              "rännor.",
                                              "The crop %1 has a development-time row without "
                                              "time in the gutters.")
                                   .arg(crop));
        return false;
    }
    // Always gives false, so `return missing(...)` ends CalcUtvMat. CropFieldMissing is emitted
    // only when the message was actually shown.
    auto missing = [&](const char *fieldName, const char *sv, const char *en) {
        if (tellOnce(fieldName, TextInLanguage(sv, en)))
            emit Data.CropFieldMissing(QString::fromLatin1(fieldName));
        return false;
    };
    if (!HasGutterHouse(Data))
        return missing("HusID", "Bana är ej angiven för denna kultur!",
                       "No lane is given for this crop!");
    const double holes = Number(klt, "HalPerRanna");
    const double perTray = Number(klt, "AntPerBratt");
    // An exact compare with 0, which also catches a null field through Number.
    if (holes == 0)
        return missing("HalPerRanna", "Ange antal hål per ränna!", "Enter holes per gutter!");
    if (perTray == 0)
        return missing("AntPerBratt", "Ange antal plantor per brätt!", "Enter plants per tray!");
    // Reached only once every check has passed, before anything is written.
    Data.CropFiguresFound();
    const LpFigures figures = MakeLpFigures(GutterCount(Data), holes, perTray, maxTime, minTime);

    {
        // The row updates and the header update are committed together.
        Transaction transaction(Data.Conn());
        if (Calculate) {
            Statement update = Data.Conn().prepare(QStringLiteral(
                "UPDATE UtvTidRad SET StartVecka=?, UtstVecka=?, TidIBK=?, PlantVecka=?,"
                " TidIRannor=?, SkordeDag=? WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"));
            for (const UtvMatRow &row : rows) {
                // The year is taken from the first four characters of the "YYYY-WW" week text.
                const int year = row.TmSTPkt.left(4).toInt();
                // Resetting before each rebind reuses the one prepared statement for all rows.
                update.reset();
                // Whole-number columns: a derived week is kept rounded,
                // as a typed row's post keeps it.
                update.bind({QVariant::fromValue(Round(row.StartVecka)),
                             QVariant::fromValue(Round(row.UtstVecka)),
                             QVariant::fromValue(Round(row.TidIBK)),
                             QVariant::fromValue(Round(row.PlantVecka)),
                             QVariant::fromValue(Round(row.TidIRannor)),
                             IsoMondayDayOfYear(year, static_cast<int>(row.HarvestWeek)), hgrupp,
                             crop, row.TmSTPkt});
                update.run();
            }
        }
        // The header figures are written even without Calculate, so the header follows the rows on
        // every call.
        Data.Conn().execute(
            QStringLiteral("UPDATE UtvTid SET BrickorIHus=?, KalkLPLowBound=?, KalkLPUpBound=?,"
                           " MaxRannTid=?, MinRannTid=?, KalkSommOkn=? WHERE HGrupp=? AND IDK=?"),
            {figures.BrickorIHus, figures.KalkLPLowBound, figures.KalkLPUpBound,
             figures.MaxRannTid, figures.MinRannTid, figures.KalkSommOkn, hgrupp, crop});
        transaction.commit();
    }
    // The lane takes the rows only after the commit, so an exception earlier leaves the old matrix
    // in place.
    Data.Lane().UtvMat = std::move(rows);
    header.Refresh();
    // The rows grid is refreshed and the cache forgotten only when the rows were rewritten.
    if (Calculate && Data.TbUtvTidRad.Active()) {
        Data.TbUtvTidRad.Refresh();
        Data.ForgetUtvCache();
        emit Data.DevTimeRowsChanged();
    }
    return true;
}

double CalcNormPlantor(TDevData &Data, int DagIR, int HarvestPeriod)
{
    // 0 stands both for a size of 0 and for a size that cannot be computed.
    return NormalBatchSize(Data, DagIR, HarvestPeriod).value_or(0);
}

std::optional<double> NormalBatchSize(TDevData &Data, int DagIR, int HarvestPeriod)
{
    const Dataset &klt = Data.TbKlt;
    if (!klt.Active() || klt.IsEmpty())
        return std::nullopt;
    // HarvestPeriod 0 counts as one harvest day.
    const std::optional<double> plants = NormalBatchPlants(
        GutterCount(Data), Number(klt, "HalPerRanna"), Number(klt, "AntPerBratt"), DagIR,
        HarvestPeriod ? HarvestDaysOfPeriod(HarvestPeriod, Gnd.PeriodsPerYear) : 1);
    // A computed size is still refused when the crop has no gutter house, and the message shows
    // whether or not the caller tells.
    if (plants && GutterCount(Data) > 0)
        return plants;
    Refuse("Normalantal kan ej beräknas för kulturen %1: tid i rännor, ränna eller plantor per "
           "brätt saknas.",
           "The normal quantity of the crop %1 cannot be computed: the time in the gutters, the "
           "gutters or the plants per tray are missing.",
           CropCode(Data));
    return std::nullopt;
}

std::optional<NormalQuantity> NormalQuantityAt(TDevData &Data, int HarvestPeriod)
{
    const Dataset &klt = Data.TbKlt;
    if (!klt.Active() || klt.IsEmpty() || HarvestPeriod == 0)
        return std::nullopt;
    // The days in the gutters are UtvTid minus UtvInnanRannor of the harvest week's row, for
    // example 60 - 25 = 35. The result is null when there is no such row.
    const QVariant days = Data.Conn().queryValue(
        QStringLiteral("SELECT IFNULL(UtvTid, 0) - IFNULL(UtvInnanRannor, 0) FROM UtvTidRad"
                       " WHERE HGrupp=? AND IDK=? AND TmSTPkt=?"),
        {klt.FieldByName(QStringLiteral("HGrupp")).AsString().trimmed(), CropCode(Data),
         HarvestWeekText(HarvestPeriod, Gnd.PeriodsPerYear)});
    const double perTray = static_cast<double>(Round(Number(klt, "AntPerBratt")));
    if (days.isNull() || GutterCount(Data) < 1 || perTray == 0)
        return std::nullopt;
    const std::optional<double> plants =
        NormalBatchPlants(GutterCount(Data), Number(klt, "HalPerRanna"), perTray, days.toInt(),
                          HarvestDaysOfPeriod(HarvestPeriod, Gnd.PeriodsPerYear));
    // `!(*plants > 0)` also rejects a NaN.
    if (!plants || !(*plants > 0))
        return std::nullopt;
    // Thousands × 1000 gives plants, and dividing by plants per tray gives trays. For example 2.4
    // thousand at 12 per tray gives Round(2400/12) = 200 trays.
    return NormalQuantity{*plants, static_cast<int>(Round(*plants * 1000 / perTray))};
}

QString NormalTraysText(TDevData &Data)
{
    const Dataset &batch = Data.TBHusOmg;
    const Dataset &klt = Data.TbKlt;
    if (!batch.Active() || batch.IsEmpty() || !klt.Active() || klt.IsEmpty())
        return QString();
    // d1 comes from the batch's stored times and d2 from its template times.
    const int d1 = static_cast<int>(Number(batch, "UtvTid") - Number(batch, "BkTid"));
    const int d2 = static_cast<int>(Number(batch, "MallTid") - Number(batch, "BkMall"));
    // Plants per tray rounded as the normal batch size rounds them (a half
    // to the even neighbour), so that both tell the same trays.
    const double perTray = static_cast<double>(Round(Number(klt, "AntPerBratt")));
    // x = gutters × holes × 7 / plants per tray. For example 10 gutters × 100 holes × 7 / 20 =
    // 350, and 35 days give 350/35/5 = 2.0 trays per day.
    const double x = GutterCount(Data) * Number(klt, "HalPerRanna") * 7 / perTray;
    // A batch without days in the gutters gets 0 trays, not a division by 0.
    const auto perDay = [&](int days) { return days > 0 && perTray != 0 ? x / days / 5 : 0.0; };
    const auto number = [](double v) { return FloatToStrF(v, FloatFormat::Fixed, 5, 1); };
    // When both day counts agree, one line is shown. Otherwise there are two lines separated by
    // "\n\r".
    if (d1 == d2)
        return QStringLiteral("Antal brickor per dag vid 5 skördedagar per vecka: ") +
               number(perDay(d1));
    return QStringLiteral("Antal brickor per dag vid 5 skördedagar per vecka enl. omgångsdata: ") +
           number(perDay(d1)) + QStringLiteral("\n\r") +
           QStringLiteral("Antal brickor per dag vid 5 skördedagar per vecka enl. utvecklingstider: ") +
           number(perDay(d2));
}

} // namespace brumeo
