#include "crops/rules/lightingrules.h"

#include "core/db/maindatamodule.h"
#include "core/model/planmodel.h"
#include "crops/rules/croprows.h"
#include "platform/db/silentabort.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace brumeo {

namespace {

constexpr const char *kValueColumns[] = {"tim1",    "tim2", "tim3", "CO2tim1", "CO2tim2",
                                         "CO2tim3", "ppm1", "ppm2", "ppm3"};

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

} // namespace

void AttachLightingRules(TMastData &Mast)
{
    TMastData *mast = &Mast;
    Dataset &bel = Mast.TbBel;
    bel.BeforeInsert = [mast](Dataset &ds) { BelBeforeInsert(ds, *mast); };
    bel.AfterInsert = BelAfterInsert;
    bel.BeforePost = [](Dataset &ds) {
        // Without a week the row is dropped and the post abandoned.
        if (ds.FieldByName(QStringLiteral("Vecka")).IsNull())
            ds.Cancel();
    };
    bel.AfterPost = [](Dataset &) { KltCacheKey = QStringLiteral("+-"); };
}

} // namespace brumeo
