// The crop and growing-template rules of the development-time data modules.

#include "devplan/rules/devcroprules.h"

#include "core/db/cropcodetaken.h"

#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/ordernumbers.h"
#include "crops/rules/croprows.h"
#include "crops/rules/formhouses.h"
#include "crops/rules/templaterules.h"
#include "devplan/data/devdatamodule.h"
#include "devplan/rules/lanesetup.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace brumeo {

namespace {

// Returns the trimmed text of column Name, or an empty string when the dataset has no such column
// or its value is null, so callers can test isEmpty() without checking for nulls first.
QString CropFieldText(const Dataset &Ds, const char *Name)
{
    const Field *f = Ds.FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Writes Value into column Name of the current record. Unlike CropFieldText, it looks the column
// up with FieldByName, so it is meant for columns the dataset has.
void Set(Dataset &Ds, const char *Name, const QVariant &Value)
{
    Ds.FieldByName(QString::fromLatin1(Name)).SetValue(Value);
}

// Builds one parameterised INSERT with a "?" per pair, in the order given, so column names and
// bound values stay paired. For example, {{"A",1},{"B",2}} on table T runs "INSERT INTO T (A,B)
// VALUES (?,?)" with 1 and 2. Only the values are bound; the table and column names are spliced
// into the text.
void Insert(Connection &Conn, const QString &Table,
            const std::vector<std::pair<const char *, QVariant>> &Values)
{
    QStringList names;
    QStringList marks;
    SqlParams params;
    for (const auto &[name, value] : Values) {
        names << QString::fromLatin1(name);
        marks << QStringLiteral("?");
        params.push_back(value);
    }
    Conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 params);
}

// The area types (digits 1..5, in order) of the growing houses (with a
// gross area) that phase Phase of the house choice HVal names; empty when
// they have none.
QString GrowingAreaTypes(const ValWeekNY &HVal, std::uint8_t Phases, int Phase)
{
    // Houses are numbered from 1. The loaded count is clamped to 0..MaxHouses so that no index
    // into Houses goes past the array.
    const int loaded = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    QString types;
    for (const int h : HousesOfPhase(HVal, UsedSlots(HVal), Phases, Phase)) {
        // Skips house numbers outside 1..loaded and houses whose YtaB is not positive; the negated
        // test also skips a NaN area.
        if (h < 1 || h > loaded || !(Houses[h].YtaB > 0))
            continue;
        for (const QChar c : Houses[h].Arealtyp)
            if (c >= QLatin1Char('1') && c <= QLatin1Char('5') && !types.contains(c))
                types += c;
    }
    // Sorting makes the result independent of house order: houses with types "31" and "2" give
    // "123".
    std::sort(types.begin(), types.end());
    return types;
}

} // namespace

// ---- Templates -----------------------------------------------------------------

void DevTemplateRules::BeforeInsert(Dataset &Odl)
{
    Dataset &klt = data_.TbKlt;
    klt.CheckBrowseMode();
    // A template hangs on the crop TbKlt stands on. Without a crop there is nothing to attach it
    // to, so the insert is dropped without a message.
    if (!klt.Active() || klt.IsEmpty())
        throw SilentAbort{};
    const CropKey crop = CropKeyOf(klt);
    // A row already shown in Odl settles it without a query. Otherwise the database is asked
    // whether the crop has a template.
    const bool exists =
        !Odl.IsEmpty() ||
        data_.Conn()
            .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=?)"),
                        {crop.HGrupp, crop.IDK})
            .toBool();
    if (exists) {
        ShowInfo(0, ProgramText("Endast en odlingsmall kan finnas för varje kultur",
                                "There can only be one growing pattern record for each crop"));
        throw SilentAbort{};
    }
    // Sista is the crop's number of work rows. The new template needs it, so an unset value
    // refuses the insert.
    const Field &sista = klt.FieldByName(QStringLiteral("Sista"));
    if (sista.IsNull()) {
        ShowInfo(0, ProgramText("Ange antal arbetsrader för kulturen %1!",
                                "Enter the number of work rows of the crop %1!")
                        .arg(crop.IDK));
        throw SilentAbort{};
    }
    // Carried over to AfterInsert, which builds the template from them, so BeforeInsert must have
    // succeeded first.
    crop_ = crop;
    rows_ = sista.AsInteger();
}

