/*
 * Prints the daily sowing plans. A SowingPlan collects the trays each batch sown in the span needs
 * into columns indexed by day of the span, either per crop, per product or for every crop of the
 * plan. Columns gather until a block is full, eight or sixteen, and are then written as pages with
 * one row per period. Every printed row also goes into the CSV text held in file_. Run opens the
 * document, collects inside one read pass, writes the last block and closes the document, and only
 * then writes the text file and reports problems. SowingNote builds the note shown on the day
 * before a sowing.
 */
#include "print/lists/sowingplans.h"

#include "core/db/maindatamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/cropnames.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/time/period.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/transaction.h"
#include "print/core/utskrifter.h"
#include "print/economic/csvtext.h"
#include "print/lists/listcells.h"
#include "print/lists/listplan.h"

#include <QDate>
#include <QDir>
#include <QStringList>

#include <optional>
#include <vector>

namespace brumeo {

namespace {

// Printout number passed to every page headline.
constexpr int kSowingPlanNr = 17;
// Bit in Gnd.UtskriftFlags that switches the portrait list from crops to products.
constexpr int kSowingPerProductFlag = 17;

// One crop (or product) column of a block: trays and the batch sown last
// per day of the span (index 1..span). A crop whose code another crop of
// the list has carries its lane ("(bana 1)"), which its heading names.
struct SowingColumn {
    QString name;
    QString lane;
    std::vector<double> trays;
    std::vector<QString> ids;
};

class SowingPlan {
public:
    SowingPlan(TUtskrifter &form, bool wholePlan, const QString &VBeg, const QString &VEnd)
        : form_(form), e_(form.VPEngine1), wholePlan_(wholePlan), VBeg_(VBeg.trimmed()),
          VEnd_(VEnd.trimmed()), maxColumns_(wholePlan ? 16 : 8)
    {}

    void Run(int Mode, bool PrSetup)
    {
        const PrintoutOptions o = StartList(form_, Printout::SowingAndPlanting, kSowingPerProductFlag);
        // The per-product choice applies only to the portrait list; the whole-plan list always
        // goes by crop.
        perProduct_ = !wholePlan_ && Gnd.UtskriftFlags.contains(kSowingPerProductFlag);
        OpenListDoc(form_, Mode, wholePlan_);
        beg_ = PeriodTextToIndex(VBeg_);
        const int end = PeriodTextToIndex(VEnd_);
        // span_ counts the periods from the first to the last: beg_ 10 and end 16 give 7. An
        // unknown first period, or an end before the beginning, gives 0, so Book rejects every
        // batch and only the heading page is printed.
        span_ = beg_ >= 1 && end >= beg_ ? end - beg_ + 1 : 0;

        // The walk reads in one read transaction, not a lock per statement.
        std::optional<ReadPass> pass(std::in_place, MastData->ADOConn);
        if (wholePlan_)
            CollectPlanCrops();
        else if (perProduct_)
            CollectProducts(o.Alla);
        else
            CollectGroupCrops(o.Alla);
        // The last block holds fewer than maxColumns_ columns and has not been written yet.
        if (!columns_.empty())
            Flush();
        if (pages_ == 0)
            PageHead(); // no crop sown in the span: the heading page says so
        // The read pass ends before the document is refreshed and closed.
        pass.reset();

        e_.RefreshDoc();
        form_.CloseVPEDoc(Mode, PrSetup);
        form_.CloseSettings();
        // The text file is written after the printout is closed, so any message comes after it.
        Report();
    }

private:
    // ---- collecting ----

    void CollectGroupCrops(bool Alla)
    {
        const PlanBatches planBatches;
        const ListedCropNames names;
        for (const int j : ListedCrops(Alla)) {
            // Crops whose row cannot be read are left out. ReadKlt loads CurrentCrop, whose code
            // and plants per tray the batches below use.
            if (!DataModule3->ReadKlt(CropList[j].Rnum))
                continue;
            const QString code = CurrentCrop.ID.trimmed();
            // The crop's work rows are loaded before its batches are read.
            DataModule3->LoadArbRader(code);
            SowingColumn column = NewColumn(code, names.Lane(CropList[j].HGrupp, CropList[j].IDK));
            for (const int i : planBatches.OfCrop(CropList[j]))
                if (ReadListBatch(i) && CurrentBatch.Antal > 0)
                    Book(column, CurrentBatch.TmSStart, CurrentBatch.ID, CurrentBatch.Antal,
                         CurrentCrop.AntPerBratt, code);
            // A column with no batch booked in the span is dropped there.
            AddColumn(std::move(column));
        }
    }

