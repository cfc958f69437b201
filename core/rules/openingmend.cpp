#include "core/rules/openingmend.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/planheader.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

namespace brumeo {

OpeningMendResult RunOpeningMend(Connection &Conn, OpeningMend &Mend)
{
    OpeningMendResult result;
    result.Found = Mend.Find(Conn);
    if (!result.Found)
        return result;
    // Both files or neither: ChangeDatabaseAndHeader rolls the database
    // back and restores Gnd when either write fails.
    try {
        ChangeDatabaseAndHeader(Conn, [&] { Mend.Write(Conn); });
        result.Written = true;
    } catch (const DbError &) {
    } catch (const FileError &) {
    }
    result.Told = Mend.Told(result.Written);
    return result;
}

} // namespace brumeo
