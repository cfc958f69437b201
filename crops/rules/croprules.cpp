#include "crops/rules/croprules.h"

#include "core/rules/codefields.h"
#include "core/db/cropcodetaken.h"
#include "platform/db/connection.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/croprows.h"
#include "crops/rules/cropruleevents.h"
#include "crops/rules/lightingrules.h"
#include "crops/rules/plandatamarks.h"
#include "crops/rules/templaterules.h"
#include "crops/rules/workrowrules.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace brumeo {

CropRuleState CropRules;

namespace {

using ColumnValues = std::vector<std::pair<const char *, QVariant>>;

// Between the events of one new crop.
struct NewCrop {
    ColumnValues values;
    // The crop counter was raised for it and the crop is not stored yet.
    bool counted = false;
    // A new crop took a place before other crops.
    bool placed = false;
};
NewCrop newCrop;

void SetStatus(const QString &Text)
{
    emit CropEvents().StatusChanged(Text);
}

QString CurrentGroup()
{
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    return group.isEmpty() ? QStringLiteral("0") : group;
}

int CropCount(Connection &Conn)
{
    return Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt")).toInt();
}

// The columns every new crop starts with 0 or empty, whatever it copies.
void AddCleared(ColumnValues &v)
{
    for (const char *text : {"IDK", "Namn", "MGKod", "HusID"})
        v.emplace_back(text, QString());
    for (const char *zero :
         {"Plantor", "Royalty", "Retard", "BioBek", "Uppbind", "Etikett", "Pasar", "SistaOmg",
          "Sista", "LastRef", "OmgAnt", "SistaOdl", "Snabbast", "SommarOkn", "UtvStdAvik",
          "StraffPris", "HalPerRanna", "Reserv3"})
        v.emplace_back(zero, 0);
}

// Material costs that a copy takes over (0 when the source has none).
constexpr const char *kCostColumns[] = {"Krukor",  "Jord",        "Godsel",  "CO2",
                                        "Kemikal", "Material",    "MaskinK", "Emballage",
                                        "Frakt",   "Forsaljning", "Diverse"};

ColumnValues FirstCropValues(int Rnum)
{
    ColumnValues v{
        {"Rnum", Rnum}, {"HGrupp", CurrentGroup()}, {"KulturTyp", 1}, {"ArealMinskn", false}};
    for (const char *text :
         {"KrukTyp", "RutRub1", "RutRub2", "RutRub3", "ArbTyp1", "ArbTyp2", "ArbTyp3", "Maskintyp"})
        v.emplace_back(text, QString());
    for (const char *zero : {"RelAvk", "SkArb", "Lon", "AntPerLada", "LastL"})
        v.emplace_back(zero, 0);
    for (const char *cost : kCostColumns)
        v.emplace_back(cost, 0);
    AddCleared(v);
    return v;
}

// The crop type data of the crop Klt stands on.
ColumnValues CopiedCropValues(const Dataset &Klt)
{
    ColumnValues v{{"HGrupp", CropKeyOf(Klt).HGrupp}};
    for (const char *same :
         {"KrukTyp", "KulturTyp", "ArealMinskn", "RutRub1", "RutRub2", "RutRub3", "ArbTyp1",
          "ArbTyp2", "ArbTyp3", "Maskintyp", "RelAvk", "SkArb", "Lon", "AntPerLada", "LastL"})
        v.emplace_back(same, Klt.FieldValue(QString::fromLatin1(same)));
    for (const char *cost : kCostColumns) {
        const Field &f = Klt.FieldByName(QString::fromLatin1(cost));
        v.emplace_back(cost, f.IsNull() ? QVariant(0.0) : QVariant(f.AsFloat()));
    }
    AddCleared(v);
    return v;
}

void SetCropCounter(int Delta)
{
    std::uint16_t &n = Gnd.GN[kGNCrops].N;
    n = static_cast<std::uint16_t>(std::max(0, n + Delta));
}

void KltBeforeInsert(Dataset &Klt)
{
    CropRules.KltIDKBeforeEdit.clear();
    newCrop = NewCrop{};
    Connection &conn = *Klt.GetConnection();
    if (Klt.IsEmpty()) {
        // Crops of other house groups the dataset does not show keep
        // their places: the first crop shown comes after them.
        newCrop.values = FirstCropValues(CropCount(conn) + 1);
        return;
    }
    newCrop.values = CopiedCropValues(Klt);
    const int count = CropCount(conn);
    const int current = Klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    const OrderAnswer place = CropForm().AskCropPlace(OrderMode::Insert, current);
    if (!place.ok || place.Pos < 1)
        throw SilentAbort{};
    const int rnum = std::min(place.Pos, count + 1);
    newCrop.values.emplace_back("Rnum", rnum);
    Klt.HoldChangesUntilPost();
    conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum + 1 WHERE Rnum >= ?"), {rnum});
    newCrop.placed = true;
    // The new crop is shown before the crop that now follows it.
    Klt.Requery();
    if (!Klt.Locate(QStringLiteral("Rnum"), rnum + 1))
        Klt.Last();
}

void KltAfterInsert(Dataset &Klt, TMastData &Mast)
{
    for (const auto &[column, value] : newCrop.values)
        Klt.FieldByName(QString::fromLatin1(column)).SetValue(value);
    SetCropCounter(1);
    newCrop.counted = true;
    SetWorkRows(Mast);
    emit CropEvents().CropInserted();
}

void KltAfterPost(Dataset &Klt, TMastData &Mast)
{
    MarkCropDataChanged();
    newCrop.counted = false;
    const QString before = CropRules.KltIDKBeforeEdit;
    const QString code = CropKeyOf(Klt).IDK;
    if (!before.isEmpty() && before != code) {
        // The database has carried the new code to the crop's rows.
        for (Dataset *ds :
             {&Mast.TbArbRad, &Mast.TbOmg, &Mast.TbOmgR, &Mast.TbOdl, &Mast.TbOdlR, &Mast.TbBel})
            RequeryIfOpen(*ds);
    }
    KltCacheKey = QStringLiteral("+-");
    if (newCrop.placed) {
        // The crops it moved show their new places.
        newCrop.placed = false;
        Klt.Refresh();
    }
}

void KltAfterCancel(Dataset &)
{
    // The dataset has undone the move of the other crops with the insert.
    if (newCrop.counted)
        SetCropCounter(-1);
    newCrop = NewCrop{};
}

void KltAfterScroll(Dataset &Klt, TMastData &Mast)
{
    if (Klt.IsEmpty())
        return;
    if (Klt.State() != DatasetState::Insert) {
        if (Mast.TbOmg.Active() && !Mast.TbOmg.IsEmpty() && Mast.TbOmgR.Active())
            Mast.TbOmgR.Requery();
        if (Mast.TbOdl.Active() && !Mast.TbOdl.IsEmpty() && Mast.TbOdlR.Active())
            Mast.TbOdlR.Requery();
    }
    SetWorkRows(Mast);
}

// The whole delete happens here, in one transaction: the crop with every
// row that hangs on it (by the cascading keys), then the crop and batch
// orders without gaps. The dataset's own delete then finds nothing left.
void KltBeforeDelete(Dataset &Klt)
{
    Connection &conn = *Klt.GetConnection();
    const CropKey crop = CropKeyOf(Klt);
    const bool hadBatches = CropHasBatches(conn, crop);
    if (hadBatches
        && !AskYes(ProgramText("Omgångar finns för denna kultur. Ska likväl kulturen tas bort?",
                               "The crop has batches. Delete the crop anyway?")))
        throw SilentAbort{};
    const int rnum = Klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    SetStatus(ProgramText("Vänta medan kulturen %1 tas bort.......",
                          "Wait while the crop %1 is deleted.......")
                  .arg(crop.IDK.trimmed()));
    try {
        BusySpell wait;
        Transaction transaction(conn);
        conn.execute(QStringLiteral("DELETE FROM Klt WHERE Recnum = ?"), {Klt.GetBookmark()});
        conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum - 1 WHERE Rnum > ?"), {rnum});
        RenumberDense(conn, OrderTable::Crops);
        if (hadBatches)
            RenumberDense(conn, OrderTable::Batches);
        transaction.commit();
    } catch (...) {
        SetStatus(QString());
        throw;
    }
    CropRules.DeletedRnum = rnum;
}

void KltAfterDelete(Dataset &Klt, TMastData &Mast)
{
    MarkCropDataChanged();
    if (!Klt.IsEmpty()) {
        Klt.Requery();
        RequeryIfOpen(Mast.TbOmg);
        // The crop that took the deleted one's place, or the new last one.
        if (!Klt.Locate(QStringLiteral("Rnum"), CropRules.DeletedRnum))
            Klt.Last();
    }
    SetStatus(QString());
}

} // namespace

