#pragma once

// The walk both work lists share: the marking pass that decides, for every
// period of the plan window and every listed batch, whether the batch has
// anything to list there, and the walk over a range of periods that lists,
// period by period and batch by batch, the batch's task rows of the
// period, its moves, and the sales and routine lines of the work under
// way. What is written and how goes to a WorkListWriter (the document or
// the CSV file of the weekly list, the document of the special list).
//
// Batches: the current house group's entries of BatchList, numbered 1..N
// in list order, each read by its own Rnum. The plan must be loaded (name
// lists included) and the labour of the periods computed before the walk.

#include "core/model/cropnames.h"
#include "print/work/workmarks.h"
#include "print/work/worktexts.h"

#include <QString>

#include <vector>

namespace brumeo {

// The cells that start a batch's lines: its crop (its code, with its lane
// beside it where another listed lane's crop has the code), its name and
// the houses of its current phase, and the move it makes in the period.
struct WorkBatchCells {
    QString IDK, ID, Houses;
    bool FirstOfBatch = false;  // the batch's first line in the period
    bool FirstOfPeriod = false; // and no line of the period written before it
    bool Move = false;          // it moves in this period
    QString MovedTo;            // the houses it moves to
};

struct WorkLine {
    QString Text;
    int MomTyp = 0;
    double Kulturtim = 0;
    double Skordtim = 0;
};

// The hour sums of one period, and its labour figures.
struct WorkPeriodSums {
    double Culture = 0, Harvest = 0, Tractor = 0;
    double Passning = 0;  // the period's labour the listed work leaves
    double Available = 0; // own and permanent labour
};

class WorkListWriter {
public:
    virtual ~WorkListWriter() = default;
    virtual void StartPeriod(int Index) = 0;
    // Before each batch of a period, listed or not.
    virtual void StartBatch() {}
    // One line. A batch that moves in the period has its first line without
    // text: the batch's cells and the move, a line of its own.
    virtual void Line(const WorkBatchCells &Batch, const WorkLine &Line) = 0;
    // After a task line: the night temperature of its row and of the row
    // before (below -100 for none), the tractor hours of the row.
    virtual void TaskLineEnd(double Nattemp, double PreviousNattemp, double Tractor) = 0;
    // After a sales or routine line.
    virtual void ContinuousLineEnd() {}
    virtual void EndPeriod(int Index, const WorkPeriodSums &Sums) = 0;
};

struct WorkListChoice {
    bool Alla = true;       // all crops or products
    bool PrProdukt = false; // chosen by product, else by crop
    bool Special = false;   // the special work list
    TaskTypeSet Types;      // its chosen task types
};

class WorkListWalk {
public:
    WorkListWalk(const WorkListChoice &Choice, WorkListWriter &Writer);

    int BatchCount() const { return static_cast<int>(batches_.size()); }

    // The marking pass, with Beg the index of the first printed period.
    void MarkBatches(int Beg);
    // Periods First..Last; none when Last < First.
    void Walk(int First, int Last);

    const WorkPeriodMarks &Marks() const { return marks_; }
    const WorkStates &States() const { return states_; }

private:
    bool Selected(const BatchListType &Entry) const;
    // Reads batch b; false when it is not there.
    bool ReadBatch(int b, bool status);
    void LoadRowTimes();
    void MarkWorkBatch(int b, int Beg);
    void MarkSpecialBatch(int b);
    void Period(int s);
    void BatchInPeriod(int b, int s);
    void WriteLine(int b, int s, const WorkLine &line);
    void RowStates(int b, int s, int k);
    int T(int k) const;

    WorkListChoice choice_;
    WorkListWriter &writer_;
    std::vector<int> batches_; // BatchList index of batch number b at b - 1
    WorkPeriodMarks marks_;
    WorkStates states_;
    int P_ = 0;
    std::vector<int> rowTimes_; // t(k) of the batch read, k from 1
    WorkPeriodSums sums_;
    bool periodFirst_ = false, batchFirst_ = false;
    WorkBatchCells cells_;
    ListedCropNames names_;
};

} // namespace brumeo
