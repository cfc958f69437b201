// The rules of the development-time tables of both data modules: one header
// (UtvTid) per crop with a row (UtvTidRad) per harvest week of the plan, rows
// added one week at either end, derived weeks and days on every post, and
// deletes only at the ends.

#include "devplan/data/devdatamodule.h"

#include "core/messages.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "devplan/data/devtimeformulas.h"
#include "devplan/data/devtimematrix.h"
#include "platform/calendar/calendar.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <algorithm>

namespace brumeo {

namespace {

QString DevRowTrimmed(const Dataset &Ds, const char *Name)
{
    const Field &f = Ds.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

// Year and week of a week text "YYYY-WW"; nothing when it names no week of
// the year.
std::optional<std::pair<int, int>> ParseWeekText(const QString &Week)
{
    const QString text = Week.trimmed();
    bool okYear = false;
    bool okWeek = false;
    const int year = text.left(4).toInt(&okYear);
    const int week = text.right(2).toInt(&okWeek);
    if (text.size() != 7 || !okYear || !okWeek || week < 1 || week > IsoWeeksInYear(year))
        return std::nullopt;
    return std::pair{year, week};
}

} // namespace

void TDevData::attachDevTimeRules()
{
    TbUtvTid.BeforeInsert = [this](Dataset &ds) { utvTidBeforeInsert(ds); };
    TbUtvTid.AfterInsert = [this](Dataset &ds) { utvTidAfterInsert(ds); };
    TbUtvTidRad.BeforeInsert = [this](Dataset &ds) { utvTidRadBeforeInsert(ds); };
    TbUtvTidRad.AfterInsert = [this](Dataset &ds) { utvTidRadAfterInsert(ds); };
    TbUtvTidRad.BeforePost = [this](Dataset &ds) { utvTidRadBeforePost(ds); };
    // A posted row takes its place by week (a week typed into a new or
    // changed row), the rows shown staying as they are: the next insert
    // then reads its neighbours right. The header's figures follow.
    TbUtvTidRad.AfterPost = [this](Dataset &ds) {
        ds.SetIndexFieldNames(ds.IndexFieldNames());
        utvTidRadAfterPost(ds);
        emit DevRowShown();
    };
    // Another row, or another week in it: another week for the next insert.
    UtvTidRadSrc.OnDataChange = [this](DataSource &, Field *Changed) {
        if (!Changed || Changed->FieldName().compare(u"TmSTPkt", Qt::CaseInsensitive) == 0)
            emit DevRowShown();
    };
    TbUtvTidRad.BeforeDelete = [this](Dataset &ds) { utvTidRadBeforeDelete(ds); };
    TbUtvTidRad.AfterDelete = [this](Dataset &ds) { utvTidRadAfterDelete(ds); };
}

bool TDevData::CropFigureWarningDue(const QString &Crop, const QString &FieldName)
{
    const QString key = Crop + QLatin1Char('\x1f') + FieldName;
    if (cropFigureWarned_ == key)
        return false;
    cropFigureWarned_ = key;
    return true;
}

void TDevData::MakeUtvTidRad(const QString &TmSTid, int iFirstDay)
{
    Conn().execute(
        QStringLiteral("INSERT INTO UtvTidRad (HGrupp, IDK, RadNr, TmSTPkt, SkordeDag, SkordeVecka,"
                       " UtvTid, StartVecka, TidIGro, UtstVecka, UtvInnanRannor, TidIBK,"
                       " PlantVecka, TidIRannor, UtvTidUtfall, PlanteringUtfall)"
                       " VALUES (?,?,0,?,?,?,0,0,0,0,0,0,0,0,0,0)"),
        {DevRowTrimmed(TbKlt, "HGrupp"), DevRowTrimmed(TbKlt, "IDK"), TmSTid, iFirstDay,
         TmSTid.right(2).toInt()});
}

void TDevData::utvTidBeforeInsert(Dataset &UtvTid)
{
    TbKlt.CheckBrowseMode();
    if (TbKlt.IsEmpty())
        throw SilentAbort{};
    if (!UtvTid.IsEmpty()) {
        ShowInfo(0, QStringLiteral("Endast en utvecklingstidstabell kan finnas för varje kultur"));
        throw SilentAbort{};
    }
    pendingHGrupp_ = DevRowTrimmed(TbKlt, "HGrupp");
    pendingIDK_ = DevRowTrimmed(TbKlt, "IDK");
}

// The header is stored at once with a row for every week of the plan; both
// or neither.
void TDevData::utvTidAfterInsert(Dataset &UtvTid)
{
    UtvTid.FieldByName(QStringLiteral("HGrupp")).SetAsString(pendingHGrupp_);
    UtvTid.FieldByName(QStringLiteral("IDK")).SetAsString(pendingIDK_);
    for (const char *zero :
         {"BrickorIHus", "RannorIHus", "HalIRannor", "MaxRannTid", "MinRannTid", "KalkLPLowBound",
          "KalkLPUpBound", "KalkSommOkn", "KalkSnabbast", "SimLPLowBound", "SimLPUpBound",
          "SimSnabbast", "SimStdAvvikelse", "SimSommarOkn"})
        UtvTid.FieldByName(QString::fromLatin1(zero)).SetAsInteger(0);

    // Every week that holds a day of the plan, by the period routines of the
    // plan's unit, and the harvest week of its last period (a day plan
    // ending on a Sunday harvests in the week after).
    const int first = Period::OfPlanCode(Gnd.PlanStart).FirstDay().Number();
    const int startIndex = PeriodCodeToIndex(Gnd.PlanStart);
    const int lastIndex =
        std::clamp(startIndex + static_cast<int>(Gnd.PlanLength) - 1, 1, TimeAxisCount());
    const int lastCode = startIndex > 0 ? TimeAxis[lastIndex].W : Gnd.PlanStart;
    const int last = std::max(Period::OfPlanCode(lastCode).LastDay().Number(),
                              HarvestWeek(lastCode, Gnd.PeriodsPerYear).Monday().Number());
    {
        Transaction transaction(Conn());
        try {
            UtvTid.Post();
            for (int monday = first - DayOfWeek(first); monday <= last; monday += 7)
                MakeUtvTidRad(WeekTextOfDay(monday), DayOfYear(monday));
            transaction.commit();
        } catch (...) {
            transaction.rollback();
            UtvTid.Refresh();
            throw;
        }
    }
    UtvTid.Refresh();
    if (TbUtvTidRad.Active())
        TbUtvTidRad.Refresh();
    ForgetUtvCache();
    emit DevTimeRowsChanged();
}

QString TDevData::firstTableWeek() const
{
    if (IsLineProduction())
        return PeriodWeekText(Gnd.PlanStart, Gnd.PeriodsPerYear);
    // The LP planning starts an empty table at the time axis's start point.
    QString start = GlobSettings.AxisStart.str().trimmed();
    if (start.isEmpty())
        start = QStringLiteral("2000-001");
    const int code = ParsePeriodText(start);
    return code ? PeriodWeekText(code, Gnd.PeriodsPerYear)
                : start.left(5) + start.right(2);
}

QString TDevData::DevRowWeekToInsert() const
{
    const Dataset &rows = TbUtvTidRad;
    if (!TbUtvTid.Active() || TbUtvTid.IsEmpty() || !rows.Active())
        return {};
    if (rows.IsEmpty())
        return firstTableWeek();
    // A row whose week is being typed gives none yet.
    const QString current = DevRowTrimmed(rows, "TmSTPkt");
    const IsoWeek week = IsoWeek::FromText(current);
    if (!week.IsValid())
        return {};
    return (rows.IsAppending() || rows.Eof() ? week.Next() : week.Previous()).Text();
}

void TDevData::utvTidRadBeforeInsert(Dataset &Rows)
{
    if (!TbUtvTid.Active() || TbUtvTid.IsEmpty())
        throw SilentAbort{};
    std::fill(std::begin(pendingTimes_), std::end(pendingTimes_), 0);
    const bool atEnd = Rows.IsAppending() || Rows.Eof();
    pendingWeek_ = DevRowWeekToInsert();
    if (!Rows.IsEmpty()) {
        const char *copied[] = {"UtvTid", "TidIGro", "UtvInnanRannor", "TidIBK"};
        for (int i = 0; i < 4; ++i) {
            const Field &f = Rows.FieldByName(QString::fromLatin1(copied[i]));
            pendingTimes_[i] = f.IsNull() ? 0 : f.AsInteger();
        }
    }
    const QString hgrupp = DevRowTrimmed(TbUtvTid, "HGrupp");
    const QString idk = DevRowTrimmed(TbUtvTid, "IDK");
    const bool exists = Conn()
                            .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM UtvTidRad"
                                                       " WHERE HGrupp=? AND IDK=? AND TmSTPkt=?)"),
                                        {hgrupp, idk, pendingWeek_})
                            .toBool();
    if (exists) {
        Notices().ShowCaptioned(QStringLiteral("Utvecklingsrad för denna vecka finns redan"),
                                QString());
        throw SilentAbort{};
    }
    if (atEnd && !newRowsConfirmed_) {
        if (!AskYes(QStringLiteral("Ska nya rader skapas?"))) {
            newRowsConfirmed_ = false;
            throw SilentAbort{};
        }
        newRowsConfirmed_ = true;
    }
    pendingHGrupp_ = hgrupp;
    pendingIDK_ = idk;
}

