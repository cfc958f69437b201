#include "economy/sales/salesmatch.h"

#include "core/model/planloader.h"
#include "economy/sales/nocasekey.h"
#include "platform/db/connection.h"

namespace brumeo {

std::vector<SalesCrop> SalesCropsOf(Connection &Conn, const QString &Code)
{
    const QString group = CurrentHouseGroup();
    Statement q = Conn.prepare(
        QStringLiteral("SELECT HGrupp, IDK, Sista, trim(HGrupp)=? COLLATE NOCASE FROM Klt"
                       " WHERE IDK=? ORDER BY 4 DESC, Rnum, Recnum"));
    q.bind({group, Code});
    std::vector<SalesCrop> crops;
    while (q.step())
        crops.push_back({.HGrupp = q.columnText(0).trimmed(),
                         .IDK = q.columnText(1).trimmed(),
                         .Sista = static_cast<int>(q.columnInt(2)),
                         .InGroup = group == u"0" || q.columnInt(3) != 0});
    return crops;
}

bool SalesCropHasTemplate(Connection &Conn, const SalesCrop &Crop)
{
    return !Conn.queryValue(QStringLiteral("SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=? LIMIT 1"),
                            {Crop.HGrupp, Crop.IDK})
                .isNull();
}

QString SalesBatchKey(const QString &Code, const QString &ID)
{
    return NoCaseKey(Code) + QChar(0x1F) + ID;
}

SalesBatchIndex::SalesBatchIndex(Connection &Conn)
{
    Statement q = Conn.prepare(
        QStringLiteral("SELECT Recnum, HGrupp, IDK, ID FROM Omg"
                       " ORDER BY trim(HGrupp)<>? COLLATE NOCASE, HGrupp, Rnum, Recnum"));
    q.bind({CurrentHouseGroup()});
    while (q.step())
        Add(q.columnText(2), q.columnText(3),
            {static_cast<int>(q.columnInt(0)), q.columnText(1).trimmed()});
}

const std::vector<SalesBatchIndex::Batch> &SalesBatchIndex::Find(const QString &Code,
                                                                 const QString &ID) const
{
    static const std::vector<Batch> none;
    const auto i = batches_.constFind(SalesBatchKey(Code, ID));
    return i == batches_.cend() ? none : i.value();
}

void SalesBatchIndex::Add(const QString &Code, const QString &ID, const Batch &B)
{
    batches_[SalesBatchKey(Code, ID)].push_back(B);
}

} // namespace brumeo
