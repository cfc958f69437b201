/*
 * Shows a crop's or batch's code with its lane beside it (CodeWithLane) when crops of more than
 * one lane share that code. For crops, each shown IDK asks the database through KeyTaken whether
 * another Klt row than this Recnum has the code. For batches, CodesOfSeveralLanes collects the
 * shared codes, ReadOnEachOpen reads them again at each open, and the hook only looks the code up
 * in that set.
 */
#include "core/db/sharedcodelane.h"

#include "core/db/keytaken.h"
#include "core/db/readoneachopen.h"
#include "core/model/cropnames.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/keytext.h"

#include <QHash>

#include <memory>

namespace brumeo {

void ShowLaneOfSharedCode(Dataset &Crops)
{
    Crops.DefineField(QStringLiteral("IDK")).OnGetText = [](Field &IDK, QString &Text,
                                                            bool DisplayText) {
        const Dataset &crops = IDK.DataSet();
        Connection *conn = crops.GetConnection();
        // Only the display text changes; text for editing keeps the bare code.
        if (DisplayText && conn
            && KeyTaken(*conn, "Klt", {{"IDK", IDK.AsString()}},
                        crops.FieldValue(QStringLiteral("Recnum"))))
            Text = CodeWithLane(crops.FieldByName(QStringLiteral("HGrupp")).AsString(),
                                IDK.AsString());
    };
}

QSet<QString> CodesOfSeveralLanes(Connection &Conn)
{
    QHash<QString, QSet<QString>> lanes;
    Statement q = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt"));
    while (q.step())
        lanes[ComparedKeyText(q.columnText(1))].insert(ComparedKeyText(q.columnText(0)));
    QSet<QString> shared;
    for (auto it = lanes.cbegin(); it != lanes.cend(); ++it)
        if (it.value().size() > 1)
            shared.insert(it.key());
    return shared;
}

void ShowLaneOfSharedBatchCode(Dataset &Batches)
{
    const auto shared = ReadOnEachOpen<QSet<QString>>(Batches, CodesOfSeveralLanes);
    Batches.DefineField(QStringLiteral("IDK")).OnGetText = [shared](Field &IDK, QString &Text,
                                                                    bool DisplayText) {
        if (DisplayText && shared->contains(ComparedKeyText(IDK.AsString())))
            Text = CodeWithLane(IDK.DataSet().FieldByName(QStringLiteral("HGrupp")).AsString(),
                                IDK.AsString());
    };
}

} // namespace brumeo
