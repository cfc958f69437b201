#include "core/db/sharedcodelane.h"

#include "core/db/keytaken.h"
#include "core/model/cropnames.h"
#include "platform/db/dataset.h"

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

} // namespace brumeo
