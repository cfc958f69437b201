/*
 * Builds the message that names each line-production crop whose batches' gutters cannot be
 * counted. UncountedGuttersProblem walks the model's batches in order and skips fixed batches and
 * those without a gap. It keeps the first remaining batch of each crop key and asks GapLine for
 * the sentence that fits that batch's gap, with a closing sentence after the crop lines.
 */
#include "lp/model/lpgutters.h"

#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"

#include <QStringList>

namespace brumeo {

namespace {

// Gives one sentence per gap, with the Swedish and English texts handed to ProgramText; None
// yields an empty string, which UncountedGuttersProblem never asks for because it skips those
// batches.
QString GapLine(LpGutterGap Gap, const QString &Crop, const QString &House)
{
    switch (Gap) {
    case LpGutterGap::NoHouse:
        return ProgramText("Kulturen %1 har inget hus för rännor i planen (\"%2\"). Välj det i "
                           "planeringsfönstret (Kulturdata, \"Hus för rännor\").",
                           "Crop %1 has no house for gutters in the plan (\"%2\"). Choose it in "
                           "the planning window (Crop data, \"Houses for gutters\").")
            .arg(Crop, House);
    case LpGutterGap::NoGutters:
        return ProgramText("Kulturen %1 står i rännor i huset %2, som har 0 rännor. Ange husets "
                           "rännor under Odlingsytor (fältet \"Antal rännor (st)\").",
                           "Crop %1 stands in gutters in house %2, which has 0 gutters. Enter "
                           "the house's gutters under Growing areas (field \"Antal rännor "
                           "(st)\").")
            .arg(Crop, House);
    case LpGutterGap::NoPlantsPerGutter:
        return ProgramText("Kulturen %1 har 0 plantor per ränna. Ange det i planeringsfönstret "
                           "(fältet \"Antal per ränna\").",
                           "Crop %1 has 0 plants per gutter. Enter it in the planning window "
                           "(field \"Number per gutter\").")
            .arg(Crop);
    case LpGutterGap::None:
        break;
    }
    return {};
}

} // namespace

QString UncountedGuttersProblem(const LpModel &M)
{
    QStringList lines;
    // One line a crop, each lane's crop of one code on its own (its gutter
    // house is its own).
    QStringList crops;
    for (const LpBatch &b : M.Batches) {
        const QString key = CropKeyText(b.HGrupp, b.IDK);
        // Only the first free batch of a crop key makes a line. A later batch of the same house
        // group and crop code is skipped even when its gap differs, so the line names the first
        // batch's gap and house. Fixed batches stay at their size anyway, so they need no gutter
        // count.
        if (b.Fixed || b.GutterGap == LpGutterGap::None || crops.contains(key))
            continue;
        crops << key;
        lines << GapLine(b.GutterGap, b.IDK, b.GutterHouse);
    }
    // Returning here, before the closing sentence is added, keeps the result empty, so the caller
    // can test isEmpty alone.
    if (lines.isEmpty())
        return {};
    lines << ProgramText("LP-modellen kan då inte räkna de omgångarnas rännor och skulle planera "
                         "dem utan hänsyn till rännorna.",
                         "The LP model then cannot count those batches' gutters and would plan "
                         "them regardless of the gutters.");
    // Lines are joined by newlines with none after the last one.
    return lines.join(QLatin1Char('\n'));
}

} // namespace brumeo