void SetWorkRows(TMastData &Mast)
{
    Dataset &klt = Mast.TbKlt;
    if (klt.Active() && (!klt.IsEmpty() || klt.State() == DatasetState::Insert)) {
        const Field &type = klt.FieldByName(QStringLiteral("KulturTyp"));
        const WorkRowLayout layout =
            WorkRowLayoutFor(type.IsNull() ? 0 : type.AsInteger(), GlobSettings.EngelskText);
        if (layout.Known)
            emit CropEvents().WorkRowLayoutChanged(layout);
    }
    emit CropEvents().CostUnitsChanged();
}

// A code another crop of the group has, compared as the plan's keys are (the
// same letters in another case too), is refused where it is stored, naming
// the code: the plan could not be opened with both.
static void RefuseTakenCropCode(Dataset &ds)
{
    Connection *conn = ds.GetConnection();
    const QString group = ds.FieldByName(QStringLiteral("HGrupp")).AsString();
    const QString code = ds.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
    const QVariant recnum = ds.FieldByName(QStringLiteral("Recnum")).Value();
    if (!conn || !CropCodeTaken(*conn, group, code, recnum))
        return;
    ShowInfo(0, ProgramText("Kulturkoden %1 finns redan i husgruppen.",
                            "The crop code %1 is already used in the house group.")
                    .arg(code));
    throw SilentAbort{};
}

