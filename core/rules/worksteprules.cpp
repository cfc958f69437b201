/*
 * Keeps the work rows of table ArbRad in step with the catalogue of work steps. A BeforePost
 * handler, attached by AttachWorkStepRules, renames an edited step in every work row that names
 * it. PushStepType writes a step type into the rows of one step.
 */
#include "core/rules/worksteprules.h"

#include "core/db/maindatamodule.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace brumeo {

namespace {

void StepBeforePost(Dataset &Steps)
{
    if (Steps.State() != DatasetState::Edit)
        return;
    const Field &moment = Steps.FieldByName(QStringLiteral("Moment"));
    const QString before = moment.OldValue().toString();
    const QString after = moment.AsString();
    // A step that had no name, or kept it, needs no rename, and skipping a blank old name keeps
    // rows with that same blank Mom from taking the new name.
    if (before.trimmed().isEmpty() || before == after)
        return;
    // The work rows change with the step: the post of the step commits both.
    Steps.HoldChangesUntilPost();
    Steps.GetConnection()->execute(QStringLiteral("UPDATE ArbRad SET Mom = ? WHERE Mom = ?"),
                                   {after, before});
}

} // namespace

int PushStepType(Connection &Conn, const QString &Moment, int MomTyp)
{
    Transaction transaction(Conn);
    Conn.execute(QStringLiteral("UPDATE ArbRad SET MomTyp = ? WHERE Mom = ?"), {MomTyp, Moment});
    const int changed = Conn.changes();
    transaction.commit();
    return changed;
}

void AttachWorkStepRules(TMastData &Mast)
{
    Mast.TbArbMom.BeforePost = [](Dataset &Steps) { StepBeforePost(Steps); };
}

} // namespace brumeo