// The template is stored at once with one row per work row: both or
// neither.
void DevTemplateRules::AfterInsert(Dataset &Odl)
{
    StoreNewTemplate(Odl, crop_, rows_);
    Odl.Requery();
    // After the requery the new template is located by its OmgNr of 1, the number StoreNewTemplate
    // is expected to give a crop's only template.
    Odl.Locate(QStringLiteral("OmgNr"), 1);
    RequeryIfOpen(data_.TbOdlR);
    // Gnd.GNOdl.N counts templates: it is raised here and in WriteNewCropChildren, and lowered in
    // AfterDelete.
    Gnd.GNOdl.N = static_cast<std::uint16_t>(Gnd.GNOdl.N + 1);
}

void DevTemplateRules::AfterScroll(Dataset &Odl)
{
    // While a crop is being inserted its template does not exist yet, so the form is left alone.
    if (data_.TbKlt.State() == DatasetState::Insert || !Odl.Active())
        return;
    // A crop without a template shows none, not the previous crop's.
    if (Odl.IsEmpty())
        data_.Form().ClearTemplateFields();
    else
        data_.Form().ShowTemplatePhases(Odl);
}

void DevTemplateRules::BeforePost(Dataset &Odl)
{
    // The template values edited on the form are copied into the record before it is written.
    data_.Form().StoreTemplateFields(Odl);
}

void DevTemplateRules::AfterPost(Dataset &)
{
    // The next reader of the template in memory loads it again.
    OdlCacheKey = QStringLiteral("--");
}

void DevTemplateRules::AfterDelete(Dataset &)
{
    // The max keeps the count at 0 rather than letting the unsigned cast wrap to 65535.
    Gnd.GNOdl.N = static_cast<std::uint16_t>(std::max(0, Gnd.GNOdl.N - 1));
    data_.Form().ClearTemplateFields();
}

// ---- Crops -------------------------------------------------------------------------

QString DevCropRules::PlaceholderCode(TDevData &Data, const QString &Lane)
{
    // Tries NY, NY2, NY3 and so on, returning the first code not used in lane Lane; for example,
    // with NY and NY2 taken it returns NY3. There is no NY1, and the loop ends only when a code is
    // free.
    for (int n = 1;; ++n) {
        const QString code = n == 1 ? QStringLiteral("NY") : QStringLiteral("NY%1").arg(n);
        if (!Data.Conn()
                 .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Klt"
                                            " WHERE HGrupp=? AND IDK=?)"),
                             {Lane, code})
                 .toBool())
            return code;
    }
}

