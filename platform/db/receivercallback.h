#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

namespace brumeo {

// A callback that a window gives to a data source, dataset or field it does
// not own (one of a data module's, which live until the program ends): it
// runs only while the receiver lives, so the data module never calls into a
// window that is gone, whatever the order in which they are taken down.
//
//     MastData->OmgSrc.OnDataChange = WhileAlive(this, [this](DataSource &, Field *) { ... });
template <class Call> auto WhileAlive(QObject *Receiver, Call Callback)
{
    return [receiver = QPointer<QObject>(Receiver),
            callback = std::move(Callback)](auto &&...args) {
        if (receiver)
            callback(std::forward<decltype(args)>(args)...);
    };
}

} // namespace brumeo
