#pragma once

// The rows that hang on one crop: its work rows (ArbRad), lighting weeks
// (Belysn), growing template (Odl, OdlRad) and batches (Omg, OmgRad). A
// crop is named by its key, house group and code: one code may be used in
// two house groups, and every statement here is scoped by both.

#include <QString>

namespace brumeo {

class Connection;
class Dataset;

struct CropKey {
    QString HGrupp;
    QString IDK;
};

// The key of the crop row a crop dataset stands on (trimmed texts).
CropKey CropKeyOf(const Dataset &Klt);

// Whether the crop has batches.
bool CropHasBatches(Connection &Conn, const CropKey &Crop);

// Adds Delta to the row number RadNr of every row of the crop in Table
// (ArbRad, OmgRad or OdlRad) numbered From or higher, and to RefRad as
// well when RefRadToo is set. The numbers never meet on the way, so the
// unique row index holds throughout.
void ShiftRowNumbers(Connection &Conn, const QString &Table, const CropKey &Crop, int From,
                     int Delta, bool RefRadToo);

// After a new row and the changes made with it were rolled back together:
// a row still pending is cancelled, a row the dataset took for stored is
// read again (and is gone).
void DropRolledBackRow(Dataset &DataSet);

// Re-reads a dataset that is open (cursor on its first row, scroll events
// fired); a closed one stays closed.
void RequeryIfOpen(Dataset &DataSet);

} // namespace brumeo
