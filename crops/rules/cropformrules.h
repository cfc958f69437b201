#pragma once

// What the crop data form decides without widgets: the batch filters, the
// unit texts of a crop type, the names of the work-step digits, the checks
// of lighting periods and template rows, the shading and column stepping
// of the batch grids, the three phase rows of a batch and of a template,
// and the move of a crop in the crop order.

#include "core/model/croptypes.h" // CropTypeUnit, CropTypeSalesUnit
#include "platform/db/connection.h"

#include <QString>

#include <array>

namespace brumeo {

// Batch filters of the crop form.
enum class BatchFilter { All = 0, Current = 1, Future = 2 };

// The statement of a batch dataset for the filter: house group g ("0" =
// all groups) and plan start p (a period text). The texts are bound
// parameters, never spliced into the statement.
struct FilterStatement {
    QString Sql;
    SqlParams Params;
};
FilterStatement BatchFilterStatement(BatchFilter Filter, const QString &HouseGroup,
                                     const QString &PlanStart);

// The name of work-step digit 0..9 typed in the work-row grid; the text
// itself when it does not begin with a digit.
QString WorkStepText(const QString &Text, bool English, bool FieldVegetables, bool LineProduction);

// The stored lighting periods of a batch and its start and end (period
// texts, blank when not set).
struct BatchLighting {
    QString Start, End;
    std::array<QString, 3> Begin, Stop; // TmSBel1b/1s .. TmSBel3b/3s
};
// Whether Point may stand in lighting field Field (1..6: start 1, end 1,
// start 2 ...): empty when it may, else the warning.
QString CheckBatchLighting(const QString &Point, int Field, const BatchLighting &Batch);

// Whether template row number Row (empty or "0": no value) may stand in
// template field Field (1..6 lighting, 7 start, 8 end, 9 move row) of a
// crop whose last work row is Last (no row below 1 either); Programme
// holds the numbers of the lighting fields on screen (start 1, end 1,
// start 2, end 2, start 3; 0 for none). Empty when it may, else the
// warning.
QString CheckTemplateRow(const QString &Row, int Field, int Last,
                         const std::array<int, 5> &Programme);

// How a row of a batch grid is shaded.
enum class BatchShade { Normal, Before, Outside };
// PlanStart: the plan's first period; WindowEnd: the period PlanLength
// steps after it (empty when past the axis).
BatchShade ShadeOfBatch(const QString &Start, const QString &End, const QString &PlanStart,
                        const QString &WindowEnd);

// Columns of the batch grid: the house rows of the three phases, and the
// time points (start, moves, end), which are changed on the page "Omgång".
inline constexpr int kBatchGridHouseColumns[] = {6, 8, 10};
inline constexpr int kBatchGridTimeColumns[] = {5, 7, 9, 11};

// The column of the batch grid the cursor goes to when it enters column
// Column; -1: column 4 of the next batch. A cell the grower clicked keeps
// the row: a clicked time point stays where it is (typing there says where
// it is changed), and a house row of a phase the batch does not have goes
// to the row's end instead of to the next batch.
int BatchGridColumnStep(int Column, bool HasMove1, bool HasMove2, bool Clicked = false);

// The phase rows of a batch (period texts) or template (row numbers):
// start and end of rows 1..3, blank where a row is not shown.
struct PhaseRows {
    std::array<QString, 3> Start, End;
};
// A batch's rows: First/Last are TmSUtv0/TmSUtv9, Moves TmSDel1..3;
// texts are short period texts (YYPPP). A row ends in the period before
// the next move; a row the batch leaves in the period it begins shows no
// end.
PhaseRows BatchPhaseRows(const QString &First, const QString &Last,
                         const std::array<QString, 3> &Moves, int MaxMoves);
// A template's rows from Del1..Del3 (0: none) and the crop's last row.
PhaseRows TemplatePhaseRows(const std::array<int, 3> &Moves, int LastRow, int MaxMoves);

// Moves the crop at place From of the crop order to place To (1 = first,
// number of crops + 1 = last), in one transaction; the order stays dense.
// The place the crop then holds.
int MoveCropInOrder(Connection &Conn, int From, int To);

} // namespace brumeo
