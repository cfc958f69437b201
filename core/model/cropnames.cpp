/*
 * Builds the names under which crops appear where the grower chooses or reads one, and adds the
 * lane text only where a code alone would be ambiguous. SharedCodes and CropChoiceNames work on a
 * list of (lane, code) pairs that the caller passes in. ListedCropNames instead indexes the global
 * CropList once, mapping each code key to the distinct lanes holding it, so each later lookup is
 * one hash find and a short scan.
 */
#include "core/model/cropnames.h"

#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"

#include <QHash>

namespace brumeo {

QString LanesText(const QStringList &Groups, bool English)
{
    // Indexed [line production][more than one group][English]: line production with groups
    // {"1","2"} in Swedish picks words[1][1][0], giving "banorna 1, 2".
    static const char *const words[2][2][2] = {
        // [lanes][several][English]
        {{"husgrupp", "house group"}, {"husgrupperna", "the house groups"}},
        {{"bana", "lane"}, {"banorna", "the lanes"}},
    };
    // An empty list also takes the singular word, followed only by a blank.
    const char *word =
        words[Gnd.Linjeproduktion ? 1 : 0][Groups.size() > 1 ? 1 : 0][English ? 1 : 0];
    QStringList names;
    for (const QString &g : Groups)
        names << g.trimmed();
    return QString::fromUtf8(word) + QLatin1Char(' ') + names.join(QStringLiteral(", "));
}

QString CodeWithLane(const QString &HGrupp, const QString &IDK)
{
    return CodeWithLane(HGrupp, IDK, GlobSettings.EngelskText);
}

QString CodeWithLane(const QString &HGrupp, const QString &IDK, bool English)
{
    // The lane goes in as a one-group list, so the word is always singular.
    return QStringLiteral("%1 (%2)").arg(IDK.trimmed(), LanesText({HGrupp}, English));
}

QStringList CropChoiceNames(const std::vector<std::pair<QString, QString>> &Crops)
{
    const std::vector<bool> shared = SharedCodes(Crops);
    QStringList names;
    for (std::size_t i = 0; i < Crops.size(); ++i)
        names << (shared[i] ? CodeWithLane(Crops[i].first, Crops[i].second)
                            : Crops[i].second.trimmed());
    return names;
}

std::vector<bool> SharedCodes(const std::vector<std::pair<QString, QString>> &Crops)
{
    // One code under two keys: the key text of the empty group and the code.
    QHash<QString, int> seen;
    // Codes are keyed with an empty group so that they compare as plan keys do, whatever the lane;
    // a pair listed twice also counts as shared.
    for (const auto &[group, code] : Crops)
        ++seen[CropKeyText(QString(), code)];
    std::vector<bool> shared;
    shared.reserve(Crops.size());
    for (const auto &[group, code] : Crops)
        shared.push_back(seen.value(CropKeyText(QString(), code)) > 1);
    return shared;
}

ListedCropNames::ListedCropNames()
{
    for (int j = 1; j <= CropCount; ++j) {
        QStringList &lanes = lanesOfCode_[CropKeyText(QString(), CropList[j].IDK)];
        const QString lane = CropKeyText(CropList[j].HGrupp, QString());
        // Each lane is kept once per code, so Shared only has to find one lane that differs.
        if (!lanes.contains(lane))
            lanes << lane;
    }
}

QString ListedCropNames::operator()(const QString &HGrupp, const QString &IDK) const
{
    return Named(HGrupp, IDK, IDK);
}

QString ListedCropNames::Named(const QString &HGrupp, const QString &IDK, const QString &Text) const
{
    return Shared(HGrupp, IDK) ? CodeWithLane(HGrupp, Text) : Text.trimmed();
}

QString ListedCropNames::Lane(const QString &HGrupp, const QString &IDK) const
{
    // With an empty code, CodeWithLane gives " (bana 1)", and trimming leaves "(bana 1)".
    return Shared(HGrupp, IDK) ? CodeWithLane(HGrupp, QString()).trimmed() : QString();
}

bool ListedCropNames::Shared(const QString &HGrupp, const QString &IDK) const
{
    const auto found = lanesOfCode_.constFind(CropKeyText(QString(), IDK));
    if (found == lanesOfCode_.cend())
        return false;
    const QString lane = CropKeyText(HGrupp, QString());
    // A code that is absent from CropList, or held only by this lane, is named alone.
    for (const QString &other : *found)
        if (other != lane)
            return true;
    return false;
}

} // namespace brumeo
