#include "platform/db/datasetuse.h"

#include "platform/db/dataset.h"
#include "platform/memory/whenwaiting.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace brumeo::DatasetUse {

namespace {

struct Uses {
    std::unordered_map<const void *, std::vector<Dataset *>> byUser;
    std::vector<Dataset *> letGo; // to be closed at the wait unless taken again
};

Uses &Registry()
{
    static Uses *uses = new Uses; // never destroyed: datasets of globals go after main
    return *uses;
}

void CloseAtWait()
{
    WhenWaiting(&Registry(), [] {
        // A wait inside a command (a box or dialog it shows) is not the
        // end of it: the command may go on reading what its window showed.
        if (WaitingBetweenCommands())
            CloseLetGo();
        else
            CloseAtWait();
    });
}

} // namespace

void Take(const void *User, const std::vector<Dataset *> &Sets)
{
    std::vector<Dataset *> &sets = Registry().byUser[User];
    for (Dataset *set : Sets)
        if (std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
}

void Drop(const void *User)
{
    Uses &uses = Registry();
    const auto user = uses.byUser.find(User);
    if (user == uses.byUser.end())
        return;
    const std::vector<Dataset *> sets = std::move(user->second);
    uses.byUser.erase(user);
    for (Dataset *set : sets)
        if (std::find(uses.letGo.begin(), uses.letGo.end(), set) == uses.letGo.end())
            uses.letGo.push_back(set);
    CloseAtWait();
}

bool Taken(const Dataset &Set)
{
    for (const auto &[user, sets] : Registry().byUser)
        if (std::find(sets.begin(), sets.end(), &Set) != sets.end())
            return true;
    return false;
}

void CloseLetGo()
{
    const std::vector<Dataset *> letGo = std::exchange(Registry().letGo, {});
    bool closed = false;
    for (Dataset *set : letGo) {
        if (Taken(*set))
            continue;
        if (set->State() == DatasetState::Browse) {
            set->Close();
            closed = true;
        } else if (set->Active()) {
            Registry().letGo.push_back(set); // closed once its row is settled
        }
    }
    // Their snapshots' memory goes back with them, not at the next wait:
    // nothing reads again before the user's next command.
    if (closed)
        Dataset::GiveBackClosedSnapshots();
    if (!Registry().letGo.empty())
        CloseAtWait();
}

void Forget(const Dataset &Set)
{
    Uses &uses = Registry();
    std::erase(uses.letGo, &Set);
    for (auto &[user, sets] : uses.byUser)
        std::erase(sets, &Set);
}

} // namespace brumeo::DatasetUse