    void CollectProducts(bool Alla)
    {
        const PlanBatches planBatches;
        for (const int i : ListedProducts(Alla)) {
            const QString code = ProductList[i].ProduktKod.trimmed();
            SowingColumn column = NewColumn(code);
            // A product's batches are booked with CurrentCrop as it stands after each batch is
            // read, and a missing tray count is noted under that crop's code.
            for (const int b : planBatches.OfProduct(code))
                if (ReadListBatch(b) && CurrentBatch.Antal > 0)
                    Book(column, CurrentBatch.TmSStart, CurrentBatch.ID, CurrentBatch.Antal,
                         CurrentCrop.AntPerBratt, CurrentCrop.ID.trimmed());
            AddColumn(std::move(column));
        }
    }

    // Every crop of the plan with its batches sown in the span, a crop
    // keyed by its house group and code.
    void CollectPlanCrops()
    {
        Dataset &crops = form_.ADOQuery2;
        Dataset &batches = form_.ADOQuery1;
        OpenSQL(crops, QStringLiteral("SELECT Rnum, HGrupp, IDK, Vald, Namn FROM Klt ORDER BY Rnum"));
        // First pass: the key of every crop, so that SharedCodes can mark crops sharing their code
        // before any column is made.
        std::vector<std::pair<QString, QString>> keys;
        for (crops.First(); !crops.Eof(); crops.Next())
            keys.emplace_back(crops.FieldByName(QStringLiteral("HGrupp")).AsString(),
                              crops.FieldByName(QStringLiteral("IDK")).AsString());
        const std::vector<bool> shared = SharedCodes(keys);
        std::size_t k = 0;
        // Second pass over the same rows in the same Rnum order, so k stays aligned with keys and
        // shared.
        for (crops.First(); !crops.Eof(); crops.Next(), ++k) {
            const QString code = crops.FieldByName(QStringLiteral("IDK")).AsString().trimmed();
            // The query already limits starts to the span, compared as text, and to quantities
            // above 0; Book still checks the period index.
            OpenSQL(batches,
                    QStringLiteral("SELECT Omg.ID, Omg.TmSStart, Omg.Antal, Klt.AntPerBratt"
                                   " FROM Klt INNER JOIN Omg ON Klt.IDK = Omg.IDK"
                                   " AND Klt.HGrupp = Omg.HGrupp"
                                   " WHERE Klt.IDK = ? AND Klt.HGrupp = ?"
                                   " AND Omg.TmSStart >= ? AND Omg.TmSStart <= ?"
                                   " AND Omg.Antal > 0 ORDER BY Omg.Rnum"),
                    {code, crops.FieldByName(QStringLiteral("HGrupp")).AsString(), VBeg_, VEnd_});
            SowingColumn column = NewColumn(
                code, shared[k] ? CodeWithLane(keys[k].first, QString()).trimmed() : QString());
            for (batches.First(); !batches.Eof(); batches.Next())
                Book(column, batches.FieldByName(QStringLiteral("TmSStart")).AsString(),
                     batches.FieldByName(QStringLiteral("ID")).AsString(),
                     batches.FieldByName(QStringLiteral("Antal")).AsFloat(),
                     batches.FieldByName(QStringLiteral("AntPerBratt")).AsFloat(), code);
            // Closed before the next crop reopens the same dataset.
            batches.Close();
            AddColumn(std::move(column));
        }
        crops.Close();
    }

    SowingColumn NewColumn(const QString &name, const QString &lane = QString()) const
    {
        // Both vectors are indexed by day of the span, 1..span_; index 0 is not used.
        return {name, lane, std::vector<double>(std::size_t(span_) + 2, 0.0),
                std::vector<QString>(std::size_t(span_) + 2)};
    }

