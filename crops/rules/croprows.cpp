/*
 * Shared helpers for the rows that hang on one crop: build its two-part key, ask whether it has
 * batches, shift row numbers within one of its tables, and tidy datasets after a rollback. Every
 * statement is bound to both HGrupp and IDK.
 */
#include "crops/rules/croprows.h"

#include "crops/rules/batchrulesupport.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace brumeo {

CropKey CropKeyOf(const Dataset &Klt)
{
    return {TrimmedText(Klt, "HGrupp"), TrimmedText(Klt, "IDK")};
}

bool CropHasBatches(Connection &Conn, const CropKey &Crop)
{
    return Conn
        .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Omg WHERE HGrupp=? AND IDK=?)"),
                    {Crop.HGrupp, Crop.IDK})
        .toBool();
}

// Rows already negative before the call would be flipped positive by the second statement, so the
// crop's rows must all be positive on entry; for example rows 3 and 4 with Delta 1 become -4 and
// -5, then 4 and 5.
void ShiftRowNumbers(Connection &Conn, const QString &Table, const CropKey &Crop, int From,
                     int Delta, bool RefRadToo)
{
    // First to the negative of the new number, then back.
    const QString refRad = RefRadToo ? QStringLiteral(", RefRad = RefRad + ?") : QString();
    // The parameters follow the placeholders in order: Delta, Delta again for RefRad when asked,
    // group, code, From.
    SqlParams params{Delta};
    if (RefRadToo)
        params.emplace_back(Delta);
    params.emplace_back(Crop.HGrupp);
    params.emplace_back(Crop.IDK);
    params.emplace_back(From);
    Conn.execute(QStringLiteral("UPDATE %1 SET RadNr = -(RadNr + ?)%2"
                                " WHERE HGrupp=? AND IDK=? AND RadNr >= ?")
                     .arg(Table, refRad),
                 params);
    Conn.execute(
        QStringLiteral("UPDATE %1 SET RadNr = -RadNr WHERE HGrupp=? AND IDK=? AND RadNr < 0")
            .arg(Table),
        {Crop.HGrupp, Crop.IDK});
}

void DropRolledBackRow(Dataset &DataSet)
{
    if (DataSet.State() == DatasetState::Insert)
        DataSet.Cancel();
    else
        DataSet.Refresh();
}

void RequeryIfOpen(Dataset &DataSet)
{
    if (DataSet.Active())
        DataSet.Requery();
}

} // namespace brumeo