void DevCropRules::BeforeInsert(Dataset &Klt)
{
    // A cleared codeBeforeEdit_ keeps AfterPost from treating the new crop as a renamed one.
    codeBeforeEdit_.clear();
    new_ = NewCrop{};
    const QString lane = Gnd.AktHusGrupp.str().trimmed();
    // The first crop of a lane takes the lane from Gnd.AktHusGrupp; later crops take the lane of
    // the crop the dataset stands on.
    new_.First = Klt.IsEmpty();
    new_.HGrupp = new_.First ? lane : CropFieldText(Klt, "HGrupp");
    new_.IDK = PlaceholderCode(data_, new_.HGrupp);
    if (new_.First) {
        // Defaults for a lane's first crop. HusID is the lane plus 'R', cut to three characters:
        // lane "AB" gives "ABR", and lane "ABCD" gives "ABC".
        new_.Copied = {{"KulturTyp", 1},
                       {"ArealMinskn", false},
                       {"HusID", (lane + QLatin1Char('R')).left(3)}};
    } else {
        // The crop type data of the crop the dataset stands on.
        for (const char *same : {"KrukTyp", "KulturTyp", "ArealMinskn", "RutRub1", "RutRub2",
                                 "RutRub3", "ArbTyp1", "ArbTyp2", "ArbTyp3", "Maskintyp", "RelAvk",
                                 "SkArb", "Lon", "AntPerLada", "LastL"})
            new_.Copied.emplace_back(same, Klt.FieldByName(QString::fromLatin1(same)).Value());
        // Cost columns are copied with a null value turned into 0.0.
        for (const char *cost : {"Krukor", "Jord", "Godsel", "CO2", "Kemikal", "Material",
                                 "MaskinK", "Emballage", "Frakt", "Forsaljning", "Diverse"}) {
            const Field &f = Klt.FieldByName(QString::fromLatin1(cost));
            new_.Copied.emplace_back(cost, f.IsNull() ? QVariant(0.0) : f.Value());
        }
        new_.Copied.emplace_back("HusID", CropFieldText(Klt, "HusID"));
        new_.Copied.emplace_back("Lista", CropFieldText(Klt, "Lista"));
    }
    // The current crop's place is offered as the proposal, or 1 when there are no crops.
    const int proposal = Klt.IsEmpty() ? 1 : Klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    const OrderAnswer place = data_.Form().AskCropPlace(OrderMode::Insert, proposal);
    if (!place.ok)
        throw SilentAbort{};
    // Ready tells AfterInsert that the place was accepted; without it AfterInsert does nothing.
    new_.Rnum = std::max(1, place.Pos);
    new_.Ready = true;
}