void TDevData::utvTidRadAfterInsert(Dataset &Rows)
{
    const auto set = [&Rows](const char *name, const QVariant &value) {
        Rows.FieldByName(QString::fromLatin1(name)).SetValue(value);
    };
    set("HGrupp", pendingHGrupp_);
    set("IDK", pendingIDK_);
    set("TmSTPkt", pendingWeek_);
    set("RadNr", 0);
    for (const char *zero : {"SkordeDag", "SkordeVecka", "StartVecka", "UtstVecka", "PlantVecka",
                             "TidIRannor", "UtvTidUtfall", "PlanteringUtfall"})
        set(zero, 0);
    set("UtvTid", pendingTimes_[0]);
    set("TidIGro", pendingTimes_[1]);
    set("UtvInnanRannor", pendingTimes_[2]);
    set("TidIBK", pendingTimes_[3]);
}

void TDevData::utvTidRadBeforePost(Dataset &Rows)
{
    const std::optional<std::pair<int, int>> week = ParseWeekText(DevRowTrimmed(Rows, "TmSTPkt"));
    if (!week)
        throw DbError(QStringLiteral("'%1' är ingen vecka").arg(DevRowTrimmed(Rows, "TmSTPkt")));
    const auto days = [&Rows](const char *name) {
        const Field &f = Rows.FieldByName(QString::fromLatin1(name));
        // Told by the column's caption, as the grids tell a number they
        // cannot read.
        if (f.IsNull())
            throw DbError(
                TextInLanguage("%1 måste vara ett tal", "%1 must be a number").arg(f.Label()));
        return f.AsFloat();
    };
    const DevRowWeeks derived =
        DeriveDevRow(week->first, week->second, days("UtvTid"), days("TidIGro"),
                     days("UtvInnanRannor"));
    const auto set = [&Rows](const char *name, double value) {
        Rows.FieldByName(QString::fromLatin1(name)).SetAsLargeInt(Round(value));
    };
    set("StartVecka", derived.StartVecka);
    set("UtstVecka", derived.UtstVecka);
    set("TidIBK", derived.TidIBK);
    set("PlantVecka", derived.PlantVecka);
    set("TidIRannor", derived.TidIRannor);
    set("SkordeDag", IsoMondayDayOfYear(week->first, week->second));
    ForgetUtvCache();
    // A development time typed that starts the batch more than a year
    // before its harvest, or before the time axis, is told; the row is kept.
    const Field &utvTid = Rows.FieldByName(QStringLiteral("UtvTid"));
    if (Rows.State() == DatasetState::Insert || utvTid.OldValue() != utvTid.Value()) {
        const int axisFirst =
            TimeAxisCount() > 0 ? Period::OfPlanCode(TimeAxis[1].W).FirstDay().Number() : 0;
        if (const QString told =
                LongDevelopmentText(week->first, week->second, utvTid.AsFloat(), axisFirst);
            !told.isEmpty())
            ShowWarning(told);
    }
}

