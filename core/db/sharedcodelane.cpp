#include "core/db/sharedcodelane.h"

#include "core/db/keytaken.h"
#include "core/model/cropnames.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/keytext.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace brumeo {

void ShowLaneOfSharedCode(Dataset &Crops)
{
    Crops.DefineField(QStringLiteral("IDK")).OnGetText = [](Field &IDK, QString &Text,
                                                            bool DisplayText) {
        const Dataset &crops = IDK.DataSet();
        Connection *conn = crops.GetConnection();
        if (DisplayText && conn
            && KeyTaken(*conn, "Klt", {{"IDK", IDK.AsString()}},
                        crops.FieldValue(QStringLiteral("Recnum"))))
            Text = CodeWithLane(crops.FieldByName(QStringLiteral("HGrupp")).AsString(),
                                IDK.AsString());
    };
}

void ShowLaneOfSharedBatchCode(Dataset &Batches)
{
    auto shared = std::make_shared<QSet<QString>>();
    Batches.AfterOpen = [shared, before = Batches.AfterOpen](Dataset &DataSet) {
        if (before)
            before(DataSet);
        shared->clear();
        Connection *conn = DataSet.GetConnection();
        if (!conn)
            return;
        // Each code with the first lane found holding it.
        QHash<QString, QString> laneOfCode;
        Statement crops = conn->prepare(QStringLiteral("SELECT HGrupp, IDK FROM Klt"));
        while (crops.step()) {
            const QString code = ComparedKeyText(crops.columnText(1));
            const QString lane = ComparedKeyText(crops.columnText(0));
            const auto found = laneOfCode.constFind(code);
            if (found == laneOfCode.cend())
                laneOfCode.insert(code, lane);
            else if (*found != lane)
                shared->insert(code);
        }
    };
    Batches.DefineField(QStringLiteral("IDK")).OnGetText = [shared](Field &IDK, QString &Text,
                                                                    bool DisplayText) {
        if (DisplayText && shared->contains(ComparedKeyText(IDK.AsString())))
            Text = CodeWithLane(IDK.DataSet().FieldByName(QStringLiteral("HGrupp")).AsString(),
                                IDK.AsString());
    };
}

} // namespace brumeo