void DevCropRules::WriteNewCropChildren(const QString &Lane, const QString &Code)
{
    Connection &conn = data_.Conn();
    // The template's three phases (moves at work rows 2 and 3) in the
    // lane's own houses.
    const std::array<QString, 3> rowTexts = LaneHouseRows(conn, Lane);
    // The moves at work rows 2 and 3 split the four rows into three phases. The same pair feeds
    // the phase slots, each row's phase and the template's Del1 and Del2.
    constexpr int kMoveRows[] = {2, 3};
    const MovePoints del{kMoveRows[0], kMoveRows[1], QVariant(), QVariant(), QVariant()};
    PhaseSlotsType phaseSlots{};
    std::uint8_t phases = 1;
    // PhaseSlots derives the slots and phase flags from the moves. Each phase's house text from
    // LaneHouseRows is then read into hval, which later gives both HVal and the area types of each
    // row.
    PhaseSlots(phaseSlots, phases, del);
    ValWeekNY hval{};
    for (std::size_t phase = 0; phase < 3; ++phase)
        HousesFromPhaseText(phases, phaseSlots, hval, 6 + static_cast<int>(phase), rowTexts[phase],
                            del);

    struct WorkRow {
        const char *mom;
        int momTyp;
        double yta, natTemp, skord, ettor, timmar, skPrest;
        const char *arealTyp;
    };
    const WorkRow rows[] = {{"Sådd", 1, 0, 0, 0, 0, 0.3, 0, "0"},
                            {"Utställning", 2, 216, 15.5, 0, 0, 0.3, 0, "1"},
                            {"Plantering", 3, 54, 15.5, 0, 0, 1.0, 0, "1"},
                            {"Skörd", 9, 0, 15.5, 100, 100, 0, 250, "2"}};
    int j = 0;
    for (const WorkRow &r : rows) {
        ++j;
        // A row stands on the area type of the houses of its phase (the
        // planting row in the gutter house), the table's where they have
        // none.
        const int phase = j < kMoveRows[0] ? 1 : j < kMoveRows[1] ? 2 : 3;
        const QString houseTypes = GrowingAreaTypes(hval, phases, phase);
        std::vector<std::pair<const char *, QVariant>> values = {
            {"HGrupp", Lane},
            {"IDK", Code},
            {"RadNr", j},
            {"RefRad", j},
            {"Mom", QString::fromUtf8(r.mom)},
            {"MomTyp", r.momTyp},
            {"Yta", r.yta},
            {"NatTemp", r.natTemp},
            {"Skord", r.skord},
            {"Ettor", r.ettor},
            {"Timmar", r.timmar},
            {"SkPrest", r.skPrest},
            {"ArealTyp", houseTypes.isEmpty() ? QString::fromLatin1(r.arealTyp) : houseTypes},
            {"KostSats", QString()},
            {"Kommentar", QString()},
            {"ScreenBel", false},
            {"ResBool", false}};
        // The remaining numeric columns of each work row start at zero.
        for (const char *zero : {"DagTemp", "Passning", "RutArb1", "RutArb2", "RutArb3",
                                 "Maskin1", "Svinn", "AktAntal", "Reserv2", "PPM", "BelW",
                                 "BelTim", "CO2Tim", "KostRad"})
            values.emplace_back(zero, 0);
        Insert(conn, QStringLiteral("ArbRad"), values);
    }

    // Start 1 and Slut 4 span the four work rows written above. HVal and HusVal0..2 hold the house
    // choice built from the lane's house rows.
    std::vector<std::pair<const char *, QVariant>> odl = {
        {"HGrupp", Lane},        {"IDK", Code},          {"OmgNr", 1},
        {"IDP", QString()},      {"KNr", 0},             {"Start", 1},
        {"Slut", 4},             {"Bel1b", 2},           {"Bel1s", 4},
        {"Del1", kMoveRows[0]},  {"Del2", kMoveRows[1]}, {"HVal", HouseChoiceText(hval)},
        {"HusVal0", rowTexts[0]}, {"HusVal1", rowTexts[1]}, {"HusVal2", rowTexts[2]},
        {"HusVal3", QString()},  {"HusVal4", QString()}, {"HusVal5", QString()},
        {"PlantSats", QString()}, {"RoyaltySats", QString()}, {"OmgDivSats", QString()},
        {"EgnaPlant", false},    {"IntSell", false},     {"ArealOK", false},
        {"MarknMin", 0},         {"MarknMax", 999.999},  {"Reserv", QString()}};
    for (const char *zero : {"Bel2b", "Bel2s", "Bel3b", "Bel3s", "Del3", "Del4", "Del5", "Antal",
                             "Utfall", "Plantor", "Royalty", "OmgDiv", "Proc1", "Skapad", "Uppdat",
                             "ResI1", "ResI2"})
        odl.emplace_back(zero, 0);
    Insert(conn, QStringLiteral("Odl"), odl);
    // lastInsertRowId is read directly after the Odl insert, so it is the new template's row id.
    // Its template rows cover work rows 1 through 4.
    InsertTemplateRows(conn, conn.lastInsertRowId(), CropKey{Lane, Code}, 1, 4);

    std::vector<std::pair<const char *, QVariant>> header = {
        {"HGrupp", Lane}, {"IDK", Code}, {"ResBool", false}, {"Kommentar", QString()}};
    for (const char *zero :
         {"BrickorIHus", "RannorIHus", "HalIRannor", "MaxRannTid", "MinRannTid", "KalkLPLowBound",
          "KalkLPUpBound", "KalkSommOkn", "KalkSnabbast", "SimLPLowBound", "SimLPUpBound",
          "SimSnabbast", "SimStdAvvikelse", "SimSommarOkn"})
        header.emplace_back(zero, 0);
    Insert(conn, QStringLiteral("UtvTid"), header);
    // The crop's new template counts like one inserted through DevTemplateRules.
    Gnd.GNOdl.N = static_cast<std::uint16_t>(Gnd.GNOdl.N + 1);
}