void AttachCropRules(TMastData &Mast)
{
    Dataset &klt = Mast.TbKlt;
    TMastData *mast = &Mast;
    klt.BeforeInsert = KltBeforeInsert;
    klt.AfterInsert = [mast](Dataset &ds) { KltAfterInsert(ds, *mast); };
    klt.BeforeEdit = [](Dataset &ds) { CropRules.KltIDKBeforeEdit = CropKeyOf(ds).IDK; };
    klt.BeforePost = MarkingAhead(CropDataChange::Post, [](Dataset &ds) {
        TakeTypedCode(ds, QStringLiteral("IDK"),
                      ProgramText("Kulturkod måste anges.", "A crop code must be given."));
        RefuseTakenCropCode(ds);
    });
    klt.AfterPost = [mast](Dataset &ds) { KltAfterPost(ds, *mast); };
    klt.AfterCancel = KltAfterCancel;
    klt.BeforeScroll = [](Dataset &) { emit CropEvents().TemplateCleared(); };
    klt.AfterScroll = [mast](Dataset &ds) { KltAfterScroll(ds, *mast); };
    klt.BeforeDelete = MarkingAhead(CropDataChange::Delete, KltBeforeDelete);
    klt.AfterDelete = [mast](Dataset &ds) { KltAfterDelete(ds, *mast); };
    AttachWorkRowRules(Mast);
    AttachTemplateRules(Mast);
    AttachLightingRules(Mast);
}

} // namespace brumeo
