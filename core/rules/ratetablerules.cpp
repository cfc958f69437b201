/*
 * Attaches insert and post rules to one rate table, EAPris or ProcPris, whose columns RateColumns
 * lists. BeforeInsert fills a RowTemplate from the current row or from the axis start, and
 * AfterInsert copies the template into the new row. The two handlers share that template through a
 * pointer made once per attached dataset. BeforePost rewrites the period in its one text, stores
 * empty rates as 0 and refuses a period another row already holds, keeping the row open for
 * correction.
 */
#include "core/rules/ratetablerules.h"

#include "core/messages.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"

#include <memory>
#include <vector>

namespace brumeo {

namespace {

// The message shown when another row of the table already holds the posted period.
const QString kDuplicateRatePeriod = QStringLiteral("Prisrad för denna vecka finns redan!");

// The values a new row starts from, taken before the insert.
struct RowTemplate {
    QString period;
    std::vector<double> rates;
};

Field &PeriodField(Dataset &ds)
{
    return ds.FieldByName(QStringLiteral("TmSPeriod"));
}

void BeforeInsert(Dataset &Rates, RateTable Table, RowTemplate &t)
{
    const QStringList columns = RateColumns(Table);
    // The rates are reset to zeros sized to the column list on every insert, so an empty table
    // starts with zero rates.
    t.rates.assign(static_cast<std::size_t>(columns.size()), 0.0);
    if (Rates.IsEmpty()) {
        // The first row of an empty table starts at the first period of the time axis.
        t.period = PeriodCodeToText(Gnd.AxisFirst);
        return;
    }
    // Otherwise the new row copies the current row's period and every rate, nulls read as 0.
    const Field &p = PeriodField(Rates);
    t.period = p.IsNull() ? QString() : p.AsString().trimmed();
    for (int i = 0; i < columns.size(); ++i) {
        const Field &f = Rates.FieldByName(columns[i]);
        t.rates[static_cast<std::size_t>(i)] = f.IsNull() ? 0.0 : f.AsFloat();
    }
}

void AfterInsert(Dataset &Rates, RateTable Table, const RowTemplate &t)
{
    const QStringList columns = RateColumns(Table);
    PeriodField(Rates).SetValue(t.period);
    // Stops at the shorter of the column list and the template, so a template of another size
    // writes no column twice or past its end.
    for (int i = 0; i < columns.size() && i < static_cast<int>(t.rates.size()); ++i)
        Rates.FieldByName(columns[i]).SetValue(t.rates[static_cast<std::size_t>(i)]);
}

void BeforePost(Dataset &Rates, RateTable Table)
{
    const Field &p = PeriodField(Rates);
    // Only the first 8 characters of the trimmed text are used, the length of a period text such
    // as "2011-010".
    const QString typed = p.IsNull() ? QString() : p.AsString().trimmed().left(8);
    const int code = PeriodTextToCode(typed);
    // The row stays for its period to be corrected: cancelling it would
    // lose the rates typed into it (a new row's, or an edited row's).
    if (code <= 0) {
        ShowWarning(typed + TextInLanguage("finns ej på tidsaxeln", " is not on the time axis"));
        PeriodField(Rates).FocusControl();
        throw SilentAbort{};
    }
    // The period is stored again from its code, so every row carries the same text for a period
    // and the TRIM match below finds it.
    const QString period = PeriodCodeToText(code);
    PeriodField(Rates).SetValue(period);
    for (const QString &column : RateColumns(Table)) {
        Field &f = Rates.FieldByName(column);
        if (f.IsNull())
            f.SetValue(0.0);
    }
    // Another row of the same period (an edited row may keep its own).
    const QVariant other = Rates.GetConnection()->queryValue(
        QStringLiteral("SELECT Recnum FROM ") + RateTableName(Table)
            + QStringLiteral(" WHERE TRIM(TmSPeriod) = ? AND Recnum <> ?"),
        {period, Rates.State() == DatasetState::Edit
                     ? qlonglong(Rates.FieldByName(QStringLiteral("Recnum")).AsLargeInt())
                     : qlonglong(-1)});
    // When no row matches, queryValue yields an invalid value and the period is free.
    const bool taken = other.isValid() && !other.isNull();
    if (taken) {
        ShowWarning(kDuplicateRatePeriod);
        throw SilentAbort{};
    }
}

} // namespace

QString RateTableName(RateTable Table)
{
    return Table == RateTable::LabourEnergy ? QStringLiteral("EAPris") : QStringLiteral("ProcPris");
}

QStringList RateColumns(RateTable Table)
{
    if (Table == RateTable::LabourEnergy)
        return {QStringLiteral("Bransle"),   QStringLiteral("El"),
                QStringLiteral("CO2Pris"),   QStringLiteral("TraktorKost"),
                QStringLiteral("Karbete"),   QStringLiteral("Parbete"),
                QStringLiteral("SpArbete1"), QStringLiteral("SpArbete2"),
                QStringLiteral("SpArbete3"), QStringLiteral("SkArbete")};
    return {QStringLiteral("Godsel"), QStringLiteral("CO2"), QStringLiteral("Kemikal"),
            QStringLiteral("BioBek"), QStringLiteral("Retard")};
}

void AttachRateTableRules(Dataset &Rates, RateTable Table)
{
    // Both insert handlers hold the same template, which stays alive as long as either handler
    // does.
    auto t = std::make_shared<RowTemplate>();
    Rates.BeforeInsert = [Table, t](Dataset &ds) { BeforeInsert(ds, Table, *t); };
    Rates.AfterInsert = [Table, t](Dataset &ds) { AfterInsert(ds, Table, *t); };
    Rates.BeforePost = [Table](Dataset &ds) { BeforePost(ds, Table); };
}

} // namespace brumeo