// The crop with its work rows, template, template rows and development-time
// header: all or nothing.
void DevCropRules::AfterInsert(Dataset &Klt)
{
    if (!new_.Ready)
        return;
    // MakingCrop is true while this method runs and is restored when it leaves, even by an
    // exception.
    const QScopedValueRollback making(data_.MakingCrop, true);
    Set(Klt, "Rnum", new_.Rnum);
    Set(Klt, "HGrupp", new_.HGrupp);
    Set(Klt, "IDK", new_.IDK);
    Set(Klt, "Namn", QString());
    Set(Klt, "MGKod", QString());
    // Every column is reset first, and the values copied in BeforeInsert are written last, so they
    // override these defaults.
    for (const char *zero :
         {"SistaOmg", "LastRef", "RelAvk", "SkArb", "Lon", "AntPerLada", "Krukor", "Jord",
          "Godsel", "CO2", "Kemikal", "Material", "MaskinK", "Emballage", "Frakt", "Forsaljning",
          "Diverse", "Plantor", "Royalty", "Retard", "BioBek", "UppBind", "Etikett", "Pasar",
          "LastL", "OmgAnt", "SistaOdl", "Snabbast", "SommarOkn", "UtvStdAvik", "StraffPris",
          "HalPerRanna", "AntPerBratt", "Reserv3"})
        Set(Klt, zero, 0);
    for (const char *empty : {"KrukTyp", "RutRub1", "RutRub2", "RutRub3", "ArbTyp1", "ArbTyp2",
                              "ArbTyp3", "Maskintyp", "Lista"})
        Set(Klt, empty, QString());
    // Sista 4 matches the four work rows that WriteNewCropChildren writes.
    Set(Klt, "Sista", 4);
    for (const auto &[name, value] : new_.Copied)
        Set(Klt, name, value);
    Connection &conn = data_.Conn();
    const int rnum = new_.Rnum;
    {
        Transaction transaction(conn);
        try {
            // Makes room in the crop order: with crops 1..5 and a new crop at 3, the old crops
            // 3..5 become 4..6. This runs in the same transaction as the post, so a failure undoes
            // the shift as well.
            conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum + 1 WHERE Rnum >= ?"), {rnum});
            Klt.Post();
            WriteNewCropChildren(new_.HGrupp, new_.IDK);
            transaction.commit();
        } catch (...) {
            // On any failure the whole crop is rolled back, and the unwritten row is dropped from
            // the dataset. new_ is reset so a later AfterInsert does nothing, and the error is
            // passed on.
            transaction.rollback();
            DropRolledBackRow(Klt);
            new_ = NewCrop{};
            throw;
        }
    }
    new_ = NewCrop{};
    Gnd.GN[kGNCrops].N = static_cast<std::uint16_t>(Gnd.GN[kGNCrops].N + 1);
    Klt.Requery();
    // After the requery the cursor is moved back to the new crop by its place in the order.
    Klt.Locate(QStringLiteral("Rnum"), rnum);
    for (Dataset *ds : {&data_.TbArbRad, &data_.TbOdl, &data_.TbOdlR, &data_.TbUtvTid})
        if (ds->Active())
            ds->Refresh();
    data_.SetWorkRows();
    data_.TraySizesChanged();
    emit data_.CropInserted();
}

void DevCropRules::BeforeEdit(Dataset &Klt)
{
    // The code before editing lets AfterPost tell whether the crop was renamed.
    codeBeforeEdit_ = CropFieldText(Klt, "IDK");
}

// A crop's code names it in its lane: never empty, never twice.
void DevCropRules::BeforePost(Dataset &Klt)
{
    const QString code = CropFieldText(Klt, "IDK");
    if (code.isEmpty()) {
        ShowInfo(0, ProgramText("Kulturen måste ha en kod!", "The crop must have a code!"));
        throw SilentAbort{};
    }
    const QVariant recnum = Klt.FieldByName(QStringLiteral("Recnum")).Value();
    // The check is per lane (HGrupp), so the same code may stand in another lane; the crop's
    // Recnum is passed along with it.
    const bool taken = CropCodeTaken(data_.Conn(), CropFieldText(Klt, "HGrupp"), code, recnum);
    if (taken) {
        ShowInfo(0, ProgramText("Kulturkoden %1 finns redan i banan!",
                                "The crop code %1 is already used in the lane!")
                        .arg(code));
        throw SilentAbort{};
    }
}

