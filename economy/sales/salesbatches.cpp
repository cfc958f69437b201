#include "economy/sales/salesbatches.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/cropnames.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/model/templateschedule.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/batchroom.h"
#include "core/rules/batchwrites.h"
#include "core/time/periods.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchorder.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/batchstate.h"
#include "economy/sales/salesimport.h"
#include "economy/sales/salesmatch.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include "platform/text/language.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace brumeo {

namespace {

// Thrown inside the transaction when the user abandons the run.
struct Abandoned {};

// The status line while a batch is handled.
QString BatchStatus(const QString &Code, const QString &ID)
{
    return ProgramText("Omgång %1 %2", "Batch %1 %2").arg(Code, ID);
}

// The main data module's crop dataset as it was, put back afterwards: the
// run stands it on each crop so that its template view follows.
class CropCursor {
public:
    explicit CropCursor(Dataset &Klt) : klt_(Klt), wasOpen_(Klt.Active())
    {
        if (wasOpen_ && !klt_.IsEmpty())
            recnum_ = klt_.FieldByName(QStringLiteral("Recnum")).AsInteger();
        if (!wasOpen_)
            klt_.Open();
        else
            klt_.Requery();
    }
    ~CropCursor()
    {
        try {
            if (!wasOpen_)
                klt_.Close();
            else if (klt_.Active())
                klt_.Locate(QStringLiteral("Recnum"), recnum_);
        } catch (...) {}
    }
    CropCursor(const CropCursor &) = delete;
    CropCursor &operator=(const CropCursor &) = delete;
    void StandOn(const SalesCrop &C)
    {
        klt_.Locate(QStringLiteral("HGrupp;IDK"), {C.HGrupp, C.IDK});
    }

private:
    Dataset &klt_;
    bool wasOpen_;
    int recnum_ = 0;
};

// Whether the report names the lane of a line's crops: where the code is
// more than one lane's, or only another lane's than the current one.
bool NameSalesLane(const std::vector<SalesCrop> &Lanes)
{
    return Lanes.size() > 1 || (!Lanes.empty() && !Lanes.front().InGroup);
}

// "bana 2", "banorna 1, 2" as the report (in Swedish) names them: in the
// lanes' own order, whichever lane is current (tried first).
QString SalesLanesText(const std::vector<SalesCrop> &Lanes)
{
    QStringList groups;
    for (const SalesCrop &c : Lanes)
        groups << c.HGrupp;
    std::sort(groups.begin(), groups.end(), [](const QString &a, const QString &b) {
        bool numberA = false, numberB = false;
        const int na = a.toInt(&numberA), nb = b.toInt(&numberB);
        if (numberA && numberB && na != nb)
            return na < nb;
        return a < b;
    });
    return LanesText(groups, false);
}

// Whether the crop's development-time table has a row for the harvest week
// Week.
bool LaneHasDevelopmentRow(Connection &Conn, const SalesCrop &Crop, const QString &Week)
{
    return !Conn.queryValue(QStringLiteral("SELECT 1 FROM UtvTidRad WHERE IDK=? AND HGrupp=?"
                                           " AND TmSTPkt=? LIMIT 1"),
                            {Crop.IDK, Crop.HGrupp, Week})
                .isNull();
}

} // namespace

QString SalesBatchStatus(const SalesBatchResult &Result, const NewSalesBatches &Choice)
{
    const QString report = QString::fromLatin1(kNewBatchesReport);
    const CountTexts made = {"%1 omgång skapad", "%1 batch created", "%1 omgångar skapade",
                             "%1 batches created"};
    if (Result.OffWeekday == 0)
        return made.Of(Result.Made) + ProgramText(" (se %1).", " (see %1).").arg(report);
    const QString days = Choice.Weekdays.trimmed().isEmpty()
                             ? ProgramText("inga valda", "none chosen")
                             : Choice.Weekdays.trimmed();
    if (Result.Made == 0)
        return CountTexts{"Ingen omgång skapad: den %1 som saknas slutar på en annan veckodag än "
                          "de valda (%2) (se %3).",
                          "No batch created: the %1 missing batch ends on another weekday than "
                          "those chosen (%2) (see %3).",
                          "Inga omgångar skapade: de %1 som saknas slutar på andra veckodagar än "
                          "de valda (%2) (se %3).",
                          "No batch created: the %1 missing batches end on other weekdays than "
                          "those chosen (%2) (see %3)."}
            .Of(Result.OffWeekday)
            .arg(days)
            .arg(report);
    return made.Of(Result.Made) + QStringLiteral("; ")
           + CountTexts{"%1 slutar på en annan veckodag än de valda (%2) (se %3).",
                        "%1 ends on another weekday than those chosen (%2) (see %3).",
                        "%1 slutar på andra veckodagar än de valda (%2) (se %3).",
                        "%1 end on other weekdays than those chosen (%2) (see %3)."}
                 .Of(Result.OffWeekday)
                 .arg(days)
                 .arg(report);
}

