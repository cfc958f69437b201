/*
 * Sorts a model's free batches into those that earn something and those that do not, and words why
 * the others earn nothing. FreeBatchEarnings skips fixed batches and counts a batch as earning
 * when its revenue or gross margin is above 0. For every other free batch, CauseOf picks one cause
 * and CauseLine turns it into a crop-named line; repeated lines are dropped. NothingEarnsText and
 * SomeEarnNothingQuestion put those lines under a refusal or a question.
 */
#include "lp/model/lpearnings.h"

#include "core/planfile/globsettings.h"

#include <QStringList>

namespace brumeo {

namespace {

enum class NoRevenue { ShareToSell, NoHarvest, NoProduct, NoPrice };

// The checks run in a fixed order and the first that fails is the only cause reported: a batch
// with a share of 0 and no product is told only as the share to sell.
NoRevenue CauseOf(const LpBatch &B)
{
    // Written as a negated comparison, so a share that is 0, negative or NaN all count as nothing
    // to sell.
    if (!(B.Utfall > 0))
        return NoRevenue::ShareToSell;
    if (!B.HasHarvest)
        return NoRevenue::NoHarvest;
    if (B.IDP.isEmpty())
        return NoRevenue::NoProduct;
    // Chosen when the other three checks pass, so the missing price is inferred rather than looked
    // up.
    return NoRevenue::NoPrice;
}

QString CauseLine(NoRevenue Cause, const LpBatch &B)
{
    switch (Cause) {
    case NoRevenue::ShareToSell:
        return ProgramText("Kulturen %1: \"% att sälja\" är 0. Ange det på omgångarna (fältet "
                           "\"% att sälja\" under Omgång) och i kulturens odlingsmall (fältet "
                           "\"Utfall\"), som nya omgångar får det från.",
                           "Crop %1: \"% to sell\" is 0. Enter it on the batches (field \"% to "
                           "sell\" under Batch) and in the crop's growing template (field "
                           "\"Outcome\"), from which new batches take it.")
            .arg(B.IDK);
    case NoRevenue::NoHarvest:
        return ProgramText("Kulturen %1: ingen arbetsrad skördar (kolumnen Skord i kulturens "
                           "arbetsrader).",
                           "Crop %1: no work row harvests (column Skord of the crop's work rows).")
            .arg(B.IDK);
    case NoRevenue::NoProduct:
        return ProgramText("Kulturen %1: omgångarna har ingen produkt (fältet \"Produkt\" under "
                           "Omgång).",
                           "Crop %1: the batches have no product (field \"Product\" under Batch).")
            .arg(B.IDK);
    case NoRevenue::NoPrice:
        return ProgramText("Kulturen %1: produkten %2 har inget pris under omgångarnas "
                           "försäljningsperioder. Ange priserna under Försäljningspriser.",
                           "Crop %1: product %2 has no price in the batches' sale periods. Enter "
                           "the prices under Sales prices.")
            .arg(B.IDK, B.IDP);
    }
    // Reached only by a value outside the four causes.
    return {};
}

} // namespace

LpEarnings FreeBatchEarnings(const LpModel &M)
{
    LpEarnings e;
    QStringList lines;
    bool anyFree = false, anyEarns = false;
    for (const LpBatch &b : M.Batches) {
        if (b.Fixed)
            continue;
        anyFree = true;
        // A batch still growing at the plan's end earns its closing stock:
        // its gross margin, the model's gain, is above 0 without any
        // revenue inside the plan.
        if (b.Revenue > 0 || b.TB > 0) {
            anyEarns = true;
            continue;
        }
        const QString line = CauseLine(CauseOf(b), b);
        // Lines are per crop and cause, so many batches of one crop with the same cause give one
        // line, kept in first-seen order.
        if (!lines.contains(line))
            lines << line;
    }
    // True only when at least one batch is free: a model whose batches are all fixed gives false
    // and empty Causes.
    e.NoneEarns = anyFree && !anyEarns;
    e.Causes = lines.join(QLatin1Char('\n'));
    return e;
}

QString NothingEarnsText(const LpEarnings &E)
{
    return ProgramText("Ingen av de omgångar som LP-modellen får ändra ger någon intäkt, så "
                       "modellen skulle inte planera något:",
                       "None of the batches the LP model may change earns anything, so the model "
                       "would plan nothing:")
           + QLatin1Char('\n') + E.Causes;
}

QString SomeEarnNothingQuestion(const LpEarnings &E)
{
    return ProgramText("Några av de omgångar som LP-modellen får ändra ger ingen intäkt, så "
                       "modellen har inget skäl att planera dem:",
                       "Some of the batches the LP model may change earn nothing, so the model "
                       "has no reason to plan them:")
           + QLatin1Char('\n') + E.Causes + QLatin1Char('\n')
           + ProgramText("Optimera ändå?", "Optimise all the same?");
}

} // namespace brumeo
