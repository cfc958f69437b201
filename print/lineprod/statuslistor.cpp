/*
 * Prints three reference lists: lane planning status, crops and products. Each walks its master
 * table in key order. For every row it resets and rebinds one prepared Omg query, whose rows
 * ReadItemBatches reduces to a count and to the first and last batch ids by harvest point.
 * ItemRows lays out each result as a row under the headings and widths given when it is built, and
 * FinishItemList refreshes and closes the document at the end of each list.
 */
#include "print/lineprod/statuslistor.h"

#include "core/model/cropnames.h"
#include "core/time/periods.h"
#include "platform/db/connection.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/itemrows.h"

namespace brumeo {

namespace {

// The batches of one item by harvest point: how many, the first and the
// last.
struct ItemBatches {
    // A count of 0 means no batch, and then firstId, lastId and lastCrop stay empty.
    qint64 count = 0;
    QString firstId, lastId, lastCrop;
};

// Reads q to its end, so q must already be bound; first and last follow the query's order by
// TmSSlut, then Rnum.
ItemBatches ReadItemBatches(Statement &q)
{
    ItemBatches b;
    while (q.step()) {
        const QString id = q.columnText(1).trimmed();
        if (b.count == 0)
            b.firstId = id;
        b.lastId = id;
        b.lastCrop = q.columnText(0).trimmed();
        ++b.count;
    }
    return b;
}

// A lane's point without its century: 2011-042 as 11-042.
QString ShortPoint(const QVariant &point)
{
    // A null point gives an empty cell; otherwise the first two characters after trimming are
    // dropped.
    return point.isNull() ? QString() : point.toString().trimmed().mid(2);
}

void FinishItemList(TUtskrifter &form, int Mode, bool PrSetup)
{
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace

void PlanStatus(TUtskrifter &form, const QString &TmSD, int, bool, int Mode, bool PrSetup)
{
    // The day chosen in the calendar, "YYYY-DDD".
    const Day day = Day::FromText(TmSD.left(8));
    // A bad day text is refused before the document opens.
    if (RefuseInvalidDay(day))
        return;
    // The lanes' planned-until points are the plan's periods: the day is
    // set against the period that holds it.
    const QString point = PlanPointOfDay(day);
    Connection &conn = *form.ADOQuery1.GetConnection();
    Statement lanes = conn.prepare(QStringLiteral(
        "SELECT ID, Namn, LpLockTpkt, PlanTill, Kommentar FROM HusGrupp ORDER BY ID"));
    Statement batches = conn.prepare(QStringLiteral(
        "SELECT IDK, ID FROM Omg WHERE HGrupp = ? ORDER BY TmSSlut, Rnum"));

    form.OpenVPEDoc(Mode, false);
    ItemRows rows(form,
                  QStringLiteral("Planeringsstatus  ") + day.Text() + QStringLiteral("    ")
                      + day.DateText(),
                  {{150, QStringLiteral("Bana")},
                   {200, QStringLiteral("Namn")},
                   {120, QStringLiteral("Lp-låst")},
                   {150, QStringLiteral("Plan till")},
                   {460, QStringLiteral("Sista omgång")},
                   {750, QStringLiteral("Kommentar")}},
                  2600);
    while (lanes.step()) {
        const QString lane = lanes.columnText(0).trimmed();
        // The one prepared statement is reset before each rebind so that it can run again for the
        // next lane.
        batches.reset();
        batches.bind({lane});
        const ItemBatches b = ReadItemBatches(batches);
        const QVariant planTill = lanes.columnValue(3);
        const QString planned = planTill.isNull() ? QString() : planTill.toString().trimmed();
        ItemCell lock{120, ShortPoint(lanes.columnValue(2))};
        lock.size = 8;
        lock.down = 10;
        ItemCell until{100, ShortPoint(planTill)};
        // The cell is marked when the lane has no planned-until point, or one that sorts as text
        // before the chosen day's point.
        until.marked = planned.isEmpty() || planned < point;
        // The until cell of 100 and the blank cell of 50 together fill the 150 of the "Plan till"
        // heading. The last-batch cell shows that batch's crop code and id.
        rows.Row({{150, lane},
                  {200, PlainFieldText(lanes.columnValue(1))},
                  lock,
                  until,
                  {50, QString()},
                  {460, b.count > 0 ? b.lastCrop + QStringLiteral("  ") + b.lastId : QString()}},
                 800, lanes.columnText(4));
    }
    FinishItemList(form, Mode, PrSetup);
}

void KulturOversikt(TUtskrifter &form, int, bool, int Mode, bool PrSetup)
{
    Connection &conn = *form.ADOQuery1.GetConnection();
    Statement crops = conn.prepare(QStringLiteral(
        "SELECT HGrupp, IDK, Lista, HalPerRanna, AntPerBratt, Kommentar FROM Klt"
        " ORDER BY HGrupp, IDK"));
    // A crop is its lane and its code.
    Statement batches = conn.prepare(QStringLiteral(
        "SELECT IDK, ID FROM Omg WHERE HGrupp IS ? AND IDK = ? ORDER BY TmSSlut, Rnum"));

    form.OpenVPEDoc(Mode, true);
    ItemRows rows(form, QStringLiteral("Kulturöversikt    "),
                  {{320, QStringLiteral("Kultur")},
                   {100, QStringLiteral("Omg.")},
                   {120, QStringLiteral("Lista")},
                   {120, QStringLiteral("/ränna")},
                   {120, QStringLiteral("/brätt")},
                   {250, QStringLiteral("Första omg")},
                   {250, QStringLiteral("Sista omg")},
                   {850, QStringLiteral("Kommentar")}},
                  1900);
    // The crops' names: the code, with its lane where two lanes share it.
    std::vector<std::pair<QString, QString>> keys;
    while (crops.step())
        keys.emplace_back(crops.columnText(0), crops.columnText(1));
    // Names are matched to crops by position, so the second pass must return the same rows in the
    // same order. names.value gives an empty name past the end of the list.
    const QStringList names = CropChoiceNames(keys);
    // reset runs the crops query again from its first row for the printing pass.
    crops.reset();
    QString previousLane;
    for (qsizetype c = 0; crops.step(); ++c) {
        const QString lane = crops.columnText(0).trimmed();
        batches.reset();
        // HGrupp IS ? with the untrimmed lane value also matches a null lane, and it binds the
        // lane exactly as Klt stores it.
        batches.bind({crops.columnValue(0), crops.columnText(1).trimmed()});
        const ItemBatches b = ReadItemBatches(batches);
        // The 20 goes with the first crop of each new lane, comparing trimmed lanes. previousLane
        // starts empty, so a first crop whose lane is empty gets 0.
        rows.Row({{270, names.value(c)},
                  {100, QString::number(b.count), AlignRight},
                  {50, QString()},
                  {80, PlainFieldText(crops.columnValue(2))},
                  {120, PlainFieldText(crops.columnValue(3)), AlignRight},
                  {100, PlainFieldText(crops.columnValue(4)), AlignRight},
                  {40, QString()},
                  {250, b.firstId},
                  {250, b.lastId}},
                 850, crops.columnText(5), lane != previousLane ? 20 : 0);
        previousLane = lane;
    }
    FinishItemList(form, Mode, PrSetup);
}

void MarvoProduktOversikt(TUtskrifter &form, int, bool, int Mode, bool PrSetup)
{
    Connection &conn = *form.ADOQuery1.GetConnection();
    Statement products = conn.prepare(QStringLiteral(
        "SELECT ProduktKod, AntPerLada, ProduktNamn, Beskrivning FROM Produkter"
        " ORDER BY ProduktKod"));
    Statement batches = conn.prepare(
        QStringLiteral("SELECT IDK, ID FROM Omg WHERE IDP = ? ORDER BY TmSSlut, Rnum"));

    form.OpenVPEDoc(Mode, true);
    ItemRows rows(form, QStringLiteral("Produktöversikt    "),
                  {{320, QStringLiteral("Produkt")},
                   {150, QStringLiteral("Omg.")},
                   {120, QStringLiteral("/låda")},
                   {500, QStringLiteral("Produkt")},
                   {250, QStringLiteral("Första omg")},
                   {250, QStringLiteral("Sista omg")},
                   {850, QStringLiteral("Beskrivning")}},
                  1900);
    while (products.step()) {
        const QString code = products.columnText(0).trimmed();
        batches.reset();
        // Batches are matched on the trimmed product code.
        batches.bind({code});
        const ItemBatches b = ReadItemBatches(batches);
        rows.Row({{270, code},
                  {150, QString::number(b.count), AlignRight},
                  {120, PlainFieldText(products.columnValue(1)), AlignRight},
                  {50, QString()},
                  {500, PlainFieldText(products.columnValue(2))},
                  {250, b.firstId},
                  {250, b.lastId}},
                 850, products.columnText(3));
    }
    FinishItemList(form, Mode, PrSetup);
}

} // namespace brumeo
