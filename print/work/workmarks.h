#pragma once

// What the work lists know about every batch while they walk the periods:
// the period marks (has batch b anything to list in the period at offset o
// from the plan start?) and the batch sets of work under way. Both are bit
// sets sized to the plan's batches, so that the walk tests a batch in a
// period without reading it. One object serves one run of one printout.
//
// Batch numbers run from 1 to the number of batches given; offsets from 0
// to WindowPeriods - 1. Outside those ranges a mark is ignored and tests as
// unset.

#include <cstdint>
#include <vector>

namespace brumeo {

class BatchSet {
public:
    explicit BatchSet(int Batches = 0) : bits_(static_cast<std::size_t>(Batches) + 1, false) {}
    void Clear() { bits_.assign(bits_.size(), false); }
    void Include(int Batch)
    {
        if (Valid(Batch))
            bits_[static_cast<std::size_t>(Batch)] = true;
    }
    void Exclude(int Batch)
    {
        if (Valid(Batch))
            bits_[static_cast<std::size_t>(Batch)] = false;
    }
    bool Contains(int Batch) const
    {
        return Valid(Batch) && bits_[static_cast<std::size_t>(Batch)];
    }

private:
    bool Valid(int Batch) const
    {
        return Batch >= 1 && static_cast<std::size_t>(Batch) < bits_.size();
    }
    std::vector<bool> bits_;
};

class WorkPeriodMarks {
public:
    // Periods from the plan start that the marks reach.
    static constexpr int WindowPeriods = 406;

    explicit WorkPeriodMarks(int Batches);
    void ClearWorkMarks();
    void SetWorkMark(int Offset, int Batch);
    bool IsWorkMarked(int Offset, int Batch) const;
    int Batches() const { return batches_; }

private:
    bool Valid(int Offset, int Batch) const
    {
        return Offset >= 0 && Offset < WindowPeriods && Batch >= 1 && Batch <= batches_;
    }
    std::size_t Bit(int Offset, int Batch) const
    {
        return static_cast<std::size_t>(Offset) * static_cast<std::size_t>(batches_)
               + static_cast<std::size_t>(Batch - 1);
    }
    int batches_;
    std::vector<std::uint64_t> words_;
};

// The work under way per batch: harvest, the three routine works, and the
// first and second move made.
struct WorkStates {
    explicit WorkStates(int Batches)
        : Harvest(Batches), Routine1(Batches), Routine2(Batches), Routine3(Batches),
          Moved1(Batches), Moved2(Batches)
    {}
    BatchSet Harvest, Routine1, Routine2, Routine3, Moved1, Moved2;
};

} // namespace brumeo
