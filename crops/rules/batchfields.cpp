#include "crops/rules/batchfields.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "crops/rules/batchrulesupport.h"
#include "crops/rules/batchstate.h"
#include "platform/text/rounding.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace brumeo {

namespace {

constexpr int kDateWidth = 6;
// Above this the upper market bound is open.
constexpr double kOpenMaxTrays = 998;

// The batch's crop's plants per tray: from the crop view when it holds the
// crop, else from the table.
QVariant PlantsPerTray(TMastData &Mast, const Dataset &Batch)
{
    const QString group = TrimmedText(Batch, "HGrupp");
    const QString crop = TrimmedText(Batch, "IDK");
    if (Mast.TbKlt.Active()) {
        const QVariant v = Mast.TbKlt.Lookup(QStringLiteral("HGrupp;IDK"), {group, crop},
                                             QStringLiteral("AntPerBratt"));
        if (v.isValid())
            return v;
    }
    return CropOfBatch(Mast.ADOConn, Batch).AntPerBratt;
}

void SetText(Dataset &Ds, const char *Name, const QString &Text)
{
    Ds.FieldByName(QString::fromLatin1(Name)).SetAsString(Text);
}

} // namespace

QString TrayText(double Value, double PerTray)
{
    const double x = Value * 1000 / PerTray;
    if (!std::isfinite(x) || x > std::numeric_limits<std::int32_t>::max()
        || x < std::numeric_limits<std::int32_t>::min())
        return QStringLiteral("#");
    const std::int64_t n = Round(x);
    const double f = x - std::floor(x);
    const QString number = QString::number(n);
    if (f <= 0.0001 || f >= 0.9999)
        return number;
    return (static_cast<double>(n) >= x ? QStringLiteral("<") : QStringLiteral(">")) + number;
}

QString TrayText(const QVariant &Value, const QVariant &PerTray)
{
    if (!Value.isValid() || Value.isNull() || !PerTray.isValid() || PerTray.isNull()
        || PerTray.toDouble() == 0)
        return QStringLiteral("#");
    return TrayText(Value.toDouble(), PerTray.toDouble());
}

QString MaxTrayText(const QVariant &Value, const QVariant &PerTray)
{
    // Without a tray size no bound is shown in trays, open or not. An open
    // bound is told before its count is made: a huge one passes the range
    // of a count.
    const bool traySize = !PerTray.isNull() && PerTray.toDouble() != 0;
    if (traySize && !Value.isNull() && Value.toDouble() > kOpenMaxTrays)
        return QStringLiteral(">>");
    return TrayText(Value, PerTray);
}

void AddBatchCalculatedFields(TMastData &Mast)
{
    for (Dataset *ds : {&Mast.TbOmg, &Mast.TbAllaOmg}) {
        ds->AddCalculatedField(QStringLiteral("Rad"), FieldType::Integer);
        for (const char *name : {"Brickor", "LPBrickor", "MinBrickor", "MaxBrickor"})
            ds->AddCalculatedField(QString::fromLatin1(name), FieldType::String, kTrayTextWidth);
        for (const char *name : {"Startdat", "Slutdat", "Startdag", "Slutdag"})
            ds->AddCalculatedField(QString::fromLatin1(name), FieldType::String, kDateWidth);
    }
    Mast.TbOmgPris.AddCalculatedField(QStringLiteral("OmgRSkord"), FieldType::Float);
    Mast.TbOmgPris.AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
}

