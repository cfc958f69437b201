#pragma once

// Who reads a dataset of the plan's shared data modules beyond the command
// that opened it: a window while it is shown, a job while it runs. Each such
// dataset holds a snapshot of its table, on a large plan the largest part of
// the program's memory. Once nobody reads it any more, its rows go when the
// program next waits for the user between two commands: it is closed, and
// whoever reads it next opens it again, as after the plan's opening. A
// dataset taken up again before that wait stays open, and so does one with
// a row pending.

#include <vector>

namespace brumeo {

class Dataset;

namespace DatasetUse {

// User reads Sets from now on, besides what it read before.
void Take(const void *User, const std::vector<Dataset *> &Sets);
// User reads none of its datasets any more.
void Drop(const void *User);
// Whether anyone reads Set.
bool Taken(const Dataset &Set);
// Closes now every dataset let go that nobody has taken up again (what the
// wait for the user does).
void CloseLetGo();
// Set is going away: nobody reads it any more.
void Forget(const Dataset &Set);

} // namespace DatasetUse

// A job's reading of datasets while it runs: taken on construction, let go
// on destruction.
class DatasetsInUse {
public:
    explicit DatasetsInUse(const std::vector<Dataset *> &Sets) { DatasetUse::Take(this, Sets); }
    ~DatasetsInUse() { DatasetUse::Drop(this); }
    DatasetsInUse(const DatasetsInUse &) = delete;
    DatasetsInUse &operator=(const DatasetsInUse &) = delete;
};

} // namespace brumeo
