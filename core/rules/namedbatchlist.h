#pragma once

// Batches named in a message: the first ten as the grower finds them
// (BatchNameIn: crop code, with its lane where another lane has that code,
// and identifier), then how many more. A command that passes batches over,
// or changes them in a way the grower did not type, names them so.

#include <QString>
#include <QStringList>

namespace brumeo {

class Connection;

class NamedBatchList {
public:
    // The batches named in one message at most; the rest are counted.
    static constexpr int kNamed = 10;

    explicit NamedBatchList(Connection &Conn) : conn_(Conn) {}

    // The batch ID of crop IDK in lane HGrupp; only the first ten are
    // looked up.
    void Add(const QString &HGrupp, const QString &IDK, const QString &ID);
    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // "ROS 11010·11020, LIL 11012·11022 och 3 till" ("... and 3 more"),
    // in Swedish or in English, the lanes beside the codes included: the
    // names are made here, so that a message is in one language whatever
    // the program's was when the batches were collected.
    QString Text(bool English) const;

private:
    struct Named {
        QString HGrupp, IDK, ID;
        bool LaneShown;
    };
    Connection &conn_;
    QList<Named> named_;
    int count_ = 0;
};

} // namespace brumeo
