#pragma once

// The room the plan has for batches. The plan model holds at most
// BatchLimit batches, every house group together. A command that writes
// batches in numbers (a copy, a fetch, a series, a crop file, an import),
// whether or not it first deletes some, works out here what it will hold
// when it is done, the batches it deletes counted as freed, before it
// changes anything; when that does not fit, it changes nothing and tells
// the grower why in the words below: how many of its batches do not fit
// and the limit, the command named by its own words, in the program's
// language. A command that learns how many it writes only by writing them
// (an import) does the same count inside its transaction, before it
// commits.

#include <QString>

namespace brumeo {

class Connection;

struct BatchRoom {
    int Held = 0;    // batches of the plan before the command
    int Freeing = 0; // of those, the ones the command deletes
    int Adding = 0;  // batches the command writes
    // Batches of Adding beyond the limit: 0 when all of them fit.
    int Over() const;
};

// The batches of the whole plan, all house groups.
int PlanBatchCount(Connection &Conn);

// The room for a command that writes Adding batches after deleting
// Freeing of those the plan holds now.
BatchRoom BatchRoomOf(Connection &Conn, int Adding, int Freeing = 0);

// Why the command named Command cannot write what Room says ("Kopiera
// omgångar till andra banor: 2 av de 3 omgångar som skulle skrivas ryms
// inte i planen. Planen har 11999 omgångar och rymmer högst 12000, de 2
// som skulle tas bort räknade som lediga."); empty when it fits.
QString BatchRoomText(const QString &Command, const BatchRoom &Room);

// BatchRoomText with "Ingenting har ändrats." after it: the message of a
// command refused before it changed anything. Empty when it fits.
QString BatchRoomRefusal(const QString &Command, const BatchRoom &Room);

} // namespace brumeo
