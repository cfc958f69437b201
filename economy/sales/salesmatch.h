#pragma once

// Which crop and which batches a line of the sales file names. A crop is its
// house group (lane) and its code, and one code may be grown in several
// lanes; the sales file names the code and the batch's periods only. So:
// - a line's batch is the batch of that code and identifier in whichever
//   lane holds it;
// - a new batch is made in the first lane holding the code, the current
//   house group's first, whose crop's growing template gives it.

#include <QHash>
#include <QString>

#include <vector>

namespace brumeo {

class Connection;

struct SalesCrop {
    QString HGrupp, IDK;  // trimmed
    int Sista = 0;        // its number of work rows
    bool InGroup = false; // of the current house group (always under "0")
};

// Every crop of code Code (compared as the program compares keys: blanks
// around it and case aside, Å, Ä and Ö included), the current house group's
// first, then in the crop order: the lanes a new batch of the code may go
// to, in the order they are tried.
std::vector<SalesCrop> SalesCropsOf(Connection &Conn, const QString &Code);

// Whether the crop has a growing template of its own (Odl by house group
// and code).
bool SalesCropHasTemplate(Connection &Conn, const SalesCrop &Crop);

// The plan's batches by crop code and identifier over every house group.
class SalesBatchIndex {
public:
    struct Batch {
        int Recnum = 0;
        QString HGrupp; // trimmed
    };

    explicit SalesBatchIndex(Connection &Conn);

    // The batches of code Code with identifier ID: those of the current
    // house group first, then by house group and batch order. Empty when
    // no lane holds one.
    const std::vector<Batch> &Find(const QString &Code, const QString &ID) const;
    bool Contains(const QString &Code, const QString &ID) const { return !Find(Code, ID).empty(); }
    void Add(const QString &Code, const QString &ID, const Batch &B);

private:
    QHash<QString, std::vector<Batch>> batches_;
};

// The key of a code and identifier in SalesBatchIndex.
QString SalesBatchKey(const QString &Code, const QString &ID);

} // namespace brumeo
