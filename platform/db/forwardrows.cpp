#include "platform/db/forwardrows.h"

#include <algorithm>

namespace brumeo {

namespace {

// Rows a request may step over to reach its key before the statement is
// run anew instead: a row stepped over costs about what a row read does.
constexpr int kMostRowsPassed = 16;

bool SameValues(const SqlParams &A, const SqlParams &B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](const SqlParam &a, const SqlParam &b) { return a.value == b.value; });
}

} // namespace

ForwardRows::ForwardRows(const KeptStatement &Sql, int KeyColumn) : sql_(Sql), keyColumn_(KeyColumn)
{}

ForwardRows::~ForwardRows()
{
    Close();
}

bool ForwardRows::Continues(const Connection &Conn, std::int64_t Key, const SqlParams &More) const
{
    if (!stmt_ || conn_ != &Conn || state_.Session == 0 || Conn.runState() != state_ || Key < from_
        || !SameValues(More, more_))
        return false;
    // Past its last row the run has passed every row from from_ on: it
    // knows only that none lies beyond the last one it stood on.
    if (ended_)
        return !stoodOn_ || Key > key_;
    return Key >= key_;
}

bool ForwardRows::Seek(Connection &Conn, std::int64_t Key, const SqlParams &More)
{
    if (Continues(Conn, Key, More)) {
        if (ended_)
            return false;
        // A key further ahead than a run is worth stepping lies behind at
        // least as many rows when keys do not repeat (a batch's Recnum),
        // and mostly behind more when they do (its rows' OmgRnum): a pass
        // in an order of its own (each crop's batches in turn) runs the
        // statement anew at once.
        if (Key - key_ > kMostRowsPassed)
            return SeekAnew(Conn, Key, More);
        for (int passed = 0; key_ < Key; ++passed) {
            if (passed == kMostRowsPassed)
                return SeekAnew(Conn, Key, More);
            if (!Next())
                return false;
        }
        return true;
    }
    return SeekAnew(Conn, Key, More);
}

bool ForwardRows::SeekAnew(Connection &Conn, std::int64_t Key, const SqlParams &More)
{
    Close();
    stmt_.emplace(Conn.prepare(sql_));
    stmt_->bindInt(1, Key);
    for (std::size_t i = 0; i < More.size(); ++i)
        stmt_->bindValue(static_cast<int>(i) + 2, More[i].value);
    rows_.emplace(*stmt_);
    conn_ = &Conn;
    more_ = More;
    from_ = Key;
    state_ = Conn.runState();
    if (state_.Session != 0)
        Conn.forwardRows_.push_back(this);
    return Next();
}

bool ForwardRows::Next()
{
    if (!rows_->Next()) {
        ended_ = true;
        return false;
    }
    key_ = rows_->At(keyColumn_).AsLargeInt();
    stoodOn_ = true;
    return true;
}

void ForwardRows::Done()
{
    if (state_.Session == 0)
        Close();
}

void ForwardRows::Close()
{
    if (!stmt_)
        return;
    if (state_.Session != 0) {
        std::vector<ForwardRows *> &kept = conn_->forwardRows_;
        kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
    }
    rows_.reset();
    stmt_.reset();
    state_ = {};
    ended_ = false;
    stoodOn_ = false;
}

} // namespace brumeo