SalesBatchResult MakeMissingBatches(TMastData &Mast, TKData &K, const std::vector<SalesLine> &Lines,
                                    QDate Today, const NewSalesBatches &Choice,
                                    const AskBatchPlace &AskPlace, const QString &Folder)
{
    Connection &conn = Mast.ADOConn;
    SalesBatchResult result;
    if (conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM Klt")).toInt() == 0) {
        result.Done = true;
        return result;
    }
    // A line's batch is the one of its code and ID in whichever lane holds
    // it: a batch any lane holds is not missing.
    SalesBatchIndex batches(conn);
    CropCursor crops(Mast.TbKlt);
    const int seqPos = OmgSeqPos;
    const bool templates = Gnd.MallTyp != 0;
    const int held = PlanBatchCount(conn);
    QString refusal; // why the batches made are not kept
    bool abandoned = false;
    try {
        ChangeDatabaseAndHeader(conn, [&] {
            // The crop whose template is loaded (none yet) and whether its
            // load succeeded.
            std::optional<std::pair<QString, QString>> loadedCrop;
            bool templateLoaded = false;
            const auto loadTemplate = [&](const SalesCrop &Crop) {
                templateLoaded = DataModule3->LoadOdl(Crop.IDK, Crop.HGrupp);
                loadedCrop = std::pair{Crop.HGrupp, Crop.IDK};
            };
            // A crop's template loaded and its row current, unless they are.
            const auto takeCrop = [&](const SalesCrop &Crop) {
                if (loadedCrop != std::pair{Crop.HGrupp, Crop.IDK}
                    || OdlCacheKey.trimmed().compare(Crop.IDK, Qt::CaseInsensitive) != 0)
                    loadTemplate(Crop);
                crops.StandOn(Crop);
            };
            for (const SalesLine &line : Lines) {
                // Each lane holding the code, the current one first, with a
                // template of its own.
                std::vector<SalesCrop> lanes = SalesCropsOf(conn, line.IDK);
                if (lanes.empty())
                    continue;
                const bool nameLane = NameSalesLane(lanes);
                const QString code = line.IDK;
                const QString id = SalesBatchID(line, Today, Gnd.PeriodsPerYear);
                std::erase_if(lanes, [&](const SalesCrop &c) { return !SalesCropHasTemplate(conn, c); });
                if (lanes.empty()) {
                    if (AskYes(ProgramText("Mall saknas för kultur %1",
                                           "No growing template for crop %1")
                                   .arg(code)))
                        continue;
                    throw Abandoned{};
                }
                const QString startShort = id.left(5);
                const QString endShort = id.mid(6);
                const QString startText = ShortToPeriodText(startShort);
                const QString endText = ShortToPeriodText(endShort);
                // A template that gives the start week is timed from the
                // start, every other one from the end.
                const bool fromStart = Gnd.MallTyp == 2;
                const QString timedText = fromStart ? startText : endText;
                const int timedCode = ShortTextToCode(fromStart ? startShort : endShort);
                const bool exists = batches.Contains(code, id);
                const QString notAsTemplate =
                    code + id
                    + QString::fromUtf8(exists ? " finns i plan men stämmer ej med mall"
                                               : " stämmer ej med mall")
                    + (nameLane ? QStringLiteral(" (%1)").arg(SalesLanesText(lanes)) : QString());
                // A period off the time axis is no batch a template can give:
                // reported without asking one.
                if (timedCode == 0 || startText.isEmpty() || endText.isEmpty()) {
                    result.Report << notAsTemplate;
                    continue;
                }
                // A development-time table gives a batch harvested in a week
                // it has a row for: the lanes without one are passed over
                // where another lane has it.
                if (Gnd.MallTyp == 4) {
                    std::vector<SalesCrop> timed = lanes;
                    const QString week = HarvestWeekText(timedCode, Gnd.PeriodsPerYear);
                    std::erase_if(timed, [&](const SalesCrop &c) {
                        return !LaneHasDevelopmentRow(conn, c, week);
                    });
                    if (!timed.empty())
                        lanes = std::move(timed);
                }
                const bool dayAllowed = WeekdayChosen(Choice.Weekdays, endText);

                // Makes the line's batch in Crop's lane at Place in the batch
                // order, timed by its template; true when the timing gives
                // the line's identifier. The dry run does not time every
                // template (development times are not asked) and checks the
                // start of row 1, not of the start row: only the batch made
                // tells which lane's template gives it.
                const auto makeBatch = [&](const SalesCrop &Crop, int Place, int OmgNr) {
                    MakeRoomInOrder(conn, Place);
                    OmgSeqPos = Place;
                    K.OrgRecNum = 0;
                    K.NyOmgNr = OmgNr;
                    K.PositionOn(0);
                    K.TbOmgK.Insert();
                    K.TbOmgK.FieldByName(QStringLiteral("HGrupp")).SetAsString(Crop.HGrupp);
                    K.TbOmgK.FieldByName(QStringLiteral("IDK")).SetAsString(Crop.IDK);
                    if (!templates) {
                        K.TbOmgK.FieldByName(QStringLiteral("TmSStart")).SetAsString(startText);
                        K.TbOmgK.FieldByName(QStringLiteral("TmSSlut")).SetAsString(endText);
                        K.TbOmgK.FieldByName(QStringLiteral("Antal")).SetAsFloat(Choice.Antal);
                    }
                    K.TbOmgK.Post();
                    K.MakeDefaultOmgLines(Crop.Sista);
                    return (!templates
                            || K.HamtaMallVardenK(timedCode, true, Choice.Antal,
                                                  QStringLiteral("MastData")))
                           && K.TbOmgK.FieldByName(QStringLiteral("ID")).AsString().trimmed() == id;
                };

                // A batch the template times against the rule of a batch's
                // time points (a move after the end) is refused by the plan's
                // database: the line is reported with the refusal and the
                // next lane, then the next line, is tried. None: refused.
                QString timesRefused;
                const auto tryBatch = [&](const SalesCrop &Crop, int Place,
                                          int OmgNr) -> std::optional<bool> {
                    try {
                        return makeBatch(Crop, Place, OmgNr);
                    } catch (const DbError &e) {
                        if (!e.refusedByRule())
                            throw;
                        if (K.TbOmgK.State() == DatasetState::Insert
                            || K.TbOmgK.State() == DatasetState::Edit)
                            K.TbOmgK.Cancel();
                        timesRefused = e.message();
                        return std::nullopt;
                    }
                };

                // The lanes in turn, until one's template gives the batch:
                // whether a dry run gave it (fits), a batch was made that
                // the template timed otherwise (tried), and the batch made.
                bool fits = false, tried = false;
                int recnum = 0;
                const SalesCrop *madeIn = nullptr;
                for (const SalesCrop &c : lanes) {
                    takeCrop(c);
                    if (!K.KollaMallVardenK(timedText, startText, endText))
                        continue;
                    fits = true;
                    if (exists)
                        break;
                    // A template that cannot be loaded is not used.
                    if (templates && !templateLoaded)
                        continue;
                    if (!dayAllowed) {
                        ++result.OffWeekday;
                        result.Report
                            << code + id + QString::fromUtf8(" slutar ej på vald veckodag");
                        break;
                    }
                    ShowStatus(ProgramText("Omgång %1 %2 skapas. Vänta .....",
                                           "Batch %1 %2 is being made. Wait .....")
                                   .arg(code, id));
                    const int omgNr = NextBatchNumber(conn, c.HGrupp, c.IDK);
                    const QVariant last = conn.queryValue(
                        QStringLiteral("SELECT MAX(Rnum) FROM Omg WHERE HGrupp=? AND IDK=?"),
                        {c.HGrupp, c.IDK});
                    int place = last.isNull() ? 0 : last.toInt() + 1;
                    if (place == 0) {
                        // The first batch of the crop: its place is asked only
                        // of the lane that gives it. Where another lane is
                        // left to try, the batch is made once after every
                        // other to see whether this lane's template gives it.
                        if (&c != &lanes.back()) {
                            Transaction probe(conn);
                            const std::optional<bool> gives = tryBatch(
                                c,
                                conn.queryValue(QStringLiteral("SELECT COALESCE(MAX(Rnum), 0) + 1"
                                                               " FROM Omg"))
                                    .toInt(),
                                omgNr);
                            probe.rollback();
                            K.TbOmgK.Close();
                            if (!gives.value_or(false)) {
                                tried = true;
                                continue;
                            }
                        }
                        const OrderAnswer answer = AskPlace ? AskPlace() : OrderAnswer{};
                        if (!answer.ok || answer.Pos < 1)
                            throw Abandoned{};
                        place = answer.Pos;
                        // A message box between may have loaded another
                        // template.
                        takeCrop(c);
                    }
                    // The batch and its room in the order together: a batch
                    // the template cannot time after all, or times to other
                    // periods than the line's, leaves nothing behind.
                    Transaction batchTx(conn);
                    if (!tryBatch(c, place, omgNr).value_or(false)) {
                        batchTx.rollback();
                        K.TbOmgK.Close();
                        tried = true;
                        continue;
                    }
                    recnum = K.TbOmgK.FieldByName(QStringLiteral("Recnum")).AsInteger();
                    // Made from the sales file, the batch is one of its
                    // batches: it carries the line's figures as an import
                    // gives them.
                    const GrownQuantity grown = GrownQuantityOf(line);
                    conn.execute(
                        QStringLiteral("UPDATE Omg SET ResR4=?, ResR5=?, ResStr1=? WHERE Recnum=?"),
                        {grown.Thousands, static_cast<double>(line.Ordered) / 1000, grown.Status,
                         recnum});
                    batchTx.commit();
                    K.TbOmgK.Close();
                    madeIn = &c;
                    break;
                }
                if (!fits || (tried && !madeIn))
                    result.Report << notAsTemplate
                                         + (timesRefused.isEmpty() || madeIn
                                                ? QString()
                                                : QStringLiteral(": ") + timesRefused);
                if (madeIn) {
                    if (templates)
                        ++Gnd.GN[kGNBatches].L;
                    ++Gnd.GN[kGNBatches].N;
                    ++result.Made;
                    batches.Add(code, id, {recnum, madeIn->HGrupp});
                    result.Report << code + id + QStringLiteral(" skapad")
                                         + (nameLane
                                                ? QStringLiteral(" i ") + SalesLanesText({*madeIn})
                                                : QString());
                }
                ShowStatus(BatchStatus(code, id));
            }
            // The batches the file lacks are made all or none: counted as
            // they are made, they are given up together when they do not
            // fit the plan.
            refusal = BatchRoomRefusal(ProgramText("Skapa nya omgångar", "Create new batches"),
                                       {held, 0, result.Made});
            if (!refusal.isEmpty())
                throw Abandoned{};
            if (result.Made > 0) {
                PackaRnum();
                MarkPlanQuantitiesChanged();
            }
            WriteSalesReport(
                Folder, kNewBatchesReport,
                QString::fromUtf8("Omgångar som skapats automatiskt i den mån dat varit möjligt"),
                result.Report);
        });
    } catch (const Abandoned &) {
        abandoned = true;
    } catch (...) {
        OmgSeqPos = seqPos;
        K.TbOmgK.Close();
        ShowStatus(QString());
        throw;
    }
    OmgSeqPos = seqPos;
    K.TbOmgK.Close();
    ShowStatus(QString());
    if (abandoned) {
        if (!refusal.isEmpty())
            ShowInfoText(refusal);
        return SalesBatchResult{};
    }
    if (result.Made > 0)
        ReloadBatchList();
    result.Done = true;
    return result;
}

} // namespace brumeo