    // A batch sown within the span counts for its column; its trays are
    // its plants over the crop's plants per tray.
    void Book(SowingColumn &column, const QString &TmSStart, const QString &ID, double Antal,
              double AntPerBratt, const QString &crop)
    {
        const int start = PeriodTextToIndex(TmSStart.trimmed());
        // p is the day's place in the span: with beg_ 10, a start in period 12 gives p 3.
        const int p = start - beg_ + 1;
        if (start < 1 || p < 1 || p > span_)
            return;
        // A batch in the span books its column even when its trays cannot be counted, so the crop
        // keeps a column with blank cells.
        booked_ = true;
        // Batches of the same day add their trays; the identifier kept is the last one booked.
        column.ids[std::size_t(p)] = ID.trimmed();
        if (AntPerBratt > 0)
            column.trays[std::size_t(p)] += Antal * 1000 / AntPerBratt;
        else if (!withoutTrays_.contains(crop))
            withoutTrays_ << crop;
    }

    void AddColumn(SowingColumn &&column)
    {
        // booked_ tells whether the column just collected got any batch; it is cleared for the
        // next column.
        if (!booked_)
            return;
        booked_ = false;
        columns_.push_back(std::move(column));
        // A full block is written at once, which clears the columns.
        if (int(columns_.size()) == maxColumns_)
            Flush();
    }

    // ---- writing ----

    void Flush()
    {
        PageHead();
        for (int p = 1; p <= span_; ++p)
            DayRow(p);
        columns_.clear();
    }

    void PageHead()
    {
        if (wholePlan_)
            form_.HeadlineL(QStringLiteral("Sålista per Kultur"), kSowingPlanNr, pages_);
        else
            form_.Headline(perProduct_ ? QStringLiteral("Planteringslista per Produkt")
                                       : QStringLiteral("Sålista per Kultur"),
                           kSowingPlanNr, pages_);
        const double headH = 2 * StartListLines(form_);
        e_.TextAlignment(wholePlan_ ? AlignCentred : AlignLeft);
        e_.WriteBox(PosLeftMargin, PosPrevBottom, -300, headH, QStringLiteral("\n\rSådag"));
        e_.TextAlignment(AlignCentred);
        // The code on two lines of eight characters, or on the first with
        // the lane on the second.
        for (const SowingColumn &c : columns_)
            e_.WriteBox(PosPrevRight, PosPrevTop, -150, PosPrevBottom,
                        c.name.left(8) + QStringLiteral("\n\r")
                            + (c.lane.isEmpty() ? c.name.mid(8, 8) : c.lane));
        if (!wholePlan_)
            e_.WriteBox(PosPrevRight, PosPrevTop, -150, PosPrevBottom, QStringLiteral("\n\rDatum"));
        e_.RefreshDoc();
        lines_ = 0;
        // Landscape rows are twice as high, so a sowing note fits on the second line of an empty
        // cell.
        rowH_ = (wholePlan_ ? 2 : 1) * form_.LineHeight;
    }

    void DayRow(int p)
    {
        // A page takes 14 double rows in landscape or 56 rows in portrait before the heading is
        // repeated.
        if (lines_ > (wholePlan_ ? 13 : 55))
            PageHead();
        ++lines_;
        // A row is a period of the plan; in a plan of weeks or months it
        // stands on the period's first day.
        const TimeAxisType &period = TimeAxis[beg_ + p - 1];
        const Day first = Period::OfPlanCode(period.W).FirstDay();
        QString weekday = first.WeekdayName();
        // The week number is added only when the first day is weekday 0.
        if (first.IsValid() && first.Weekday() == 0)
            weekday += QStringLiteral(" v. ") + QString::number(first.Week().Number());
        const QString date = first.LongDateText();

        if (wholePlan_) {
            e_.TextAlignment(AlignRight);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -150, rowH_, date);
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosPrevRight, PosPrevTop, -150, rowH_, weekday);
            file_ << weekday;
        } else {
            const QString label = period.TmSW + QStringLiteral("  ") + weekday;
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosLeftMargin, PosPrevBottom, -300, rowH_, label);
            file_ << label;
        }

