#include "devplan/rules/devplanrules.h"

#include "core/rules/batchwrites.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/rules/devbatchrules.h"
#include "devplan/rules/devcroprules.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

#include <memory>

namespace brumeo {

void AttachDevPlanRules(TDevData &Data)
{
    // The rule objects live as long as the events that hold them.
    auto batches = std::make_shared<DevBatchRules>(Data);
    for (Dataset *view : {&Data.TbOmg, &Data.TBHusOmg}) {
        view->BeforeInsert = [batches](Dataset &ds) { batches->BeforeInsert(ds); };
        view->AfterInsert = [batches](Dataset &ds) { batches->AfterInsert(ds); };
        view->BeforePost = [batches](Dataset &ds) { batches->BeforePost(ds); };
        view->AfterPost = [batches](Dataset &ds) { batches->AfterPost(ds); };
        view->AfterScroll = [batches](Dataset &ds) { batches->AfterScroll(ds); };
        view->BeforeDelete = [batches](Dataset &ds) { batches->BeforeDelete(ds); };
        view->AfterDelete = [batches](Dataset &ds) { batches->AfterDelete(ds); };
        Field &antal = view->DefineField(QStringLiteral("Antal"));
        antal.EntryRule = [batches, view](const QString &text, const QString &caption) {
            return batches->QuantityProblem(*view, text, caption);
        };
        // The market bounds are numbers too: one emptied is refused where
        // it is typed (their range is judged as they are stored, a tray
        // count turned into plants).
        for (const char *bound : {"MarknMin", "MarknMax"})
            view->DefineField(QString::fromLatin1(bound)).EntryRule =
                [&Data, view](const QString &text, const QString &caption) {
                    return TypedQuantityRefusal(Data.Conn(), *view, text, caption, QString());
                };
        // A lane quantity is trays or thousands by how it is written.
        if (Data.IsLineProduction()) {
            antal.OnSetText = [batches](Field &f, const QString &text) {
                batches->SetTypedQuantity(f, text);
            };
            // Shown and edited in thousands with the decimal sign ("1,000",
            // never "1"): a cell opened on the value, or given it back after
            // a refused text, and left as it is keeps the quantity instead
            // of reading it again as trays.
            antal.OnGetText = [](Field &f, QString &text, bool) {
                if (!f.IsNull())
                    text = FormatFloat(f.DisplayFormat.isEmpty() ? QStringLiteral("#0.000")
                                                                 : f.DisplayFormat,
                                       f.AsFloat());
            };
        }
    }

    auto templates = std::make_shared<DevTemplateRules>(Data);
    Dataset &odl = Data.TbOdl;
    odl.BeforeInsert = [templates](Dataset &ds) { templates->BeforeInsert(ds); };
    odl.AfterInsert = [templates](Dataset &ds) { templates->AfterInsert(ds); };
    odl.AfterScroll = [templates](Dataset &ds) { templates->AfterScroll(ds); };
    odl.BeforePost = [templates](Dataset &ds) { templates->BeforePost(ds); };
    odl.AfterPost = [templates](Dataset &ds) { templates->AfterPost(ds); };
    odl.AfterDelete = [templates](Dataset &ds) { templates->AfterDelete(ds); };
    // Stored with its rows as it is begun: given up in its first edit, it
    // goes again.
    odl.DropsGivenUpNewRow = true;
    // Template rows come only with their template, one per work row: a
    // row typed into the grids would have no template to belong to.
    Data.TbOdlR.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    // Work rows are made, numbered and deleted in the crop window, a
    // batch's rows with their batch: in these grids only their cells
    // change (Down on the last row, Insert and Ctrl+Delete begin or delete
    // none; a row begun here would have no number to be stored by).
    for (Dataset *rows : {&Data.TbArbRad, &Data.TbOmgR, &Data.TbHusOmgR})
        RefuseNewAndDeletedRows(*rows);

    auto crops = std::make_shared<DevCropRules>(Data);
    Dataset &klt = Data.TbKlt;
    klt.BeforeDelete = [crops](Dataset &ds) { crops->BeforeDelete(ds); };
    klt.AfterDelete = [crops](Dataset &ds) { crops->AfterDelete(ds); };
    if (Data.IsLineProduction()) {
        klt.BeforeInsert = [crops](Dataset &ds) { crops->BeforeInsert(ds); };
        klt.AfterInsert = [crops](Dataset &ds) { crops->AfterInsert(ds); };
        klt.BeforeEdit = [crops](Dataset &ds) { crops->BeforeEdit(ds); };
        klt.BeforePost = [crops](Dataset &ds) { crops->BeforePost(ds); };
        klt.AfterPost = [crops](Dataset &ds) { crops->AfterPost(ds); };
        klt.BeforeScroll = [crops](Dataset &ds) { crops->BeforeScroll(ds); };
        // A new crop is stored with its work rows, template and header as
        // it is begun: given up in its first edit (a code refused, then
        // Escape), it goes again with all of them.
        klt.DropsGivenUpNewRow = true;
        // The lane's figures are divided by a crop's holes per gutter and
        // plants per tray: a count that is not above 0 is refused where it
        // is typed, and the stored one stays.
        const std::pair<const char *, std::pair<const char *, const char *>> counts[] = {
            {"HalPerRanna", {"Ange antal hål per ränna!", "Enter holes per gutter!"}},
            {"AntPerBratt", {"Ange antal plantor per brätt!", "Enter plants per tray!"}}};
        for (const auto &[name, words] : counts)
            klt.DefineField(QString::fromLatin1(name)).EntryRule =
                [words = words](const QString &text, const QString &) {
                    double value = 0;
                    if (!text.trimmed().isEmpty() && ReadTypedNumber(text.trimmed(), value)
                        && value > 0)
                        return QString();
                    return TextInLanguage(words.first, words.second);
                };
    }
}

} // namespace brumeo
