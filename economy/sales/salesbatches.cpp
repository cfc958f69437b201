#include "economy/sales/salesbatches.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "crops/rules/batchbuilder.h"
#include "crops/rules/batchorder.h"
#include "crops/rules/batchproposals.h"
#include "crops/rules/batchstate.h"
#include "economy/sales/nocasekey.h"
#include "economy/sales/salesimport.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"

#include <QSet>

namespace brumeo {

namespace {

// Thrown inside the transaction when the user abandons the run.
struct Abandoned {};

// The status line while a batch is handled.
QString BatchStatus(const QString &Code, const QString &ID)
{
    return ProgramText("Omgång %1 %2", "Batch %1 %2").arg(Code, ID);
}

struct Crop {
    QString HGrupp, IDK;
    int Sista = 0;
};

// The crop a code of the sales file names: the crop of the current house
// group, or under group "0" the first with that code in the crop order.
bool FindCrop(Connection &Conn, const QString &Code, Crop &Out)
{
    const QString group = Gnd.AktHusGrupp.str().trimmed();
    Statement q = Conn.prepare(QStringLiteral("SELECT HGrupp, IDK, Sista FROM Klt WHERE IDK=?"
                                              " AND (?='0' OR ?='' OR HGrupp=?) ORDER BY Rnum"
                                              " LIMIT 1"));
    q.bind({Code, group, group, group});
    if (!q.step())
        return false;
    Out = {q.columnText(0).trimmed(), q.columnText(1).trimmed(), static_cast<int>(q.columnInt(2))};
    return true;
}

QString BatchKey(const QString &IDK, const QString &ID)
{
    return NoCaseKey(IDK) + QChar(0x1F) + ID;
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
    void StandOn(const Crop &C) { klt_.Locate(QStringLiteral("HGrupp;IDK"), {C.HGrupp, C.IDK}); }

private:
    Dataset &klt_;
    bool wasOpen_;
    int recnum_ = 0;
};

} // namespace

QString SalesBatchStatus(const SalesBatchResult &Result, const NewSalesBatches &Choice)
{
    const QString report = QString::fromLatin1(kNewBatchesReport);
    if (Result.OffWeekday == 0)
        return ProgramText("%1 omgångar skapade (se %2).", "%1 batches created (see %2).")
            .arg(Result.Made)
            .arg(report);
    const QString days = Choice.Weekdays.trimmed().isEmpty()
                             ? ProgramText("inga valda", "none chosen")
                             : Choice.Weekdays.trimmed();
    if (Result.Made == 0)
        return ProgramText("Inga omgångar skapade: de %1 som saknas slutar på andra veckodagar än "
                           "de valda (%2) (se %3).",
                           "No batch created: the %1 missing batches end on other weekdays than "
                           "those chosen (%2) (see %3).")
            .arg(Result.OffWeekday)
            .arg(days)
            .arg(report);
    return ProgramText("%1 omgångar skapade; %2 slutar på andra veckodagar än de valda (%3) "
                       "(se %4).",
                       "%1 batches created; %2 end on other weekdays than those chosen (%3) "
                       "(see %4).")
        .arg(Result.Made)
        .arg(Result.OffWeekday)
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
    QSet<QString> batches;
    {
        Statement q = conn.prepare(QStringLiteral("SELECT IDK, ID FROM Omg"));
        while (q.step())
            batches.insert(BatchKey(q.columnText(0), q.columnText(1)));
    }
    CropCursor crops(Mast.TbKlt);
    const int seqPos = OmgSeqPos;
    const bool templates = Gnd.MallTyp != 0;
    bool abandoned = false;
    try {
        ChangeDatabaseAndHeader(conn, [&] {
            QString previousCode;
            bool templateLoaded = false;
            for (const SalesLine &line : Lines) {
                Crop crop;
                if (!FindCrop(conn, line.IDK, crop))
                    continue;
                const QString code = line.IDK;
                const QString id = SalesBatchID(line, Today, Gnd.PeriodsPerYear);
                if (conn.queryValue(QStringLiteral("SELECT 1 FROM Odl WHERE HGrupp=? AND IDK=?"),
                                    {crop.HGrupp, crop.IDK})
                        .isNull()) {
                    if (AskYes(ProgramText("Mall saknas för kultur %1", "No growing template for crop %1").arg(code)))
                        continue;
                    throw Abandoned{};
                }
                if (code != previousCode) {
                    templateLoaded = DataModule3->LoadOdl(crop.IDK);
                    crops.StandOn(crop);
                    previousCode = code;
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
                const bool exists = batches.contains(BatchKey(crop.IDK, id));
                // A period off the time axis is no batch the template can
                // give: reported without asking it.
                const bool fits = timedCode != 0 && !startText.isEmpty() && !endText.isEmpty()
                                  && K.KollaMallVardenK(timedText, startText, endText);
                if (!fits) {
                    result.Report << code + id
                                         + QString::fromUtf8(
                                             exists ? " finns i plan men stämmer ej med mall"
                                                    : " stämmer ej med mall");
                    continue;
                }
                if (exists)
                    continue;

                int place = 0;
                const QVariant last = conn.queryValue(
                    QStringLiteral("SELECT MAX(Rnum) FROM Omg WHERE HGrupp=? AND IDK=?"),
                    {crop.HGrupp, crop.IDK});
                if (last.isNull()) {
                    const OrderAnswer answer = AskPlace ? AskPlace() : OrderAnswer{};
                    if (!answer.ok || answer.Pos < 1)
                        throw Abandoned{};
                    place = answer.Pos;
                } else {
                    place = last.toInt() + 1;
                }
                const int omgNr =
                    conn.queryValue(QStringLiteral("SELECT COALESCE(MAX(OmgNr), 0) FROM Omg"
                                                   " WHERE HGrupp=? AND IDK=?"),
                                    {crop.HGrupp, crop.IDK})
                        .toInt()
                    + 1;
                ShowStatus(ProgramText("Omgång %1 %2 skapas. Vänta .....",
                                       "Batch %1 %2 is being made. Wait .....")
                               .arg(code, id));
                bool usable = !templates;
                if (templates) {
                    if (OdlCacheKey.trimmed().compare(crop.IDK, Qt::CaseInsensitive) != 0)
                        templateLoaded = DataModule3->LoadOdl(crop.IDK);
                    usable = templateLoaded;
                }
                const bool dayAllowed = WeekdayChosen(Choice.Weekdays, endText);
                if (usable && !dayAllowed) {
                    ++result.OffWeekday;
                    result.Report << code + id + QString::fromUtf8(" slutar ej på vald veckodag");
                }
                if (!usable || !dayAllowed || BatchLimitReached()) {
                    ShowStatus(BatchStatus(code, id));
                    continue;
                }

                // The batch and its room in the order together: a batch the
                // template cannot time after all leaves nothing behind.
                Transaction batchTx(conn);
                conn.execute(QStringLiteral("UPDATE Omg SET Rnum = Rnum + 1 WHERE Rnum >= ?"),
                             {place});
                OmgSeqPos = place;
                K.OrgRecNum = 0;
                K.NyOmgNr = omgNr;
                K.PositionOn(0);
                K.TbOmgK.Insert();
                K.TbOmgK.FieldByName(QStringLiteral("HGrupp")).SetAsString(crop.HGrupp);
                K.TbOmgK.FieldByName(QStringLiteral("IDK")).SetAsString(crop.IDK);
                if (!templates) {
                    K.TbOmgK.FieldByName(QStringLiteral("TmSStart")).SetAsString(startText);
                    K.TbOmgK.FieldByName(QStringLiteral("TmSSlut")).SetAsString(endText);
                    K.TbOmgK.FieldByName(QStringLiteral("Antal")).SetAsFloat(Choice.Antal);
                }
                K.TbOmgK.Post();
                K.MakeDefaultOmgLines(crop.Sista);
                if (templates
                    && !K.HamtaMallVardenK(timedCode, true, Choice.Antal,
                                           QStringLiteral("MastData"))) {
                    batchTx.rollback();
                    K.TbOmgK.Close();
                    result.Report << code + id + QString::fromUtf8(" stämmer ej med mall");
                    continue;
                }
                batchTx.commit();
                K.TbOmgK.Close();
                if (templates)
                    ++Gnd.GN[kGNBatches].L;
                ++Gnd.GN[kGNBatches].N;
                ++result.Made;
                batches.insert(BatchKey(crop.IDK, id));
                result.Report << code + id + QStringLiteral(" skapad");
                ShowStatus(BatchStatus(code, id));
            }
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
    if (abandoned)
        return SalesBatchResult{};
    if (result.Made > 0)
        ReloadBatchList();
    result.Done = true;
    return result;
}

} // namespace brumeo
