#include "core/db/batchquantityunits.h"

#include "core/db/readoneachopen.h"
#include "core/model/quantitytext.h"
#include "platform/text/keytext.h"

#include <QHash>
#include <QString>

namespace brumeo {

namespace {

// A crop's key as the types are looked up: its house group and code.
QString CropKey(const QString &HGrupp, const QString &IDK)
{
    return ComparedKeyText(HGrupp) + QChar(0x1f) + ComparedKeyText(IDK);
}

QHash<QString, int> CropTypes(Connection &Conn)
{
    QHash<QString, int> types;
    Statement q = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, KulturTyp FROM Klt"));
    while (q.step())
        types.insert(CropKey(q.columnText(0), q.columnText(1)), int(q.columnInt(2)));
    return types;
}

} // namespace

void ShowBatchQuantityUnits(Dataset &Batches)
{
    const auto types = ReadOnEachOpen<QHash<QString, int>>(Batches, CropTypes);
    Batches.DefineField(QStringLiteral("Antal")).OnGetText = [types](Field &Antal, QString &Text,
                                                                    bool DisplayText) {
        if (!DisplayText || Antal.IsNull())
            return;
        const Dataset &batches = Antal.DataSet();
        const int type = types->value(
            CropKey(batches.FieldByName(QStringLiteral("HGrupp")).AsString(),
                    batches.FieldByName(QStringLiteral("IDK")).AsString()),
            0);
        Text = BatchQuantityText(Antal.AsFloat(), type, QuantityScale::Units).Text();
    };
}

} // namespace brumeo