void TbOmgCalcFields(TMastData &Mast, Dataset &DataSet)
{
    if (!Gnd.Linjeproduktion || BulkUpdate || DataSet.FieldByName(QStringLiteral("Antal")).IsNull())
        return;
    DataSet.FieldByName(QStringLiteral("Rad")).SetAsInteger(DataSet.Bof() ? 1 : DataSet.RecNo());
    const QVariant perTray = PlantsPerTray(Mast, DataSet);
    auto value = [&DataSet](const char *name) {
        const Field &f = DataSet.FieldByName(QString::fromLatin1(name));
        return f.IsNull() ? QVariant() : QVariant(f.AsFloat());
    };
    SetText(DataSet, "Brickor", TrayText(value("Antal"), perTray));
    SetText(DataSet, "LPBrickor", TrayText(value("LPAntal"), perTray));
    SetText(DataSet, "MinBrickor", TrayText(value("MarknMin"), perTray));
    SetText(DataSet, "MaxBrickor", MaxTrayText(value("MarknMax"), perTray));
    // A time point stands for its day, or for the first day of its week or
    // month in a plan of weeks or months; one that is no period of the
    // plan leaves its fields empty.
    // The week beside the weekday counts a Sunday to the week after, as a
    // harvest week does (Day::HarvestWeek).
    const Day start = Period::OfPlanText(TrimmedText(DataSet, "TmSStart")).FirstDay();
    const Day slut = Period::OfPlanText(TrimmedText(DataSet, "TmSSlut")).FirstDay();
    if (start.IsValid()) {
        SetText(DataSet, "Startdat", start.DateText().left(kDateWidth));
        SetText(DataSet, "Startdag",
                (start.WeekdayName() + QStringLiteral("-%1").arg(start.HarvestWeek().Number()))
                    .left(kDateWidth));
    }
    if (slut.IsValid()) {
        SetText(DataSet, "Slutdat", slut.DateText().left(kDateWidth));
        SetText(DataSet, "Slutdag",
                (slut.WeekdayName() + QStringLiteral("-%1").arg(slut.HarvestWeek().Number()))
                    .left(kDateWidth));
    }
}

void TbOmgPrisCalcFields(TMastData &Mast, Dataset &DataSet)
{
    // The harvest share of the batch row whose time point is this price
    // row's period, through the row's work row.
    Dataset &rows = Mast.TbOmgR;
    if (!rows.Active())
        return;
    const QVariant radNr = rows.Lookup(
        QStringLiteral("TmSTPkt"), {TrimmedText(DataSet, "TmSPeriod")}, QStringLiteral("RadNr"));
    if (radNr.isNull() || !Mast.TbOmg.Active() || Mast.TbOmg.IsEmpty())
        return;
    const QVariant skord = Mast.ADOConn.queryValue(
        QStringLiteral("SELECT Skord FROM ArbRad WHERE HGrupp=? AND IDK=? AND RadNr=?"),
        {TrimmedText(Mast.TbOmg, "HGrupp"), TrimmedText(Mast.TbOmg, "IDK"), radNr});
    if (skord.isNull())
        return;
    DataSet.FieldByName(QStringLiteral("OmgRSkord")).SetAsFloat(skord.toDouble());
    SetText(DataSet, "Sell", skord.toDouble() > 0 ? QStringLiteral("s") : QString());
}

void ScrollPrices(TMastData &Mast, Dataset &DataSet)
{
    if (Mast.TbKlt.State() == DatasetState::Insert || InsertingOmg || !Mast.TbOmg.Active()
        || !Mast.TbOmgPris.Active() || DataSet.IsEmpty())
        return;
    Connection &conn = Mast.ADOConn;
    const QVariant harvestRow = conn.queryValue(
        QStringLiteral(
            "SELECT RadNr FROM ArbRad WHERE HGrupp=? AND IDK=? AND Skord>0 ORDER BY RadNr"),
        {TrimmedText(DataSet, "HGrupp"), TrimmedText(DataSet, "IDK")});
    if (harvestRow.isNull())
        return;
    const QVariant time =
        conn.queryValue(QStringLiteral("SELECT TmSTPkt FROM OmgRad WHERE OmgRnum=? AND RadNr=?"),
                        {BatchRecnum(DataSet), harvestRow});
    if (time.isNull())
        return;
    Mast.TbOmgPris.Locate(QStringLiteral("ProduktKod;TmSPeriod"),
                          {TrimmedText(DataSet, "IDP"), time.toString().trimmed()});
}

bool SalePriceMissing(Connection &Conn, const QString &Product, const QString &Period)
{
    return Conn.queryValue(QStringLiteral(
                               "SELECT COUNT(*) FROM Pris WHERE ProduktKod = ? AND TmSPeriod = ?"),
                           {Product.trimmed(), Period.trimmed()})
               .toInt()
           == 0;
}

} // namespace brumeo
