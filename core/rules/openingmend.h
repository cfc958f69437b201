#pragma once

// Mends of a plan as it is opened: what an earlier version of the program
// (or a foreign file) stored against a rule that every write now keeps is
// put right once, and the grower told. Each mend has the same three steps:
// it finds what is to be mended (only reading), writes the mend, and says
// what it did. The frame runs them alike for every mend: the write is one
// change of both plan files, the database and its header; a write that
// fails (a full disk, a plan that cannot be written, the header's write as
// much as the database's) is undone whole, so that the plan opens as it was
// stored, and the grower is told what stays as it is.
//
// The mends of batches (core/rules/batchnumbersmend.h, batchtimesmend.h,
// batchlasttimemend.h) share one shape more: the batches found, one write
// for each, and what is told is a head and a line for each batch.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace brumeo {

class Connection;

class OpeningMend {
public:
    virtual ~OpeningMend() = default;
    // Reads what is to be mended; false when there is nothing (nothing is
    // then written or told).
    virtual bool Find(Connection &Conn) = 0;
    // Writes what Find found: rows of the database, fields of Gnd. Runs
    // inside the change that writes both plan files.
    virtual void Write(Connection &Conn) = 0;
    // What the grower is told once the mend is Written, or left as it
    // stands; empty when there is nothing to tell.
    virtual QString Told(bool Written) const = 0;
};

struct OpeningMendResult {
    bool Found = false;   // something was to be mended
    bool Written = false; // and it was, in both files
    QString Told;         // what the grower is to be told (empty: nothing)
};

// Runs Mend on the open plan's database Conn: Find, then Write as one
// change of the database and the header (ChangeDatabaseAndHeader). A write
// that fails (DbError, FileError) leaves the database and Gnd as they were;
// the result then says so (Written false) with the mend's own words.
OpeningMendResult RunOpeningMend(Connection &Conn, OpeningMend &Mend);

// The shape of a mend of batches: Find lists the batches of the whole plan
// to mend, in the plan's order; WriteOne writes the mend of one of them;
// the grower is told the head (MendedHead when they were mended, LeftHead
// when the plan could not be written) and a Line for each batch, written or
// left. A MendedHead that gives an empty text tells nothing once the batches
// are mended (a mend of figures derived from the batch's own data).
template <class Batch> struct BatchMendShape {
    std::function<std::vector<Batch>(Connection &)> Find;
    std::function<void(Connection &, const Batch &)> WriteOne;
    std::function<QString()> MendedHead, LeftHead;
    std::function<QString(const Batch &, bool Written)> Line;
};

// A mend of batches in the frame.
template <class Batch> class BatchesMend : public OpeningMend {
public:
    explicit BatchesMend(BatchMendShape<Batch> Shape) : shape_(std::move(Shape)) {}

    bool Find(Connection &Conn) override
    {
        found_ = shape_.Find(Conn);
        return !found_.empty();
    }
    void Write(Connection &Conn) override
    {
        for (const Batch &batch : found_)
            shape_.WriteOne(Conn, batch);
    }
    QString Told(bool Written) const override
    {
        const QString head = Written ? shape_.MendedHead() : shape_.LeftHead();
        if (head.isEmpty())
            return {};
        QStringList lines{head};
        for (const Batch &batch : found_)
            lines << shape_.Line(batch, Written);
        return lines.join(QLatin1Char('\n'));
    }
    const std::vector<Batch> &Found() const { return found_; }

private:
    BatchMendShape<Batch> shape_;
    std::vector<Batch> found_;
};

} // namespace brumeo
