#include "crops/rules/templaterules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/croprows.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <algorithm>

namespace brumeo {

namespace {

// The crop the template being inserted belongs to.
CropKey newTemplateCrop;
// Inside the after-scroll rule of the template rows.
bool steppingBack = false;

void OdlBeforeInsert(Dataset &Odl, TMastData &Mast)
{
    Dataset &klt = Mast.TbKlt;
    // The crop is stored before a template can hang on it.
    klt.CheckBrowseMode();
    if (klt.IsEmpty())
        throw SilentAbort{};
    const CropKey crop = CropKeyOf(klt);
    const bool exists =
        !Odl.IsEmpty()
        || Odl.GetConnection()
               ->queryValue(
                   QStringLiteral("SELECT EXISTS (SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=?)"),
                   {crop.HGrupp, crop.IDK})
               .toBool();
    if (exists) {
        ShowInfoText(
            GlobSettings.EngelskText
                ? QStringLiteral("There can only be one growing pattern record for each crop")
                : QStringLiteral("Endast en odlingsmall kan finnas för varje kultur"));
        throw SilentAbort{};
    }
    newTemplateCrop = crop;
}

void WriteNewTemplate(Dataset &Odl)
{
    auto set = [&Odl](const char *name, const QVariant &value) {
        Odl.FieldByName(QString::fromLatin1(name)).SetValue(value);
    };
    set("HGrupp", newTemplateCrop.HGrupp);
    set("IDK", newTemplateCrop.IDK);
    set("OmgNr", 1);
    for (const char *text : {"IDP", "HVal", "Reserv"})
        set(text, QString());
    for (const char *zero :
         {"KNr",     "Start",  "Slut",  "Bel1b",    "Bel1s",    "Bel2b", "Bel2s", "Bel3b",
          "Bel3s",   "Del1",   "Del2",  "Del3",     "Del4",     "Del5",  "Antal", "Plantor",
          "Royalty", "OmgDiv", "Proc1", "MarknMin", "MarknMax", "ResI1", "ResI2"})
        set(zero, 0);
    // All of a batch is for sale until the grower says otherwise, as for the
    // first batch of a plan: batches made from a template with nothing to
    // sell would have no income and warn on every post.
    set("Utfall", 100);
    for (const char *no : {"EgnaPlant", "IntSell", "ArealOK"})
        set(no, false);
}

// The template is stored at once with one empty row per work row of the
// crop; both or neither.
void OdlAfterInsert(Dataset &Odl, TMastData &Mast)
{
    const CropKey crop = newTemplateCrop;
    const int rows = Odl.GetConnection()
                         ->queryValue(QStringLiteral("SELECT IFNULL(Sista, 0) FROM Klt"
                                                     " WHERE HGrupp=? AND IDK=?"),
                                      {crop.HGrupp, crop.IDK})
                         .toInt();
    StoreNewTemplate(Odl, crop, rows);
    Odl.Requery();
    Odl.Locate(QStringLiteral("OmgNr"), 1);
    RequeryIfOpen(Mast.TbOdlR);
    Gnd.GNOdl.N = static_cast<std::uint16_t>(Gnd.GNOdl.N + 1);
    emit CropEvents().TemplateCreated();
}

void OdlAfterScroll(Dataset &Odl, TMastData &Mast)
{
    if (Mast.TbKlt.State() == DatasetState::Insert || !Odl.Active() || Odl.IsEmpty())
        return;
    emit CropEvents().TemplateShown(Odl);
}

void OdlAfterDelete(Dataset &)
{
    MarkCropDataChanged();
    // Its rows went with it by the cascading key.
    Gnd.GNOdl.N = static_cast<std::uint16_t>(std::max(0, Gnd.GNOdl.N - 1));
    emit CropEvents().TemplateCleared();
}

void OdlRAfterScroll(Dataset &OdlR)
{
    if (steppingBack || OdlR.IsEmpty() || OdlR.State() != DatasetState::Browse)
        return;
    if (OdlR.FieldByName(QStringLiteral("RadNr")).AsInteger() != OdlR.RecordCount())
        return;
    steppingBack = true;
    try {
        OdlR.Prior();
    } catch (...) {
        steppingBack = false;
        throw;
    }
    steppingBack = false;
}

// The seasons of a template row's intervals are weeks of the year (months
// in a month plan), 0 for none: a row naming another is refused, naming
// the column.
void OdlRBeforePost(Dataset &OdlR)
{
    const bool months = Gnd.PeriodsPerYear == 12;
    const int last = months ? 12 : 53;
    for (int k = 1; k <= 40; ++k)
        for (const char *part : {"Frm", "Tom"}) {
            const Field &f = OdlR.FieldByName(QString::fromLatin1(part) + QString::number(k));
            if (f.IsNull() || (f.AsInteger() >= 0 && f.AsInteger() <= last))
                continue;
            ShowWarning((GlobSettings.EngelskText
                             ? (months ? QStringLiteral("%1 on row %2 is %3: a season is a month "
                                                        "from 1 to 12 (0 for none).")
                                       : QStringLiteral("%1 on row %2 is %3: a season is a week "
                                                        "from 1 to 53 (0 for none)."))
                             : (months ? QStringLiteral("%1 på rad %2 är %3: en säsong är en "
                                                        "månad från 1 till 12 (0 för ingen).")
                                       : QStringLiteral("%1 på rad %2 är %3: en säsong är en "
                                                        "vecka från 1 till 53 (0 för ingen).")))
                            .arg(f.FieldName())
                            .arg(OdlR.FieldByName(QStringLiteral("RadNr")).AsInteger())
                            .arg(f.AsInteger()));
            throw SilentAbort{};
        }
}

void OdlRCalcFields(Dataset &OdlR)
{
    const Field &skord = OdlR.FieldByName(QStringLiteral("KltSkord"));
    OdlR.FieldByName(QStringLiteral("Sell"))
        .SetAsString(!skord.IsNull() && skord.AsFloat() > 0 ? QStringLiteral("s") : QString());
}

} // namespace

void StoreNewTemplate(Dataset &Odl, const CropKey &Crop, int Rows)
{
    newTemplateCrop = Crop;
    WriteNewTemplate(Odl);
    Connection &conn = *Odl.GetConnection();
    Transaction transaction(conn);
    try {
        Odl.Post();
        InsertTemplateRows(conn, Odl.GetBookmark(), Crop, 1, Rows);
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        DropRolledBackRow(Odl);
        throw;
    }
}

void InsertTemplateRows(Connection &Conn, qint64 OdlRecnum, const CropKey &Crop, int OmgNr,
                        int Rows)
{
    Statement insert = Conn.prepare(QStringLiteral(
        "INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, RefRad) VALUES (?,?,?,?,?,?)"));
    for (int i = 1; i <= Rows; ++i) {
        insert.reset();
        insert.bind({OdlRecnum, Crop.HGrupp, Crop.IDK, OmgNr, i, i});
        insert.run();
    }
}

void AttachTemplateRules(TMastData &Mast)
{
    TMastData *mast = &Mast;
    Dataset &odl = Mast.TbOdl;
    odl.BeforeInsert = [mast](Dataset &ds) { OdlBeforeInsert(ds, *mast); };
    odl.AfterInsert = [mast](Dataset &ds) { OdlAfterInsert(ds, *mast); };
    odl.BeforePost =
        MarkingAhead(CropDataChange::Post, [](Dataset &ds) { CropForm().StoreTemplateFields(ds); });
    odl.BeforeDelete = MarkingAhead(CropDataChange::Delete);
    odl.AfterScroll = [mast](Dataset &ds) { OdlAfterScroll(ds, *mast); };
    odl.AfterPost = [](Dataset &) { MarkCropDataChanged(); };
    odl.AfterDelete = OdlAfterDelete;
    // Stored with its rows as it is begun: given up in its first edit, it
    // goes again.
    odl.DropsGivenUpNewRow = true;

    Dataset &odlR = Mast.TbOdlR;
    // The work row of the same number, in the template's crop.
    const QString workRow = QStringLiteral("HGrupp;IDK;RadNr");
    odlR.AddLookupField(QStringLiteral("KltSkord"), FieldType::Float, workRow, &Mast.TbArbRad,
                        workRow, QStringLiteral("Skord"));
    odlR.AddLookupField(QStringLiteral("Mom"), FieldType::String, workRow, &Mast.TbArbRad, workRow,
                        QStringLiteral("Mom"), 16);
    odlR.AddCalculatedField(QStringLiteral("Sell"), FieldType::String, 1);
    odlR.BeforeInsert = [](Dataset &) { throw SilentAbort{}; };
    odlR.BeforePost = MarkingAhead(CropDataChange::Post, OdlRBeforePost);
    odlR.AfterPost = [](Dataset &) {
        OdlCacheKey = QStringLiteral("--");
        MarkCropDataChanged();
    };
    odlR.AfterScroll = OdlRAfterScroll;
    odlR.OnCalcFields = OdlRCalcFields;
}

} // namespace brumeo
