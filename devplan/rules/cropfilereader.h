#pragma once

// Reading a crop data file ("Läs från fil", ReadWinKultData) into the open
// plan: the whole file is read and checked against the receiving plan's
// columns first, each value by its column's kind (either decimal separator,
// "Null" for none); a line that does not fit is refused with its number
// and the start of its text, before anything is written. The crop part's
// values end at their first ";;"; the work rows ("Arbrad") follow, as many
// as the file holds; the sections Belysn, Odl, OdlRad, UtvTid and UtvTidRad
// follow in this
// order, then batches ("Omg", each followed by its "OmgRad" rows); any
// other line ends the reading ("Slut").
//
// Every value must be one the receiving plan can use (see ParseCropFile).
//
// The crop then goes into the current house group at the place chosen,
// with its code unchanged, all in one transaction: every row takes the
// house group, the template rows the new template, the batches places
// BatchPlace, BatchPlace + 1, ... (a blank for an empty comment; none of
// the other plan versions of the plan the file came from: LP optimum,
// archive, LP starting plan) and the batch rows their own new batch.

#include "devplan/rules/cropfilelayout.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariant>

#include <vector>

namespace brumeo {

using CropFileRow = std::vector<QVariant>; // the values in column order

struct CropFileBatch {
    CropFileRow Batch;
    std::vector<CropFileRow> Rows;
};

struct CropFileContent {
    CropFileRow Crop;
    std::vector<CropFileRow> ArbRad, Belysn, Odl, OdlRad, UtvTid, UtvTidRad;
    std::vector<CropFileBatch> Batches;
    QString IDK;     // the crop's code, trimmed
    int BadLine = 0; // the first line that does not fit (1-based)
    QString Problem;
    bool Ok() const { return BadLine == 0; }
};

// Larger files are refused unread: a crop of the plan's 12000 batches
// with every value long needs far less.
inline constexpr qint64 kCropFileLimit = 64 * 1024 * 1024;

// What of the receiving plan a file's values must fit: the period texts of
// its time axis and the number of its houses.
struct CropFilePlan {
    QSet<QString> Periods;      // "YYYY-PPP"
    QSet<QString> ShortPeriods; // "YYPPP"
    int Houses = 0;
};
CropFilePlan CropFilePlanOf(Connection &Conn);

// Besides its kind, a value must fit its column: a text what its column
// holds (platform/db/storedtext.h: its width, a period text's form), a whole
// number its column's range (16 bits for a SMALLINT, 32 for an INTEGER), a
// time point of a batch or a batch row the plan's time axis (blank or "0"
// when unused; an unused one is stored blank), a house choice the plan's
// houses. Lighting and
// development-time rows must hold what their own files may hold, by the
// same rules (core/model/lightingrow.h, devplan/data/devtimerow.h), their
// weeks each once. A batch whose running number or batch number an earlier
// batch of the file has is refused as that batch once more. A line holding
// a control character is refused. Every row must name the crop's code (as
// keys compare): a row of another crop, as after the crop line was renamed
// by hand, is refused at its code's line, naming both codes and the crop's
// line; a template row before any template, or a development-time row
// before any development-time table, is refused at its section line.
CropFileContent ParseCropFile(const QByteArray &Bytes, const CropFileLayout &Layout,
                              const CropFilePlan &Plan);

// "Kulturen <code> finns redan!" when a crop of that code is in house group
// HGrupp, the lane the file is read into (every lane of a family may grow
// its own crop of one code); empty when the file can be read in. A file
// with more batches than the plan has room for is refused too.
QString CropFileRefusal(Connection &Conn, const CropFileContent &Content, const QString &HGrupp);

struct CropFileReadParams {
    QString HGrupp;     // the current house group
    int CropPlace = 1;  // KltSeqPos
    int BatchPlace = 1; // OmgSeqPos of the first batch
};

// Writes the content into the plan. Throws DbError with nothing changed.
void ReadWinKultData(Connection &Conn, const CropFileLayout &Layout, const CropFileContent &Content,
                     const CropFileReadParams &Params);

} // namespace brumeo
