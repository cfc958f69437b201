#include "platform/db/receivercallback.h"

#include <QSet>

namespace brumeo {

namespace {

// The objects being taken down; each leaves the set as it is destroyed.
QSet<const QObject *> &takenDown()
{
    static QSet<const QObject *> objects;
    return objects;
}

} // namespace

void MarkTakenDown(QObject &Receiver)
{
    if (takenDown().contains(&Receiver))
        return;
    takenDown().insert(&Receiver);
    QObject::connect(&Receiver, &QObject::destroyed,
                     [](QObject *gone) { takenDown().remove(gone); });
}

bool TakenDown(const QObject *Receiver)
{
    if (takenDown().isEmpty())
        return false;
    for (const QObject *o = Receiver; o; o = o->parent())
        if (takenDown().contains(o))
            return true;
    return false;
}

} // namespace brumeo