void DevCropRules::AfterPost(Dataset &Klt)
{
    const QString code = CropFieldText(Klt, "IDK");
    // Only a rename of an existing crop matches here. A new crop has an empty codeBeforeEdit_
    // because BeforeInsert clears it.
    if (!codeBeforeEdit_.isEmpty() && codeBeforeEdit_ != code) {
        // The database has carried the new code to the crop's rows.
        for (Dataset *ds : {&data_.TbArbRad, &data_.TbOmg, &data_.TbOmgR, &data_.TbOdl,
                            &data_.TbOdlR, &data_.TbUtvTid, &data_.TbUtvTidRad})
            RequeryIfOpen(*ds);
        // The lane's batches are read again where they stand: requeried, the
        // view would scroll to its first batch, and its scroll takes the
        // crop shown to that batch's crop, away from the crop just renamed.
        if (data_.TBHusOmg.Active())
            data_.TBHusOmg.Refresh();
        data_.ForgetUtvCache();
    }
    codeBeforeEdit_.clear();
    // As with the template's key, the crop cache key is set so the next reader loads the crops
    // again.
    KltCacheKey = QStringLiteral("+-");
    data_.TraySizesChanged();
}

void DevCropRules::BeforeScroll(Dataset &)
{
    // Clearing before the move keeps the next crop from showing the previous crop's template
    // values.
    data_.Form().ClearTemplateFields();
}

// The crop goes with every row that hangs on it (its batches too, by the
// cascading keys), and both orders close their gaps, in one transaction;
// the dataset's own delete then finds nothing left.
void DevCropRules::BeforeDelete(Dataset &Klt)
{
    Connection &conn = data_.Conn();
    const CropKey crop = CropKeyOf(Klt);
    // Read before anything is deleted: it decides whether the user is asked and whether the batch
    // order is renumbered.
    const bool hadBatches = CropHasBatches(conn, crop);
    if (hadBatches &&
        !AskYes(ProgramText("Omgångar finns för denna kultur. Ska likväl kulturen tas bort?",
                            "The crop has batches. Delete the crop anyway?")))
        throw SilentAbort{};
    const int rnum = Klt.FieldByName(QStringLiteral("Rnum")).AsInteger();
    // The status text stays until AfterDelete, or until the failure branch below clears it.
    emit data_.StatusChanged(ProgramText("Vänta medan kulturen %1 tas bort.......",
                                         "Wait while the crop %1 is deleted.......")
                                 .arg(crop.IDK.trimmed()));
    try {
        BusySpell wait;
        Transaction transaction(conn);
        conn.execute(QStringLiteral("DELETE FROM Klt WHERE HGrupp=? AND IDK=?"),
                     {crop.HGrupp, crop.IDK});
        // Closes the gap in the crop order: with crops 1..5 and crop 3 deleted, crops 4 and 5
        // become 3 and 4.
        conn.execute(QStringLiteral("UPDATE Klt SET Rnum = Rnum - 1 WHERE Rnum > ?"), {rnum});
        RenumberDense(conn, OrderTable::Crops);
        if (hadBatches)
            RenumberDense(conn, OrderTable::Batches);
        transaction.commit();
    } catch (...) {
        // On failure the status is cleared and deletedRnum_ is left unchanged before the error is
        // passed on.
        emit data_.StatusChanged(QString());
        throw;
    }
    // Kept for AfterDelete, which shows the crop that now holds this place.
    deletedRnum_ = rnum;
}

void DevCropRules::AfterDelete(Dataset &Klt)
{
    Klt.Requery();
    for (Dataset *ds : {&data_.TbOmg, &data_.TBHusOmg})
        RequeryIfOpen(*ds);
    // The crop that moved into the deleted one's place is shown. If the last crop was deleted (5
    // of 5), nothing has Rnum 5, so the new last crop, now 4, is shown.
    if (!Klt.IsEmpty() && !Klt.Locate(QStringLiteral("Rnum"), deletedRnum_))
        Klt.Last();
    // In line production the batch names are loaded again, and listeners are told the lane's
    // batches changed.
    if (Gnd.Linjeproduktion) {
        data_.Mast().Loader().LoadMarvoOmgNames(true);
        emit data_.LaneBatchesChanged();
    }
    emit data_.StatusChanged(QString());
}

} // namespace brumeo
