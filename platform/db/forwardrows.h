#pragma once

// The rows of one statement read forward by a pass that asks for them key by
// key in rising order (every batch of the plan in its order, say): one run
// of the statement serves the whole pass, each request stepping on from
// where the last one stopped, instead of a run of its own for each key,
// which finds its first row anew and begins and ends a run of the database
// each time.
//
// A run is kept between requests only inside a transaction and while
// nothing is written on the connection: a write, a rollback, a statement
// that may change the schema or the end of the outermost transaction ends
// it, so that a row is never read from a run older than the rows it shows.
// Outside a transaction each request runs the statement anew, and Done
// gives the run back at once.

#include "platform/db/connection.h"
#include "platform/db/statementrows.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brumeo {

class ForwardRows {
public:
    // Sql selects the rows from a key on, in the order of that key: its
    // first parameter is the least key ("... WHERE Key>=? ... ORDER BY Key,
    // ..."), and column KeyColumn of its rows gives each row's key.
    ForwardRows(const KeptStatement &Sql, int KeyColumn);
    ~ForwardRows();
    ForwardRows(const ForwardRows &) = delete;
    ForwardRows &operator=(const ForwardRows &) = delete;

    // Stands on the first row whose key is Key or more, with More bound
    // after the key; false when there is none.
    bool Seek(Connection &Conn, std::int64_t Key, const SqlParams &More);
    // Steps to the next row; false after the last.
    bool Next();
    // The key of the row stood on.
    std::int64_t Key() const { return key_; }
    // The columns of the row stood on.
    const StatementRows &Rows() const { return *rows_; }
    // The request is read: outside a transaction the run is given back.
    void Done();
    // Calls Done when it goes out of scope, however the request ends (a
    // value read from it may throw): outside a transaction no run, and so
    // no lock of the database, outlives its request.
    class Request {
    public:
        explicit Request(ForwardRows &Rows) : rows_(Rows) {}
        ~Request() { rows_.Done(); }
        Request(const Request &) = delete;
        Request &operator=(const Request &) = delete;

    private:
        ForwardRows &rows_;
    };
    // Gives the run back.
    void Close();

private:
    // Whether the run may serve a request of Key with More.
    bool Continues(const Connection &Conn, std::int64_t Key, const SqlParams &More) const;
    // Seek by a run of its own.
    bool SeekAnew(Connection &Conn, std::int64_t Key, const SqlParams &More);

    const KeptStatement &sql_;
    int keyColumn_;
    Connection *conn_ = nullptr;
    std::optional<Statement> stmt_;
    std::optional<StatementRows> rows_;
    SqlParams more_;
    Connection::RunState state_; // the connection's when the run began
    std::int64_t from_ = 0;      // the least key of the run
    std::int64_t key_ = 0;       // of the row stood on
    bool ended_ = false;         // the run is past its last row
    bool stoodOn_ = false;       // the run has stood on a row (key_ is its)
};

} // namespace brumeo
