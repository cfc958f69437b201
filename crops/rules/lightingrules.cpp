#include "crops/rules/lightingrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/lightingrow.h"
#include "core/model/planmodel.h"
#include "crops/rules/croprows.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace brumeo {

namespace {

constexpr const char *kValueColumns[] = {"tim1",    "tim2", "tim3", "CO2tim1", "CO2tim2",
                                         "CO2tim3", "ppm1", "ppm2", "ppm3"};

// A problem of the lighting-row rule told on its own: "En kultur har ...".
QString Sentence(QString Problem)
{
    if (!Problem.isEmpty())
        Problem[0] = Problem[0].toUpper();
    return Problem + QLatin1Char('.');
}

// The values of the next new week row, from its before-insert to its
// after-insert event.
std::vector<std::pair<QString, QVariant>> newWeek;

void BelBeforeInsert(Dataset &Bel, TMastData &Mast)
{
    Dataset &klt = Mast.TbKlt;
    // The crop is stored before rows can hang on it.
    klt.CheckBrowseMode();
    if (klt.IsEmpty())
        throw SilentAbort{};
    // A crop read into memory holds so many weeks and no more.
    if (const QString problem = LightingWeekCountProblem(Bel.RecordCount()); !problem.isEmpty()) {
        ShowInfoText(Sentence(problem));
        throw SilentAbort{};
    }
    newWeek.clear();
    if (Bel.IsEmpty()) {
        const CropKey crop = CropKeyOf(klt);
        newWeek = {{QStringLiteral("HGrupp"), crop.HGrupp}, {QStringLiteral("IDK"), crop.IDK}};
        for (const char *column : kValueColumns)
            newWeek.emplace_back(QString::fromLatin1(column), 0);
        return;
    }
    for (const char *column : {"HGrupp", "IDK"})
        newWeek.emplace_back(QString::fromLatin1(column),
                             Bel.FieldValue(QString::fromLatin1(column)));
    for (const char *column : kValueColumns)
        newWeek.emplace_back(QString::fromLatin1(column),
                             Bel.FieldValue(QString::fromLatin1(column)));
}

void BelAfterInsert(Dataset &Bel)
{
    for (const auto &[column, value] : newWeek)
        Bel.FieldByName(column).SetValue(value);
    Bel.FieldByName(QStringLiteral("Vecka")).Clear();
}

// Each typed week, hours and CO2 level is held to what the program can use
// of a lighting row, as the files of lighting rows are.
void AttachEntryRules(Dataset &Bel)
{
    for (const char *name : {"Vecka", "tim1", "tim2", "tim3", "CO2tim1", "CO2tim2", "CO2tim3",
                             "ppm1", "ppm2", "ppm3"}) {
        const QString column = QString::fromLatin1(name);
        const LightingValue kind = LightingValueOf(column);
        Bel.DefineField(column).EntryRule = [kind](const QString &text, const QString &caption) {
            double value = 0;
            if (text.trimmed().isEmpty() || !ReadTypedNumber(text.trimmed(), value))
                return QString();
            const QString problem = LightingValueProblem(kind, value, text.trimmed());
            return problem.isEmpty() ? problem : caption + QStringLiteral(": ") + problem;
        };
    }
}

} // namespace

void AttachLightingRules(TMastData &Mast)
{
    TMastData *mast = &Mast;
    Dataset &bel = Mast.TbBel;
    AttachEntryRules(bel);
    bel.BeforeInsert = [mast](Dataset &ds) { BelBeforeInsert(ds, *mast); };
    bel.AfterInsert = BelAfterInsert;
    bel.BeforePost = [mast](Dataset &ds) {
        // Without a week the row is dropped and the post abandoned.
        Field &week = ds.FieldByName(QStringLiteral("Vecka"));
        if (week.IsNull()) {
            ds.Cancel();
            return;
        }
        // A week the crop already has is refused naming the week, the row
        // kept as typed.
        const QVariant other = mast->ADOConn.queryValue(
            QStringLiteral("SELECT COUNT(*) FROM Belysn WHERE HGrupp=? AND IDK=? AND Vecka=?"
                           " AND Recnum IS NOT ?"),
            {ds.FieldByName(QStringLiteral("HGrupp")).AsString(),
             ds.FieldByName(QStringLiteral("IDK")).AsString(), week.AsInteger(),
             ds.FieldByName(QStringLiteral("Recnum")).Value()});
        if (other.toInt() > 0) {
            ShowWarning(TextInLanguage("vecka %1 finns redan", "week %1 is already there")
                            .arg(week.AsInteger()));
            throw SilentAbort{};
        }
    };
    bel.AfterPost = [](Dataset &) { KltCacheKey = QStringLiteral("+-"); };
}

} // namespace brumeo
