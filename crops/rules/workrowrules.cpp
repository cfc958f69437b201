#include "crops/rules/workrowrules.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/cropformquestions.h"
#include "crops/rules/croprows.h"
#include "crops/rules/plandatamarks.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

namespace brumeo {

namespace {

constexpr int MaxWorkRows = 60; // the rows the in-memory work-row and template-row tables hold

// The columns a new work row copies from the row it is made from.
constexpr const char *kCopiedColumns[] = {
    "RefRad",   "Yta",     "NatTemp", "DagTemp", "Skord",   "Ettor",   "Timmar",   "Passning",
    "SkPrest",  "RutArb1", "RutArb2", "RutArb3", "Maskin1", "Svinn",   "AktAntal", "Reserv2",
    "ArealTyp", "PPM",     "BelW",    "BelTim",  "CO2Tim",  "KostSats"};

enum class Place { Empty, End, Before };

// The work row being inserted, from its before-insert to its after-insert
// event.
struct NewWorkRow {
    CropKey crop;
    Place place = Place::Empty;
    int n = 0; // its row number
    std::vector<std::pair<QString, QVariant>> values;
};
NewWorkRow newRow;
// Our own post of the new row: the grid's end-of-rows test does not apply.
bool postingNewRow = false;

NewWorkRow StageEmpty(const CropKey &crop)
{
    NewWorkRow r{crop, Place::Empty, 1, {}};
    r.values = {{QStringLiteral("RefRad"), 1},
                {QStringLiteral("Mom"), QString()},
                {QStringLiteral("ArealTyp"), QString()},
                {QStringLiteral("KostSats"), QString()}};
    for (const char *zero : {"Yta", "NatTemp", "DagTemp", "Skord", "Ettor", "Timmar", "Passning",
                             "SkPrest", "RutArb1", "RutArb2", "RutArb3", "Maskin1", "Svinn",
                             "AktAntal", "Reserv2", "PPM", "BelW", "BelTim", "CO2Tim"})
        r.values.emplace_back(QString::fromLatin1(zero), 0);
    return r;
}

// A copy of the row ArbRad stands on, numbered n; Mom is the description.
NewWorkRow StageCopy(const CropKey &crop, Place place, int n, const Dataset &ArbRad,
                     const QString &Mom)
{
    NewWorkRow r{crop, place, n, {}};
    for (const char *column : kCopiedColumns)
        r.values.emplace_back(QString::fromLatin1(column),
                              ArbRad.FieldValue(QString::fromLatin1(column)));
    // Hours are always a number.
    for (auto &[column, value] : r.values)
        if (column == u"Timmar" && (value.isNull() || !value.isValid()))
            value = 0;
    r.values.emplace_back(QStringLiteral("Mom"), Mom);
    return r;
}

int RowNumber(const Dataset &ArbRad)
{
    return ArbRad.FieldByName(QStringLiteral("RadNr")).AsInteger();
}

void ArbRadBeforeInsert(Dataset &ArbRad, TMastData &Mast)
{
    Dataset &klt = Mast.TbKlt;
    // The crop is stored before rows can hang on it, and a template edit
    // still pending before the pointers move.
    klt.CheckBrowseMode();
    if (klt.IsEmpty())
        throw SilentAbort{};
    Connection &conn = *ArbRad.GetConnection();
    const CropKey crop = CropKeyOf(klt);
    const int rows =
        conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM ArbRad WHERE HGrupp=? AND IDK=?"),
                        {crop.HGrupp, crop.IDK})
            .toInt();
    if (rows >= MaxWorkRows) {
        ShowInfoText(
            GlobSettings.EngelskText
                ? QStringLiteral("A crop can have at most %1 work rows.").arg(MaxWorkRows)
                : QStringLiteral("En kultur kan ha högst %1 arbetsrader.").arg(MaxWorkRows));
        throw SilentAbort{};
    }
    const bool hasBatches = CropHasBatches(conn, crop);
    if (hasBatches
        && !AskYes(QStringLiteral("Omgångar finns för denna kultur. Ska likväl ny rad göras?")))
        throw SilentAbort{};
    if (ArbRad.IsEmpty()) {
        newRow = StageEmpty(crop);
    } else if (ArbRad.IsAppending() || ArbRad.Eof()) {
        if (ArbRad.IsAppending())
            ArbRad.Last();
        newRow = StageCopy(crop, Place::End, RowNumber(ArbRad) + 1, ArbRad,
                           hasBatches ? ArbRad.FieldByName(QStringLiteral("Mom")).AsString()
                                      : QString());
    } else {
        newRow = StageCopy(crop, Place::Before, RowNumber(ArbRad), ArbRad, QString());
    }
}

// The batches of the crop get a batch row numbered n, each with the time
// of the row that now follows it, or, when the new row comes last, of the
// row before it (so that every row keeps a time point and the last row
// stays at or after the start).
void AddBatchRows(Connection &Conn, const NewWorkRow &r)
{
    const bool before = r.place == Place::Before;
    if (before)
        ShiftRowNumbers(Conn, QStringLiteral("OmgRad"), r.crop, r.n, 1, true);
    Conn.execute(QStringLiteral(
                     "INSERT INTO OmgRad (OmgRnum, HGrupp, IDK, OmgNr, RadNr, RefRad, TmSTPkt)"
                     " SELECT o.Recnum, o.HGrupp, o.IDK, IFNULL(o.OmgNr, 0), :n, :n,"
                     " CASE WHEN :before THEN IFNULL((SELECT TmSTPkt FROM OmgRad AS f"
                     "  WHERE f.OmgRnum = o.Recnum AND f.RadNr > :n ORDER BY f.RadNr LIMIT 1), '')"
                     " ELSE IFNULL((SELECT TmSTPkt FROM OmgRad AS p"
                     "  WHERE p.OmgRnum = o.Recnum AND p.RadNr < :n ORDER BY p.RadNr DESC LIMIT 1),"
                     " '') END"
                     " FROM Omg AS o WHERE o.HGrupp = :g AND o.IDK = :k ORDER BY o.Rnum"),
                 {{QStringLiteral("n"), r.n},
                  {QStringLiteral("before"), before},
                  {QStringLiteral("g"), r.crop.HGrupp},
                  {QStringLiteral("k"), r.crop.IDK}});
}

// The template's phase pointers and rows follow a row inserted at n.
void InsertIntoTemplate(Connection &Conn, const NewWorkRow &r)
{
    const QVariant odl =
        Conn.queryValue(QStringLiteral("SELECT Recnum FROM Odl WHERE HGrupp=? AND IDK=?"),
                        {r.crop.HGrupp, r.crop.IDK});
    if (odl.isNull())
        return;
    QStringList sets;
    for (const char *p :
         {"Start", "Slut", "Bel1b", "Bel1s", "Bel2b", "Bel2s", "Bel3b", "Bel3s", "Del1", "Del2"})
        sets << QStringLiteral("%1 = CASE WHEN %1 >= :n THEN %1 + 1 ELSE %1 END")
                    .arg(QLatin1String(p));
    Conn.execute(
        QStringLiteral("UPDATE Odl SET %1 WHERE HGrupp = :g AND IDK = :k").arg(sets.join(u", ")),
        {{QStringLiteral("n"), r.n},
         {QStringLiteral("g"), r.crop.HGrupp},
         {QStringLiteral("k"), r.crop.IDK}});
    // The batch number of the template row at or after n (of the first row
    // when the new one comes last).
    const QVariant omgNr = Conn.queryValue(
        QStringLiteral("SELECT IFNULL(OmgNr, 0) FROM OdlRad WHERE HGrupp=? AND IDK=?"
                       " ORDER BY RadNr < ?, RadNr LIMIT 1"),
        {r.crop.HGrupp, r.crop.IDK, r.place == Place::Before ? r.n : 0});
    if (omgNr.isNull())
        return; // a template without rows gets none
    if (r.place == Place::Before)
        ShiftRowNumbers(Conn, QStringLiteral("OdlRad"), r.crop, r.n, 1, true);
    Conn.execute(QStringLiteral("INSERT INTO OdlRad (OdlRnum, HGrupp, IDK, OmgNr, RadNr, RefRad)"
                                " VALUES (?,?,?,?,?,?)"),
                 {odl, r.crop.HGrupp, r.crop.IDK, omgNr, r.n, r.n});
    Gnd.GNOdlRad.N = static_cast<std::uint16_t>(Gnd.GNOdlRad.N + 1);
}

void ArbRadAfterInsert(Dataset &ArbRad, TMastData &Mast)
{
    Connection &conn = *ArbRad.GetConnection();
    const NewWorkRow r = newRow;
    {
        Transaction transaction(conn);
        try {
            conn.execute(
                QStringLiteral(
                    "UPDATE Klt SET Sista = IFNULL(Sista, 0) + 1 WHERE HGrupp=? AND IDK=?"),
                {r.crop.HGrupp, r.crop.IDK});
            if (r.place == Place::Before)
                ShiftRowNumbers(conn, QStringLiteral("ArbRad"), r.crop, r.n, 1, false);
            AddBatchRows(conn, r);
            InsertIntoTemplate(conn, r);
            ArbRad.FieldByName(QStringLiteral("HGrupp")).SetValue(r.crop.HGrupp);
            ArbRad.FieldByName(QStringLiteral("IDK")).SetValue(r.crop.IDK);
            ArbRad.FieldByName(QStringLiteral("RadNr")).SetValue(r.n);
            for (const auto &[column, value] : r.values)
                ArbRad.FieldByName(column).SetValue(value);
            postingNewRow = true;
            ArbRad.Post();
            postingNewRow = false;
            transaction.commit();
        } catch (...) {
            postingNewRow = false;
            transaction.rollback();
            DropRolledBackRow(ArbRad);
            throw;
        }
    }
    Mast.TbKlt.Refresh();
    ArbRad.Requery();
    ArbRad.Locate(QStringLiteral("RadNr"), r.n);
    for (Dataset *ds : {&Mast.TbOdl, &Mast.TbOdlR, &Mast.TbOmgR})
        RequeryIfOpen(*ds);
}

void ArbRadBeforePost(Dataset &ArbRad)
{
    // A new row left at the end of the grid without a description or hours
    // is dropped.
    if (!postingNewRow && ArbRad.State() == DatasetState::Insert && ArbRad.Eof()
        && (ArbRad.FieldByName(QStringLiteral("Mom")).IsNull()
            || ArbRad.FieldByName(QStringLiteral("Timmar")).IsNull())) {
        ArbRad.Cancel();
        return;
    }
    CropForm().WorkRowText(ArbRad);
}

// The template's phase pointers and rows after row d was deleted.
void DeleteFromTemplate(Connection &Conn, const CropKey &crop, int d)
{
    QStringList sets;
    for (const char *p : {"Start", "Bel1b", "Bel1s"})
        sets << QStringLiteral("%1 = CASE WHEN %1 >= :d AND %1 > 1 THEN %1 - 1 ELSE %1 END")
                    .arg(QLatin1String(p));
    for (const char *p : {"Slut", "Bel2b", "Bel2s", "Bel3b", "Bel3s", "Del1", "Del2"})
        sets << QStringLiteral("%1 = CASE WHEN %1 >= :d THEN %1 - 1 ELSE %1 END")
                    .arg(QLatin1String(p));
    Conn.execute(
        QStringLiteral("UPDATE Odl SET %1 WHERE HGrupp = :g AND IDK = :k").arg(sets.join(u", ")),
        {{QStringLiteral("d"), d},
         {QStringLiteral("g"), crop.HGrupp},
         {QStringLiteral("k"), crop.IDK}});
    Conn.execute(QStringLiteral("DELETE FROM OdlRad WHERE HGrupp=? AND IDK=? AND RadNr=?"),
                 {crop.HGrupp, crop.IDK, d});
    if (Conn.changes() > 0)
        Gnd.GNOdlRad.N = static_cast<std::uint16_t>(std::max(0, Gnd.GNOdlRad.N - 1));
    ShiftRowNumbers(Conn, QStringLiteral("OdlRad"), crop, d + 1, -1, true);
}

int deletedRadNr = 0;

// The whole delete happens here, in one transaction: the work row, the
// batch and template rows of the same number, the closing of the gaps and
// the template's pointers. The dataset's own delete then finds nothing left.
void ArbRadBeforeDelete(Dataset &ArbRad, TMastData &Mast)
{
    // A template edit still pending is stored first, so that it cannot
    // bring back the pointers as they were.
    Mast.TbKlt.CheckBrowseMode();
    Connection &conn = *ArbRad.GetConnection();
    const int d = RowNumber(ArbRad);
    const CropKey crop = CropKeyOf(Mast.TbKlt);
    if (CropHasBatches(conn, crop)
        && !AskYes(QStringLiteral("Omgångar finns för denna kultur. Ska likväl raden tas bort?")))
        throw SilentAbort{};
    Transaction transaction(conn);
    conn.execute(QStringLiteral("DELETE FROM ArbRad WHERE Recnum = ?"), {ArbRad.GetBookmark()});
    ShiftRowNumbers(conn, QStringLiteral("ArbRad"), crop, d + 1, -1, false);
    conn.execute(
        QStringLiteral(
            "UPDATE Klt SET Sista = MAX(IFNULL(Sista, 0) - 1, 0) WHERE HGrupp=? AND IDK=?"),
        {crop.HGrupp, crop.IDK});
    conn.execute(QStringLiteral("DELETE FROM OmgRad WHERE HGrupp=? AND IDK=? AND RadNr=?"),
                 {crop.HGrupp, crop.IDK, d});
    ShiftRowNumbers(conn, QStringLiteral("OmgRad"), crop, d + 1, -1, true);
    DeleteFromTemplate(conn, crop, d);
    transaction.commit();
    deletedRadNr = d;
}

void ArbRadAfterDelete(Dataset &ArbRad, TMastData &Mast)
{
    MarkCropDataChanged();
    Mast.TbKlt.Refresh();
    ArbRad.Requery();
    // The row that took the deleted one's place, or the new last row.
    if (!ArbRad.Locate(QStringLiteral("RadNr"), deletedRadNr))
        ArbRad.Last();
    for (Dataset *ds : {&Mast.TbOdl, &Mast.TbOmgR, &Mast.TbOdlR})
        RequeryIfOpen(*ds);
}

} // namespace

void AttachWorkRowRules(TMastData &Mast)
{
    Dataset &arbRad = Mast.TbArbRad;
    TMastData *mast = &Mast;
    arbRad.BeforeInsert = [mast](Dataset &ds) { ArbRadBeforeInsert(ds, *mast); };
    arbRad.AfterInsert = [mast](Dataset &ds) { ArbRadAfterInsert(ds, *mast); };
    arbRad.BeforePost = MarkingAhead(CropDataChange::Post, ArbRadBeforePost);
    arbRad.AfterPost = [](Dataset &) {
        KltCacheKey = QStringLiteral("+-");
        MarkCropDataChanged();
    };
    arbRad.BeforeDelete = MarkingAhead(CropDataChange::Delete,
                                       [mast](Dataset &ds) { ArbRadBeforeDelete(ds, *mast); });
    arbRad.AfterDelete = [mast](Dataset &ds) { ArbRadAfterDelete(ds, *mast); };
}

} // namespace brumeo
