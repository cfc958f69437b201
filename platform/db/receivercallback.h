#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

namespace brumeo {

// A window being taken down: from the start of its freeing until it is
// gone. Freeing a window moves the focus out of it and closes its cell
// editors while its own parts are already gone, so nothing of it may run
// then: neither the callbacks it gave to others (WhileAlive) nor the
// enter, exit and change handlers of its controls. A window marks itself
// when its freeing reaches the window layer; the program's end marks every
// window before it frees the first.
void MarkTakenDown(QObject &Receiver);
// Whether Receiver, or the window it belongs to (one of its parents), is
// being taken down.
bool TakenDown(const QObject *Receiver);

// A callback that a window gives to a data source, dataset or field it does
// not own (one of a data module's, which live until the program ends): it
// runs only while the receiver lives and is not being taken down, so the
// data module never calls into a window that is gone or half gone, whatever
// the order in which they are taken down.
//
//     MastData->OmgSrc.OnDataChange = WhileAlive(this, [this](DataSource &, Field *) { ... });
template <class Call> auto WhileAlive(QObject *Receiver, Call Callback)
{
    return [receiver = QPointer<QObject>(Receiver),
            callback = std::move(Callback)](auto &&...args) {
        if (receiver && !TakenDown(receiver))
            callback(std::forward<decltype(args)>(args)...);
    };
}

} // namespace brumeo