        for (const SowingColumn &c : columns_) {
            const double trays = c.trays[std::size_t(p)];
            // Cells with trays show the rounded whole number, both printed and in the file.
            if (trays > 0) {
                const QString text = Whole(trays);
                e_.TextAlignment(AlignRight);
                e_.WriteBox(PosPrevRight, PosPrevTop, -150, PosPrevBottom, text);
                file_ << text;
                continue;
            }
            QString note = QStringLiteral(" ");
            // An empty day before a sowing shows a note from the next day's batch. In landscape
            // the note goes below the line. The note is printed only, and the file gets an empty
            // field. A next day with no counted trays gives no note.
            if (p < span_ && c.trays[std::size_t(p) + 1] > 0) {
                const QString next = SowingNote(c.ids[std::size_t(p) + 1]);
                if (!next.isEmpty())
                    note = wholePlan_ ? QStringLiteral("\n\r") + next : next;
            }
            e_.TextAlignment(AlignLeft);
            e_.WriteBox(PosPrevRight, PosPrevTop, -150, PosPrevBottom, note);
            file_ << QStringView();
        }

        e_.TextAlignment(AlignLeft);
        // Portrait rows end with the date and the day's batch identifiers. Landscape rows print
        // the date first but write it last in the file, after the cells.
        if (!wholePlan_) {
            e_.WriteBox(PosPrevRight, PosPrevTop, -150, PosPrevBottom, date);
            file_ << date;
            QStringList ids;
            for (const SowingColumn &c : columns_)
                if (!c.ids[std::size_t(p)].isEmpty())
                    ids << c.ids[std::size_t(p)];
            // The day's batches beside the date, wrapped at the right
            // margin when they do not fit on the line.
            if (!ids.isEmpty())
                e_.WriteBox(PosPrevRight, PosPrevTop, PosRightMargin, PosFree,
                            ids.join(QStringLiteral("  ")));
            file_ << ids;
        } else {
            file_ << date;
        }
        file_.EndLine();
    }

    void Report()
    {
        // The file goes to the program folder, or to the current folder when none is set.
        const QString path =
            QDir(form_.ProgramFolder.isEmpty() ? QDir::currentPath() : form_.ProgramFolder)
                .filePath(QLatin1String(SowingListFileName));
        QStringList problems;
        // A write failure does not stop the report; its message is shown together with the missing
        // tray counts in one note.
        try {
            WriteCsvFile(path, file_.Bytes());
        } catch (const FileError &error) {
            problems << error.message();
        }
        if (!withoutTrays_.isEmpty())
            problems << ProgramText("Antal plantor per bricka saknas för ",
                                    "Plants per tray are missing for ")
                            + withoutTrays_.join(QStringLiteral(", "));
        if (!problems.isEmpty())
            ShowInfo(0, problems.join(QLatin1Char('\n')));
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    bool wholePlan_;
    QString VBeg_, VEnd_;
    int maxColumns_;
    bool perProduct_ = false;
    int beg_ = 0;
    int span_ = 0;
    bool booked_ = false;
    std::vector<SowingColumn> columns_;
    QStringList withoutTrays_;
    CsvText file_;
    int pages_ = 0;
    int lines_ = 0;
    double rowH_ = 0;
};

} // namespace

QString SowingNote(const QString &BatchID)
{
    const QString id = BatchID.trimmed();
    const Period first = Period::FromShortText(PlanPeriodKind(), QStringView(id).left(5));
    const Period second = Period::FromShortText(PlanPeriodKind(), QStringView(id).mid(6, 5));
    if (first.IsEmpty() || second.IsEmpty())
        return QString();
    // The day count is the difference of the two first days: a second period starting 21 days
    // after the first gives a note ending in "-21".
    return QStringLiteral("v.") + QString::number(second.FirstDay().HarvestWeek().Number())
           + QStringLiteral("-") + QString::number(second.FirstDay() - first.FirstDay());
}

void PlanteringsLista2(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup)
{
    SowingPlan(form, false, VBeg, VEnd).Run(Mode, PrSetup);
}

void PlanteringsLista3(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup)
{
    SowingPlan(form, true, VBeg, VEnd).Run(Mode, PrSetup);
}

} // namespace brumeo
