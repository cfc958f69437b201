#pragma once

// Creation of the batches a sales file has and the plan lacks, from the
// crops' growing templates, with the report "Omg-Nya.txt" of what was made
// and of the lines the templates do not give.

#include "crops/rules/cropformquestions.h"
#include "economy/sales/salesfile.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brumeo {

class TKData;
class TMastData;

// What the user gives the new batches in the import's own dialog.
struct NewSalesBatches {
    double Antal = 0; // thousands of plants of each new batch
    // Line production: the weekday digits (0 = Monday .. 6 = Sunday) a new
    // batch may end on.
    QString Weekdays;
};

struct SalesBatchResult {
    bool Done = false; // false: abandoned, or refused at the limit; nothing changed
    int Made = 0;
    // Missing batches the template gives but the weekday choice passed over.
    int OffWeekday = 0;
    QStringList Report; // the lines of "Omg-Nya.txt" after its heading
};

// The place in the batch order of the first batch of a crop that has none
// (the batch-order dialog); an answer that is not ok abandons the run.
using AskBatchPlace = std::function<OrderAnswer()>;

// The status line after a run: the batches made, and those the weekday
// choice passed over, naming the choice, so that a run the choice left
// without a batch does not read as done.
QString SalesBatchStatus(const SalesBatchResult &Result, const NewSalesBatches &Choice);

// Goes through the lines of a sales file ("today" being Today in the plan's
// periods) and, for each whose code is a crop of the plan, forms the batch
// ID (SalesBatchID) and tries each lane's crop of that code in turn
// (SalesCropsOf: the current house group's first), until one's own template
// gives the batch; that lane's crop is the line's. A lane is tried when a
// dry run of its template gives exactly that start and end
// (KollaMallVardenK at the period the template is timed from: the start
// where the template gives the start week, Gnd.MallTyp 2, else the end);
// the dry run asks no development times and checks row 1 rather than the
// start row, so the batch is then made in that lane, and a batch its
// template times to another ID than the line's is dropped and the next
// lane tried. Under development times (Gnd.MallTyp 4) the lanes whose table
// has no row for the harvest week are not tried where another lane's has
// one.
// - when no lane's crop of the code has a template, "Mall saknas för
//   kultur " + code is asked: Yes passes the line over, any other answer
//   abandons the run;
// - a period that is not on the time axis, or templates that all give
//   other times, are reported (" stämmer ej med mall", or " finns i plan
//   men stämmer ej med mall" when a batch of that code and ID exists in any
//   house group);
// - where the code is several lanes' or only another lane's than the
//   current one, the report names the lanes tried (" (banorna 1, 2)") or
//   the lane a batch was made in (" skapad i bana 2");
// - a missing batch a lane's template gives is made: after the crop's last
//   batch in the batch order (a crop without batches asks AskPlace, once
//   the lane is known to give the batch), with the crop's next batch
//   number, its number of work rows as batch rows, timed by the template
//   with Choice.Antal plants (without templates: the line's start and end
//   and Choice.Antal), and reported " skapad". The batch made is always
//   the line's, and never a second batch of an ID the plan holds. A batch
//   made carries the line's figures (ResR4, ResR5, ResStr1) as the import
//   gives them, so that the plan updates take it for one the sales file
//   has. In a line-production plan of days only batches ending on a
//   weekday of Choice.Weekdays are made (WeekdayChosen: a week or a month
//   holds every weekday); the others are counted and reported " slutar ej
//   på vald veckodag".
// The missing batches are made all or none: when those the run would make
// do not all fit the plan's batch limit, none is kept and the refusal says
// how many do not fit (the result is then not done).
// One transaction: the report is written into Folder ("Omg-Nya.txt") before
// it commits, and a run abandoned or failing changes nothing. When batches
// were made the area planning and the budget are marked out of date in the
// plan header.
SalesBatchResult MakeMissingBatches(TMastData &Mast, TKData &K, const std::vector<SalesLine> &Lines,
                                    QDate Today, const NewSalesBatches &Choice,
                                    const AskBatchPlace &AskPlace, const QString &Folder);

} // namespace brumeo
