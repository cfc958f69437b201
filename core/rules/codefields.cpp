/*
 * Makes sure a posted row's code has no blanks around it, and stops the post with a warning when
 * the code is blank.
 */
#include "core/rules/codefields.h"

#include "core/messages.h"
#include "platform/db/dataset.h"
#include "platform/db/silentabort.h"

namespace brumeo {

void TakeTypedCode(Dataset &Ds, const QString &Column, const QString &Missing)
{
    Field &code = Ds.FieldByName(Column);
    const QString typed = code.AsString();
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        ShowWarning(Missing);
        throw SilentAbort{};
    }
    // The field is written only when trimming changed the code.
    if (trimmed != typed)
        code.SetAsString(trimmed);
}

} // namespace brumeo
