#pragma once

// What the crop, batch and template printouts share: reading a row's
// values, the number texts, the crop's header block and the lines of a
// batch's rows beside the crop's work rows.
//
// A crop is keyed by its house group and code; every statement binds them.

#include <QString>

namespace brumeo {

class CropCells;
class Dataset;

// A field of the current row; Null reads as 0, false or the empty text.
QString Text(const Dataset &d, const char *name);
double Num(const Dataset &d, const char *name);
int Int(const Dataset &d, const char *name);
bool Flag(const Dataset &d, const char *name);
// Not Null and not 0.
bool NonZero(const Dataset &d, const char *name);
// Blank after trimming (a memo that holds nothing a reader sees).
bool Blank(const QString &text);

// The value with Decimals decimals, grouped with the locale's separators:
// the program's one number form ("12 345", "1 234,5"), never an exponent
// form, however large the value.
QString NumberText(double Value, int Decimals);
// A plant count: grouped, three blanks and the count unit of the crop type.
QString CountText(double Count, int KulturTyp);
// A batch quantity of Antal thousands of the crop type's unit (hectares for
// field vegetables) in whole units, grouped (hectares with three
// decimals); the text adds three blanks and the unit of the type.
QString QuantityNumber(double Antal, int KulturTyp);
QString QuantityCountText(double Antal, int KulturTyp);

// The crop's rows, by RadNr: its work rows, the rows of one batch (by the
// batch's Recnum) and its batches (by Rnum), opened on Q.
void OpenWorkRows(Dataset &Q, const Dataset &Crop);
void OpenBatchRows(Dataset &Q, int OmgRecnum);
void OpenBatches(Dataset &Q, const Dataset &Crop);
// AktAntal of the crop's last work row (the highest RadNr): the plants
// alive per 1000 started at its end; 0 without work rows.
double LastAktAntal(Dataset &WorkRows);

// Name, pot and code; type and house group (and the area reduction when
// set); a blank line and the crop's comment in a box 1900 wide.
void WriteCropHeader(CropCells &c, const Dataset &Crop);

// One line per work row, the batch's rows beside them in order: the row
// number, work step and time point, the prices 1 and 2 of the batch's
// product at a harvest row's time point, a picture mark and the row's
// comment. PriceQuery is the print form's query the price rows are read
// with.
void WriteBatchRowLines(CropCells &c, Dataset &WorkRows, Dataset &BatchRows,
                        Dataset &PriceQuery, const QString &IDP);

} // namespace brumeo
