/*
 * Prints the work-list walk either as a paged document or as CSV lines. For each period the walk
 * calls StartPeriod, then StartBatch and Line for each batch, ends task lines with TaskLineEnd and
 * sales or routine lines with ContinuousLineEnd, and ends the period with EndPeriod. Both writers
 * leave a task line open after Line, so the line-end call can add the temperature or tractor
 * figure to it. WorkListDocument counts lines in lines_ to start new pages and adds up range
 * totals for Finish. WorkListCsv ends a line only at the line-end calls, tracked by lineOpen_.
 */
#include "print/work/worklistwriters.h"

#include "core/planfile/planheader.h"
#include "core/time/periodlabels.h"
#include "core/time/timeaxis.h"
#include "print/core/columnwidths.h"
#include "print/core/utskrifter.h"
#include "print/economic/reportcells.h"

#include <algorithm>

namespace brumeo {

namespace {

// Lines on a page before the next batch or period starts a new one.
constexpr int kLinesPerPage = 50;
// The page header's printout number.
constexpr int kWorkListNumber = 9;
// The document cuts the move text to this length in its 390-wide cell; the CSV writes it whole.
constexpr int kMoveTextLength = 57;

// Printed under the "utfall" headings, a blank beside each calculated figure.
const QString kUnderline = QStringLiteral("______");

QString MoveText(const WorkBatchCells &Batch)
{
    return QStringLiteral("Flytta till hus  ") + Batch.MovedTo;
}

QString PeriodText(int Index)
{
    // Indices off the time axis give an empty period text instead of reading TimeAxis.
    return Index >= 1 && Index <= MaxTimeAxisPeriods ? TimeAxis[static_cast<std::size_t>(Index)].TmSW
                                                     : QString();
}

bool TractorSums(int Produktionstyp)
{
    // Only types 4 and 6 get tractor sums; type 5 still prints tractor hours on task lines, since
    // it lists no temperatures, but has no sum column.
    return Produktionstyp == 4 || Produktionstyp == 6;
}

QString AreaWord(int Produktionstyp)
{
    // Type 0 heads the houses column "på odlingsyta", types 4 and 6 "på fält", every other type "i
    // hus".
    if (Produktionstyp == 0)
        return QStringLiteral("på odlingsyta");
    if (TractorSums(Produktionstyp))
        return QStringLiteral("på fält");
    return QStringLiteral("i hus");
}

} // namespace

bool ListsTemperature(int Produktionstyp)
{
    // Types 4..6 list tractor hours in the last column instead of temperatures.
    return Produktionstyp < 4 || Produktionstyp > 6;
}

QString NightTemperatureText(double Nattemp, double PreviousNattemp)
{
    const QString now = GroupedNumber(Nattemp, 0) + QStringLiteral("°");
    // (18, -999) gives "18°"; (20, 18) gives "18° >20°".
    if (PreviousNattemp < -100)
        return now;
    return GroupedNumber(PreviousNattemp, 0) + QStringLiteral("° >") + now;
}

// ------------------------------------------------------------ document

WorkListDocument::WorkListDocument(TUtskrifter &form, WorkListKind kind, const QString &title)
    : form_(form), cells_(form), kind_(kind), title_(title)
{}

void WorkListDocument::Start()
{
    Heading();
}

void WorkListDocument::Heading()
{
    // Each heading resets lines_ to 0, which Line reads to repeat the period text on the page's
    // first line.
    form_.Headline(title_, kWorkListNumber, SidaNr_);
    lines_ = 0;
    cells_.Font(QStringLiteral("Arial Narrow"), 9);
    cells_.Left();
    cells_.LineCell(200, QString());
    const int type = Gnd.Produktionstyp;
    HeadingLine(
        {{140, PeriodColumnHeading(Gnd.PeriodsPerYear)},
         {360, QStringLiteral("Kultur")},
         {350, AreaWord(type)},
         {260, QStringLiteral("Moment")},
         {180, QStringLiteral("Tillgång")},
         {260, QStringLiteral("Kulturarbete")},
         {200, QStringLiteral("Skördearbete")},
         {200, ListsTemperature(type) ? QStringLiteral("Temperatur") : QStringLiteral("Traktor")}});
    HeadingLine({{1100, QString()},
                 {170, QStringLiteral("fast+eget")},
                 {280, QStringLiteral("beräknat   utfall")},
                 {240, QStringLiteral("beräknat   utfall")},
                 {150, ListsTemperature(type) ? QStringLiteral("ändring")
                                              : QStringLiteral("timmar")}});
}

void WorkListDocument::HeadingLine(const std::vector<std::pair<double, QString>> &Cells)
{
    // The headings' widths as given reach past the right margin: what they
    // need beyond it is taken from the widest.
    std::vector<double> widths;
    for (const auto &c : Cells)
        widths.push_back(c.first);
    const TVPEngine &e = form_.VPEngine1;
    // The given widths are fitted to the space between the margins before any cell is written.
    FitColumnWidths(widths, e.nRightMargin() - e.nLeftMargin());
    for (std::size_t k = 0; k < Cells.size(); ++k) {
        // The first cell opens a new line; the rest follow on it.
        if (k == 0)
            cells_.LineCell(widths[k], Cells[k].second);
        else
            cells_.Cell(widths[k], Cells[k].second);
    }
}

void WorkListDocument::Rule()
{
    TVPEngine &e = form_.VPEngine1;
    // A rule across the margins at the current text bottom.
    const double y = e.nBottom();
    e.Line(PosLeftMargin, y, PosRightMargin, y);
}

void WorkListDocument::Hours(double value)
{
    // Zero or negative hours leave the whole 280-wide pair blank, so later cells stay in their
    // columns.
    if (value > 0) {
        cells_.Cell(140, GroupedNumber(value, 1));
        cells_.Cell(140, kUnderline);
    } else {
        cells_.Cell(280, QString());
    }
}

void WorkListDocument::StartPeriod(int Index)
{
    periodText_ = PeriodText(Index);
    periodHasLine_ = false;
}

void WorkListDocument::StartBatch()
{
    // Pages break only at a batch start, here or in Line for the period's first batch, never
    // inside a batch's lines.
    if (lines_ > kLinesPerPage)
        Heading();
}

void WorkListDocument::Line(const WorkBatchCells &Batch, const WorkLine &Line)
{
    if (Batch.FirstOfBatch) {
        if (Batch.FirstOfPeriod) {
            Rule();
            form_.NewLine();
            if (++lines_ > kLinesPerPage) {
                Heading();
                lines_ = 1;
                Rule();
                form_.NewLine();
            }
            cells_.LineCell(140, periodText_);
        } else {
            // Later batches repeat the period only on a page's first line (lines_ 0 after a
            // heading), else a blank cell keeps the column.
            cells_.LineCell(140, lines_ == 0 ? periodText_ : QStringLiteral(" "));
        }
        // A crop or batch name wider than its column (a crop named with its
        // lane) takes its room from the houses column beside it, so that
        // the task and its hours stay under their headings.
        const double batchLeft = form_.VPEngine1.nRight();
        cells_.Cell(180, Batch.IDK);
        cells_.Cell(180, Batch.ID);
        // Names that fit their 180 each give the houses 710 - 360 = 350, the heading's houses
        // width; names spreading to 400 leave 310, never less than 20.
        cells_.Cell(std::max(20.0, 710 - (form_.VPEngine1.nRight() - batchLeft)), Batch.Houses);
        if (Batch.Move) {
            cells_.Cell(390, MoveText(Batch).left(kMoveTextLength));
            // The move counts as a line of its own: the batch's cells and the move text fill it.
            ++lines_;
        }
    } else {
        // Later lines of the batch start with one blank cell as wide as the period, crop and
        // houses columns together (140 + 360 + 350).
        cells_.LineCell(850, QString());
    }
    // Set even for a textless move line, so EndPeriod does not print the period text again before
    // the tending line.
    periodHasLine_ = true;
    // A move line ends here; text, hours and the line-end cells come only with text.
    if (Line.Text.isEmpty())
        return;
    cells_.Cell(340, Line.Text);
    cells_.Right();
    Hours(Line.Kulturtim);
    Hours(Line.Skordtim);
    ++lines_;
    cells_.Left();
}

void WorkListDocument::TaskLineEnd(double Nattemp, double PreviousNattemp, double Tractor)
{
    const int type = Gnd.Produktionstyp;
    cells_.Right();
    if (ListsTemperature(type)) {
        // A temperature is printed only when it differs from the row before; unchanged
        // temperatures leave the column blank.
        if (Nattemp != PreviousNattemp)
            cells_.Cell(120, NightTemperatureText(Nattemp, PreviousNattemp));
    } else if (Tractor > 0) {
        cells_.Cell(100, GroupedNumber(Tractor, 1));
    }
    cells_.Left();
}

void WorkListDocument::EndPeriod(int, const WorkPeriodSums &Sums)
{
    // The special list prints no tending or sum line per period; its sums only go into the range
    // totals.
    if (kind_ == WorkListKind::Special) {
        totalCulture_ += Sums.Culture;
        totalHarvest_ += Sums.Harvest;
        totalTractor_ += Sums.Tractor;
        return;
    }
    if (Sums.Passning != 0) {
        // A period with no line yet gets its own rule and period text before the tending line,
        // counted as two lines.
        if (!periodHasLine_) {
            lines_ += 2;
            Rule();
            form_.NewLine();
            cells_.LineCell(160, periodText_);
        } else {
            cells_.Cell(160, QString());
        }
        cells_.LineCell(140, QStringLiteral(" "));
        cells_.Cell(1050, QStringLiteral("Passning      "));
        cells_.Right();
        cells_.Cell(140, GroupedNumber(Sums.Passning, 1));
        cells_.Cell(140, kUnderline);
        cells_.Left();
        ++lines_;
    }
    // Tending hours count as culture work in the sum line and totals: Culture 12, Passning 5,
    // Harvest 3 print 17.0 culture and 3.0 harvest.
    const double culture = Sums.Culture + Sums.Passning;
    // Periods whose hours add up to zero or less get no sum line and add nothing to the totals,
    // not even their available labour.
    if (Sums.Passning + Sums.Culture + Sums.Harvest <= 0)
        return;
    ++lines_;
    cells_.LineCell(140, QStringLiteral(" "));
    cells_.Cell(910, QStringLiteral("SUMMA         "));
    cells_.Right();
    cells_.Cell(140, GroupedNumber(Sums.Available, 1));
    cells_.Cell(140, GroupedNumber(culture, 1));
    cells_.Cell(140, kUnderline);
    cells_.Cell(140, GroupedNumber(Sums.Harvest, 1));
    cells_.Cell(140, kUnderline);
    if (TractorSums(Gnd.Produktionstyp))
        cells_.Cell(140, GroupedNumber(Sums.Tractor, 1));
    cells_.Left();
    totalAvailable_ += Sums.Available;
    totalCulture_ += culture;
    totalHarvest_ += Sums.Harvest;
    totalTractor_ += Sums.Tractor;
}

void WorkListDocument::Finish(const QString &FromText, const QString &ToText)
{
    Rule();
    form_.NewLine();
    cells_.LineCell(140, QStringLiteral(" "));
    cells_.Cell(910, QStringLiteral("SUMMA för perioden  ") + FromText + QStringLiteral(" - ")
                         + ToText);
    cells_.Right();
    // The special list keeps no available-labour total, so its cell stays blank.
    cells_.Cell(140, kind_ == WorkListKind::Special ? QStringLiteral(" ")
                                                    : GroupedNumber(totalAvailable_, 1));
    cells_.Cell(140, GroupedNumber(totalCulture_, 1));
    cells_.Cell(140, kUnderline);
    cells_.Cell(140, GroupedNumber(totalHarvest_, 1));
    cells_.Cell(140, kUnderline);
    cells_.Left();
    if (TractorSums(Gnd.Produktionstyp))
        cells_.Cell(120, GroupedNumber(totalTractor_, 1));
}

// ----------------------------------------------------------------- CSV

WorkListCsv::WorkListCsv()
{
    // The header's period column is named after the plan's periods per year.
    csv_.AddLine({PeriodColumnHeading(Gnd.PeriodsPerYear), QStringLiteral("Kultur"),
                  QStringLiteral("Omgång"), QStringLiteral("Yta"), QStringLiteral("Typ"),
                  QStringLiteral("Arbete"), QStringLiteral("tim"), QStringLiteral("sk.tim"),
                  QStringLiteral("temp")},
                 false);
}

void WorkListCsv::StartPeriod(int Index)
{
    periodText_ = PeriodText(Index);
}

void WorkListCsv::Line(const WorkBatchCells &Batch, const WorkLine &Line)
{
    // A move is a line of its own, as in the document, whatever line comes
    // next (a start row, no line at all); a field has no width to keep, so
    // the houses moved to are named whole.
    if (Batch.FirstOfBatch && Batch.Move) {
        // The move line leaves both hour fields empty.
        csv_ << CsvField(periodText_) << CsvField(Batch.IDK) << CsvField(Batch.ID)
             << CsvField(Batch.Houses) << QString::number(Line.MomTyp) << CsvField(MoveText(Batch))
             << QString() << QString();
        csv_.EndLine();
    }
    if (Line.Text.isEmpty())
        return;
    // The line stays open after its hours so TaskLineEnd or ContinuousLineEnd can add the
    // temperature and end it.
    csv_ << CsvField(periodText_) << CsvField(Batch.IDK) << CsvField(Batch.ID)
         << CsvField(Batch.Houses) << QString::number(Line.MomTyp) << CsvField(Line.Text);
    csv_ << (Line.Kulturtim > 0 ? GroupedNumber(Line.Kulturtim, 2) : QString());
    csv_ << (Line.Skordtim > 0 ? GroupedNumber(Line.Skordtim, 2) : QString());
    lineOpen_ = true;
}

void WorkListCsv::EndLine()
{
    // A line without text opens none, so the line-end call after it writes nothing.
    if (lineOpen_)
        csv_.EndLine();
    lineOpen_ = false;
}

void WorkListCsv::TaskLineEnd(double Nattemp, double PreviousNattemp, double)
{
    // Only types listing temperatures add the ninth field, and only on a change; otherwise the
    // line ends after its eight fields.
    if (lineOpen_ && ListsTemperature(Gnd.Produktionstyp) && Nattemp != PreviousNattemp)
        csv_ << NightTemperatureText(Nattemp, PreviousNattemp);
    EndLine();
}

void WorkListCsv::ContinuousLineEnd()
{
    EndLine();
}

void WorkListCsv::EndPeriod(int, const WorkPeriodSums &Sums)
{
    // Only the tending line is written per period; the CSV has no sum lines.
    if (Sums.Passning == 0)
        return;
    csv_ << CsvField(periodText_) << QString() << QString() << QString() << QString()
         << QStringLiteral("Passning      ") << GroupedNumber(Sums.Passning, 2) << QString();
    csv_.EndLine();
}

} // namespace brumeo