void TDevData::utvTidRadAfterPost(Dataset &)
{
    DevRowsChanged();
}

// The header's figures (the time in the gutters among them) follow the
// rows: in line production the matrix is worked out again, quietly while
// the table cannot give one yet.
void TDevData::DevRowsChanged()
{
    if (IsLineProduction())
        CalcUtvMat(*this, false, false);
}

// A row goes only from either end of the table, so the weeks stay without
// gaps.
void TDevData::utvTidRadBeforeDelete(Dataset &Rows)
{
    // The end counts only when the cursor was taken past it (Last or a step
    // beyond the last row), not when it merely stands on the last row.
    if (Rows.Eof()) {
        deletedAtEnd_ = true;
    } else if (Rows.Bof() || Rows.RecNo() <= 1) {
        deletedAtEnd_ = false;
    } else {
        Notices().ShowCaptioned(
            QStringLiteral("Radering endast tillåten i början och slutet av utvecklingstidsfilen"),
            QStringLiteral("Otillåten åtgärd"));
        throw SilentAbort{};
    }
    ForgetUtvCache();
}

void TDevData::utvTidRadAfterDelete(Dataset &Rows)
{
    if (deletedAtEnd_)
        Rows.Last();
    deletedAtEnd_ = false;
    DevRowsChanged();
}

} // namespace brumeo
