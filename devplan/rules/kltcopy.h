#pragma once

// The crop copy of the planning forms ("Kop"): a crop of any lane copied to
// a new code in the current lane, with its work, lighting, template and
// development-time rows and, when asked, its batches moved by whole
// periods. The copy itself is the crop form's (CopyCrop: one transaction,
// the new code checked first); this adds what the planning forms differ in
// and the proposals of the copy dialog.

#include "crops/rules/cropcopy.h"
#include "crops/rules/croprows.h" // CropKey

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace brumeo {

class Connection;

// The lane code of the proposals: the trimmed lane without one leading
// "0" ("01" gives "1", "0" gives "").
QString ProposalLaneCode(const QString &Lane);

// What the copy dialog proposes when the source field is left: for a
// source with "-" the code up to and including the "-" + lane code +
// suffix ("S" or "G" when the source ends so) and the name before the "-"
// + " bana " + lane code (+ " sommar" / " glest"); without "-" Code and
// Name stay. Empty house rows get the lane's own (LaneRows, the rows
// LaneHouseRows gives); filled ones stay.
struct KltCopyProposal {
    QString Code, Name;
    std::array<QString, 3> Rows;
};
KltCopyProposal ProposeKltCopy(const QString &Source, const QString &Lane,
                               const KltCopyProposal &Current,
                               const std::array<QString, 3> &LaneRows);

// House rows 1..3 with the empty ones taken from LaneRows.
std::array<QString, 3> ProposedHouseRows(const std::array<QString, 3> &LaneRows,
                                         std::array<QString, 3> Rows);

// Every crop of the plan, all lanes, by code and lane.
std::vector<CropKey> KltCopySources(Connection &Conn);

// Copies the crop as Params says. The line-production form's copy keeps the
// crop's list (Lista); outside line production (no LaneHouses) the copied
// batches take the source template's house rows 0..2.
CropCopyResult CopyKlt(Connection &Conn, CropCopyParams Params, bool LineProductionForm);

} // namespace brumeo
