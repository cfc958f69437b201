/*
 * Serves the planning forms' crop-copy dialog. It proposes a code, a name and house rows from the
 * chosen source and lane, and lists every crop as a possible source. CopyKlt sets the two options
 * where the planning forms differ and then leaves the copy itself to CopyCrop.
 */
#include "devplan/rules/kltcopy.h"

#include "platform/db/connection.h"

namespace brumeo {

QString ProposalLaneCode(const QString &Lane)
{
    const QString lane = Lane.trimmed();
    // Only one leading zero is removed, so "001" gives "01".
    return lane.startsWith(QLatin1Char('0')) ? lane.mid(1) : lane;
}

KltCopyProposal ProposeKltCopy(const QString &Source, const QString &Lane,
                               const KltCopyProposal &Current,
                               const std::array<QString, 3> &LaneRows)
{
    KltCopyProposal p = Current;
    const QString source = Source.trimmed();
    const QString lane = ProposalLaneCode(Lane);
    QString suffix;
    // Only a final S or G counts as a suffix; any other last letter gives none.
    if (source.endsWith(QLatin1Char('S')))
        suffix = QStringLiteral("S");
    else if (source.endsWith(QLatin1Char('G')))
        suffix = QStringLiteral("G");
    const qsizetype dash = source.indexOf(QLatin1Char('-'));
    // The first "-" is used. With source "AB-3S" and lane "02", Code becomes "AB-2S" and Name
    // becomes "AB bana 2 sommar".
    if (dash >= 0) {
        p.Code = source.left(dash + 1) + lane + suffix;
        p.Name = source.left(dash) + QStringLiteral(" bana ") + lane;
        if (suffix == QLatin1String("S"))
            p.Name += QStringLiteral(" sommar");
        else if (suffix == QLatin1String("G"))
            p.Name += QStringLiteral(" glest");
    }
    // House rows are filled even when the source has no "-".
    p.Rows = ProposedHouseRows(LaneRows, p.Rows);
    return p;
}

std::array<QString, 3> ProposedHouseRows(const std::array<QString, 3> &LaneRows,
                                         std::array<QString, 3> Rows)
{
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].trimmed().isEmpty())
            Rows[i] = LaneRows[i];
    return Rows;
}

std::vector<CropKey> KltCopySources(Connection &Conn)
{
    Statement q =
        Conn.prepare(QStringLiteral("SELECT TRIM(HGrupp), TRIM(IDK) FROM Klt ORDER BY 2, 1"));
    std::vector<CropKey> crops;
    while (q.step())
        crops.push_back({q.columnText(0), q.columnText(1)});
    return crops;
}

CropCopyResult CopyKlt(Connection &Conn, CropCopyParams Params, bool LineProductionForm)
{
    // Params is taken by value, so these flags change only this call's copy, not the caller's.
    Params.KeepLista = LineProductionForm;
    Params.BatchHousesFromTemplate = !Params.LaneHouses.has_value();
    return CopyCrop(Conn, Params);
}

} // namespace brumeo
