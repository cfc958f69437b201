/*
 * Two production forecast printouts. ProdPrognosVecka prints one block per product harvested in
 * the range: sales prognosis, deviation, pots, boxes, pots per crop, remark and comment.
 * ProdPrognosLista prints one product with a row per week and a column per crop. When the crop
 * columns are too many for the page width, they are split into sets, and each set repeats every
 * week and the totals on fresh pages. Both read everything from the database first, then open the
 * document and write it through a writer class. Each writer hands ListPages a callback that
 * redraws the framed headings, drawn by WriteForecastHeadings.
 */
#include "print/lineprod/prodprognos.h"

#include "core/messages.h"
#include "core/model/quantitytext.h"
#include "core/planfile/globsettings.h"
#include "platform/db/connection.h"
#include "platform/printengine/printdocument.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/lineprod/dayweeks.h"
#include "print/lineprod/gridpen.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace brumeo {

namespace {

// Items per page, handed to ListPages by both writers.
constexpr int kForecastItemsPerPage = 57;
// Text colour of a deviation below the prognosis.
const QColor kForecastBelowPrognosis(192, 0, 0);

QString ForecastFigure(double value)
{
    // Prints with no decimals.
    return Format(QStringLiteral("%.0n"), {value});
}

double ForecastFieldOrZero(const Statement &q, int column)
{
    // A NULL field reads as 0, so a missing prognosis or quantity adds nothing.
    return q.isNull(column) ? 0.0 : q.columnDouble(column);
}

// Plants per box of a product; 0 when it has none (or no row).
double ForecastPlantsPerBox(Connection &conn, const QString &ProdKod, QString *Name = nullptr)
{
    // Only the first matching product row is used.
    Statement q = conn.prepare(QStringLiteral(
        "SELECT AntPerLada, ProduktNamn FROM Produkter WHERE ProduktKod = ? ORDER BY ProduktKod"));
    q.bind({ProdKod});
    if (!q.step())
        return 0;
    // Name is set only when a product row is found; otherwise the caller's value is left as it
    // was.
    if (Name)
        *Name = q.columnText(1).trimmed();
    return ForecastFieldOrZero(q, 0);
}

// One framed heading: its box width, its lines separated by "\n\r", and the font size to try
// first.
struct ForecastHeading {
    double width;
    QString text;
    double size = 8;
};

// The size, at most Size, in which every line of a heading fits its box
// side to side (a crop code may be longer than its column is wide), but
// never below the readable size: a line still too wide there is wrapped
// by the box.
double FittingHeadingSize(GridPen &pen, const ForecastHeading &h)
{
    // Usable width: the box width less its inset on both sides and one more unit.
    const double room = h.width - 2 * BoxInsetX - 1;
    double size = h.size;
    // The "\r" is removed before splitting, so each line is measured without it.
    const QStringList lines = QString(h.text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        pen.Font(size);
        // Shrinks the font in 8% steps (8, 7.36, 6.77, …) until the line fits or the readable
        // minimum is reached. The size carries over to the next line, so every line ends up in the
        // smallest size any line needed.
        while (size > MinReadableFontSize && pen.TextWidth(line) > room) {
            size = std::max(MinReadableFontSize, size * 0.92);
            pen.Font(size);
        }
    }
    return size;
}

// Below the page header: the previous bottom moved 40 up, a blank line,
// then the framed headings side by side from the left margin, high enough
// for their two lines in their own size. Returns the headings' bottom.
double WriteForecastHeadings(GridPen &pen, std::vector<ForecastHeading> headings)
{
    PrintEngine &e = pen.Engine();
    pen.Font(8);
    e.nBottom(e.nBottom() - 40);
    e.Write(PosLeftMargin, PosPrevBottom, -200, pen.Form().LineHeight, QStringLiteral(" "));
    const double top = e.nBottom();
    pen.Align(AlignCentred);
    // All boxes take the height of the tallest heading, so they line up top and bottom.
    double height = 0;
    for (ForecastHeading &h : headings) {
        h.size = FittingHeadingSize(pen, h);
        pen.Font(h.size);
        height = std::max(height, pen.BoxHeight(h.text, h.width));
    }
    // A second pass draws the boxes, because the common height is known only after every heading
    // has been measured.
    double x = pen.LeftMargin();
    for (const ForecastHeading &h : headings) {
        pen.Font(h.size);
        pen.Box(x, top, h.width, height, h.text);
        x += h.width;
    }
    return top + height;
}

// A heading on its second line under an empty first one.
QString ForecastSecondLine(const QString &text)
{
    // The empty first line makes a one-word heading sit level with the second line of two-line
    // headings.
    return QStringLiteral("\n\r") + text;
}

void DrawForecastRule(PrintEngine &e)
{
    const double y = e.nBottom();
    e.Line(e.nLeftMargin(), y, e.nRightMargin(), y);
}

// ---- Production forecast per week ----------------------------------------

struct ForecastCropPots {
    // Crop code as trimmed from Omg, with the summed pots of its batches in the range.
    QString IDK;
    double pots = 0;
};

// Everything one product's block prints. perBox is 0 when the product has no plants per box.
struct WeekForecastBlock {
    QString name;
    double prognosis = 0;
    double pots = 0;
    double perBox = 0;
    QString remark, comment;
    std::vector<ForecastCropPots> crops; // in IDK order
};

WeekForecastBlock ReadWeekForecastBlock(Connection &conn, const QString &code,
                                        const QString &VeckoBeg, const QString &VeckoEnd,
                                        const CalendarWeeks &weeks)
{
    WeekForecastBlock b;
    // Fills the name from Produkter as well. It stays empty when the product has no row there.
    b.perBox = ForecastPlantsPerBox(conn, code, &b.name);
    Statement prognosis = conn.prepare(QStringLiteral(
        "SELECT SaljProg, Anm, Kommentar FROM VeckoProd WHERE IDP = ? AND TmSVecka >= ?"
        " AND TmSVecka <= ? ORDER BY TmSVecka"));
    prognosis.bind({code, VeckoBeg, VeckoEnd});
    // Only the earliest VeckoProd row in the range is used.
    if (prognosis.step()) {
        b.prognosis = ForecastFieldOrZero(prognosis, 0);
        b.remark = prognosis.columnText(1).trimmed();
        b.comment = prognosis.columnText(2);
    }
    // The join uses IS on HGrupp, so a batch whose lane is NULL still finds a crop whose lane is
    // NULL.
    Statement batches = conn.prepare(
        QStringLiteral("SELECT o.IDK, o.Antal, k.KulturTyp FROM Omg o"
                       " LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
                       " WHERE o.IDP = ? AND o.TmSSlut >= ? AND o.TmSSlut <= ?"
                       " ORDER BY o.IDK, o.TmSSlut"));
    batches.bind({code, weeks.FirstPoint, weeks.LastPoint});
    while (batches.step()) {
        const QString crop = batches.columnText(0).trimmed();
        const double pots =
            BatchUnits(ForecastFieldOrZero(batches, 1), batches.columnValue(2).toInt());
        // Rows come sorted by IDK, so batches of one crop are adjacent and collapse into one
        // entry. For example, A, A, B gives [A: sum, B: sum].
        if (b.crops.empty() || b.crops.back().IDK != crop)
            b.crops.push_back({crop, 0});
        b.crops.back().pots += pots;
        b.pots += pots;
    }
    return b;
}

class WeekForecastWriter {
public:
    // ListPages calls Headings whenever a page starts. line_ is the 10-point line height used for
    // block layout.
    WeekForecastWriter(TUtskrifter &form, const QString &title)
        : pen_(form), pages_(form, title, kForecastItemsPerPage, [this] { return Headings(); })
    {
        pen_.Font(10);
        line_ = pen_.LineHeight();
    }

    void Block(const WeekForecastBlock &b)
    {
        const bool hasComment = !b.comment.trimmed().isEmpty();
        // A block takes at least one line, even with no crops.
        const double crops = line_ * static_cast<double>(std::max<std::size_t>(1, b.crops.size()));
        // A comment starts on the block's second line, so it needs one line plus its own height.
        const double height = std::max(crops, hasComment ? line_ + CommentHeight(b.comment) : 0);
        // Asks ListPages for a top with room for the gap and the block, then leaves the gap above
        // the block.
        const double top = pages_.NextRowOnPage(kGap + height) + kGap;
        PrintEngine &e = pen_.Engine();
        double x = pen_.LeftMargin();
        const auto cell = [&](double width, const QString &text, int alignment, double y) {
            pen_.Align(alignment);
            pen_.TextLine(x, y, width, text);
            x += width;
        };
        pen_.Font(10);
        cell(300, b.name, AlignLeft, top);
        cell(140, ForecastFigure(b.prognosis), AlignRight, top);
        // Pots minus prognosis: a prognosis of 1000 with 850 pots gives -150, printed bold and
        // red.
        const double deviation = b.pots - b.prognosis;
        pen_.Font(10, true);
        e.TextColor(deviation < 0 ? kForecastBelowPrognosis : QColor(Qt::black));
        cell(140, ForecastFigure(deviation), AlignRight, top);
        // Resets to black so that later cells are not coloured.
        e.TextColor(Qt::black);
        pen_.Font(10);
        cell(140, ForecastFigure(b.pots), AlignRight, top);
        // Boxes are pots / perBox, for example 850 / 12 → "71". The cell is blank when perBox is
        // 0, which avoids dividing by zero.
        cell(140, b.perBox != 0 ? ForecastFigure(b.pots / b.perBox) : QString(), AlignRight, top);
        // Crop columns start 30 units right of the boxes column, one crop per line below the
        // block's top.
        const double cropLeft = x + 30;
        for (std::size_t i = 0; i < b.crops.size(); ++i) {
            x = cropLeft;
            const double y = top + line_ * static_cast<double>(i);
            cell(230, b.crops[i].IDK, AlignLeft, y);
            cell(140, ForecastFigure(b.crops[i].pots), AlignRight, y);
        }
        // The remark follows the crop columns after another 30 units, on the block's first line.
        x = cropLeft + 230 + 140 + 30;
        if (!b.remark.isEmpty())
            cell(600, b.remark, AlignLeft, top);
        if (hasComment) {
            pen_.Align(AlignLeft);
            // The comment sits 1250 units from the left margin, one line below the top.
            e.Write(pen_.LeftMargin() + 1250, top + line_, -600, PosFree, b.comment);
        }
        // Moves the bottom to the block's end, where the next block starts.
        e.nBottom(top + height);
    }

private:
    static constexpr double kGap = 20;

    double Headings()
    {
        return WriteForecastHeadings(pen_, {{300, ForecastSecondLine(QStringLiteral("Produkt"))},
                                            {150, QStringLiteral("Sälj-\n\rprognos")},
                                            {140, ForecastSecondLine(QStringLiteral("Avvikelse"))},
                                            {140, ForecastSecondLine(QStringLiteral("Krukor"))},
                                            {140, ForecastSecondLine(QStringLiteral("Lådor"))},
                                            {260, ForecastSecondLine(QStringLiteral("Kultur"))},
                                            {160, ForecastSecondLine(QStringLiteral("Krukor"))},
                                            {600, ForecastSecondLine(QStringLiteral("Anm"))}});
    }

    double CommentHeight(const QString &comment)
    {
        pen_.Font(10);
        PrintEngine &e = pen_.Engine();
        // Lays the comment out in a box 600 wide to measure its height, less the box's top and
        // bottom insets.
        e.RenderWriteBox(0, 0, -600, PosFree, comment);
        return e.nRenderHeight() - 2 * BoxInsetY;
    }

    GridPen pen_;
    ListPages pages_;
    double line_ = 0;
};

// ---- Production forecast per product -------------------------------------

struct ForecastWeek {
    // One row of the product list. Vecka is the week label, SkDagar the distinct harvest days, and
    // BanSk the pots per crop column.
    QString Vecka;
    int SkDagar = 0;
    double SaljPrognos = 0;
    double Produktion = 0;
    std::vector<double> BanSk; // per crop column
    QString Anm;
    QString Memo;
};

// crops are the sorted, distinct, trimmed crop codes harvested in the range; they give the column
// order of BanSk. totals sums every week.
struct ProductForecast {
    QStringList crops;
    std::vector<ForecastWeek> weeks;
    ForecastWeek totals;
    double perBox = 0;
};

ProductForecast ReadProductForecast(Connection &conn, const QString &ProdKod,
                                    const CalendarWeeks &range)
{
    ProductForecast f;
    f.perBox = ForecastPlantsPerBox(conn, ProdKod);
    Statement crops = conn.prepare(QStringLiteral(
        "SELECT DISTINCT TRIM(IDK) FROM Omg WHERE IDP = ? AND TmSSlut >= ? AND TmSSlut <= ?"
        " ORDER BY 1"));
    crops.bind({ProdKod, range.FirstPoint, range.LastPoint});
    while (crops.step())
        f.crops << crops.columnText(0);
    const std::size_t columns = static_cast<std::size_t>(f.crops.size());
    QHash<QString, std::size_t> rowOf;
    // One zero-filled row per week label. rowOf maps each label back to its row.
    for (const QString &label : range.Labels) {
        rowOf.insert(label, f.weeks.size());
        f.weeks.push_back({label, 0, 0, 0, std::vector<double>(columns), {}, {}});
    }
    f.totals.BanSk.assign(columns, 0);
    // With no weeks there is no first or last label to bind, so the queries are skipped.
    if (f.weeks.empty())
        return f;

    Statement prognosis = conn.prepare(
        QStringLiteral("SELECT TmSVecka, SaljProg, Anm, Kommentar FROM VeckoProd WHERE IDP = ?"
                       " AND TmSVecka >= ? AND TmSVecka <= ? ORDER BY TmSVecka"));
    prognosis.bind({ProdKod, range.Labels.first(), range.Labels.last()});
    while (prognosis.step()) {
        const auto row = rowOf.constFind(prognosis.columnText(0).trimmed());
        if (row == rowOf.constEnd())
            continue;
        ForecastWeek &w = f.weeks[*row];
        w.SaljPrognos = ForecastFieldOrZero(prognosis, 1);
        // The remark is cut to 30 characters. A later row for the same week overwrites an earlier
        // one.
        w.Anm = prognosis.columnText(2).trimmed().left(30);
        w.Memo = prognosis.columnText(3);
    }

    // Ordered by time point: the distinct harvest days of a week follow each
    // other (in a plan of weeks or months each point counts as one day).
    Statement harvest = conn.prepare(QStringLiteral(
        "SELECT TRIM(o.IDK), TRIM(o.TmSSlut), o.Antal, k.KulturTyp FROM Omg o"
        " LEFT JOIN Klt k ON k.IDK = o.IDK AND k.HGrupp IS o.HGrupp"
        " WHERE o.IDP = ? AND o.TmSSlut >= ? AND o.TmSSlut <= ? ORDER BY o.TmSSlut, o.IDK"));
    harvest.bind({ProdKod, range.FirstPoint, range.LastPoint});
    // Starts as a default Day. The rows come in time order, so each change of day counts one more
    // harvest day in that row's week. Batches on Mon, Mon and Wed give 2.
    Day lastDay;
    while (harvest.step()) {
        const Day day = PlanPointDay(harvest.columnText(1));
        const int row = range.RowOfDay(day);
        // Both sides are trimmed IDK, so every harvested crop finds its column.
        const qsizetype column = f.crops.indexOf(harvest.columnText(0));
        if (row < 0 || column < 0)
            continue;
        ForecastWeek &w = f.weeks[static_cast<std::size_t>(row)];
        w.BanSk[static_cast<std::size_t>(column)] +=
            BatchUnits(ForecastFieldOrZero(harvest, 2), harvest.columnValue(3).toInt());
        if (day != lastDay)
            ++w.SkDagar;
        lastDay = day;
    }
    // A week's production is the sum of its crop columns. The totals add up every week's columns,
    // prognosis, production and harvest days.
    for (ForecastWeek &w : f.weeks) {
        for (std::size_t c = 0; c < columns; ++c) {
            w.Produktion += w.BanSk[c];
            f.totals.BanSk[c] += w.BanSk[c];
        }
        f.totals.Produktion += w.Produktion;
        f.totals.SaljPrognos += w.SaljPrognos;
        f.totals.SkDagar += w.SkDagar;
    }
    return f;
}

// A crop column's heading: the code up to its first "-" over the rest.
QString CropHeading(const QString &IDK)
{
    // "AB-12 C" becomes "AB" over "12 C"; a code without "-" goes on the second line alone.
    const QString code = IDK.trimmed();
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return ForecastSecondLine(code);
    return code.left(dash) + QStringLiteral("\n\r") + code.mid(dash + 1).trimmed();
}

// The harvest days placed in their box by padding: left below five,
// centred at five, right above.
QString HarvestDaysText(int days)
{
    // Pads with seven spaces: 3 becomes "3" plus seven spaces, and 7 becomes seven spaces plus
    // "7".
    const QString number = QString::number(days);
    const QString pad(7, QLatin1Char(' '));
    if (days < 5)
        return number + pad;
    if (days == 5)
        return number;
    return pad + number;
}

// The widths of a row besides its crop columns, and of the crop columns.
constexpr double kFixedRowWidth = 115 + 130 + 15 + 80 + 80 + 10 + 130 + 110 + 120 + 30 + 300;
constexpr double kFirstCropWidth = 110;
constexpr double kCropWidth = 120;

class ProductForecastWriter {
public:
    // rowHeight_ is the larger of an 8-point bold box and a 9-point line plus 6.
    ProductForecastWriter(TUtskrifter &form, const QString &title, const ProductForecast &f)
        : pen_(form), f_(f),
          pages_(form, title, kForecastItemsPerPage, [this] { return Headings(); })
    {
        pen_.Font(9);
        line9_ = pen_.LineHeight();
        pen_.Font(8, true);
        box8_ = pen_.BoxHeight(QStringLiteral("x"));
        rowHeight_ = std::max({box8_, 6 + line9_});
    }

    // A new page with the headings of crop columns firstCrop on.
    void StartSet(qsizetype firstCrop, qsizetype crops)
    {
        first_ = firstCrop;
        count_ = crops;
        // Each set starts on a new page whose headings name only that set's crops.
        pages_.NewPage([this] { return Headings(); });
    }

    void Week(const ForecastWeek &w)
    {
        const double top = pages_.NextRowOnPage(rowHeight_);
        x_ = pen_.LeftMargin();
        // Plain figures sit 5 units (crop figures 6) below the row top, roughly level with the
        // text in the framed boxes.
        Figure(115, ForecastFigure(w.SaljPrognos), top + 5);
        Figure(130, ForecastFigure(w.Produktion - w.SaljPrognos), top + 5);
        x_ += 15;
        // Shows two characters from position 5 of the week label.
        Framed(80, w.Vecka.mid(5, 2), AlignCentred, top);
        Framed(80, HarvestDaysText(w.SkDagar), AlignCentred, top);
        for (qsizetype c = first_; c < first_ + count_; ++c) {
            const double pots = w.BanSk[static_cast<std::size_t>(c)];
            Figure(c == first_ ? kFirstCropWidth : kCropWidth,
                   pots == 0 ? QStringLiteral(".") : ForecastFigure(pots), top + 6);
        }
        x_ += 10;
        Framed(130, ForecastFigure(w.Produktion), AlignRight, top);
        Figure(110, Boxes(w.Produktion), top + 5);
        Figure(120, BoxesPerDay(w.Produktion, w.SkDagar), top + 5);
        pen_.Font(8);
        pen_.Align(AlignCentred);
        // A "*" marks a week that has a memo.
        pen_.Text(x_, top + 6, 30, line9_,
                  w.Memo.trimmed().isEmpty() ? QString() : QStringLiteral("*"));
        x_ += 30;
        pen_.Align(AlignLeft);
        pen_.Text(x_, top + 5, 300, line9_, w.Anm);
        // Moves the bottom to the row's end for the next row.
        pen_.Engine().nBottom(top + rowHeight_);
    }

    // Under a rule at the current bottom, prints the totals of the set's columns without frames.
    // The week column is left blank.
    void Totals()
    {
        const ForecastWeek &t = f_.totals;
        PrintEngine &e = pen_.Engine();
        DrawForecastRule(e);
        const double top = e.nBottom();
        x_ = pen_.LeftMargin();
        Figure(115, ForecastFigure(t.SaljPrognos), top);
        Figure(130, ForecastFigure(t.Produktion - t.SaljPrognos), top);
        x_ += 15 + 80;
        pen_.Align(AlignCentred);
        pen_.Text(x_, top, 80, line9_, QString::number(t.SkDagar));
        x_ += 80;
        for (qsizetype c = first_; c < first_ + count_; ++c)
            Figure(c == first_ ? kFirstCropWidth : kCropWidth,
                   ForecastFigure(t.BanSk[static_cast<std::size_t>(c)]), top);
        Figure(130, ForecastFigure(t.Produktion), top);
        Figure(120, Boxes(t.Produktion), top);
        Figure(120, BoxesPerDay(t.Produktion, t.SkDagar), top);
    }

private:
    double Headings()
    {
        std::vector<ForecastHeading> h{{130, QStringLiteral("Sälj-\n\rprognos")},
                                       {130, ForecastSecondLine(QStringLiteral("Avvikelse"))},
                                       {80, ForecastSecondLine(QStringLiteral("Vecka")), 7},
                                       {80, QStringLiteral("Sk.\n\rdagar"), 7}};
        for (qsizetype c = first_; c < first_ + count_; ++c)
            h.push_back({kCropWidth, CropHeading(f_.crops[c])});
        h.push_back({130, ForecastSecondLine(QStringLiteral("Krukor"))});
        h.push_back({120, ForecastSecondLine(QStringLiteral("Lådor"))});
        h.push_back({120, ForecastSecondLine(QStringLiteral("Lådor/dag")), 7});
        h.push_back({300, ForecastSecondLine(QStringLiteral("Anm"))});
        return WriteForecastHeadings(pen_, h);
    }

    void Figure(double width, const QString &text, double top)
    {
        pen_.Font(9);
        pen_.Align(AlignRight);
        pen_.Text(x_, top, width, line9_, text);
        x_ += width;
    }

    void Framed(double width, const QString &text, int alignment, double top)
    {
        pen_.Font(8, true);
        pen_.Align(alignment);
        pen_.Box(x_, top, width, box8_, text);
        x_ += width;
    }

    QString Boxes(double pots) const
    {
        return f_.perBox != 0 ? ForecastFigure(pots / f_.perBox) : QString();
    }

    // Blank when the product has no plants per box or the week has no harvest days.
    QString BoxesPerDay(double pots, int days) const
    {
        return f_.perBox != 0 && days != 0 ? ForecastFigure(pots / f_.perBox / days) : QString();
    }

    GridPen pen_;
    const ProductForecast &f_;
    ListPages pages_;
    // The crop columns of the set being printed: count_ columns starting at first_.
    qsizetype first_ = 0, count_ = 0;
    double line9_ = 0, box8_ = 0, rowHeight_ = 0;
    double x_ = 0;
};

} // namespace

void ProdPrognosVecka(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd, int,
                      bool, int Mode, bool PrSetup)
{
    // Both ends are cut to 8 characters and trimmed before the weeks are worked out.
    const QString beg = VeckoBeg.left(8).trimmed();
    const QString end = VeckoEnd.left(8).trimmed();
    const CalendarWeeks weeks = WeeksOfRange(beg, end);
    if (RefuseInvalidDay(weeks.FirstDay) || RefuseInvalidDay(weeks.LastDay))
        return;
    Connection &conn = *form.ADOQuery1.GetConnection();
    QStringList products;
    {
        // The distinct trimmed products with any harvest in the range, sorted, one block each.
        Statement q = conn.prepare(QStringLiteral(
            "SELECT DISTINCT TRIM(IDP) FROM Omg WHERE TmSSlut >= ? AND TmSSlut <= ? ORDER BY 1"));
        q.bind({weeks.FirstPoint, weeks.LastPoint});
        while (q.step())
            products << q.columnText(0);
    }
    // Nothing harvested in the week: said, instead of a blank page.
    if (products.isEmpty()) {
        // The message names the first week only.
        ShowInfoText(ProgramText("Ingenting skördas vecka %1.", "Nothing is harvested in week %1.")
                         .arg(beg));
        return;
    }

    form.OpenVPEDoc(Mode, false);
    WeekForecastWriter writer(form, QStringLiteral("Produktionsprognos vecka ") + beg);
    for (const QString &product : products)
        writer.Block(ReadWeekForecastBlock(conn, product, beg, end, weeks));
    // A closing rule under the last block.
    DrawForecastRule(form.VPEngine1);
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

void ProdPrognosLista(TUtskrifter &form, const QString &VeckoBeg, const QString &VeckoEnd,
                      const QString &ProdKod, int, bool, int Mode, bool PrSetup)
{
    const CalendarWeeks range =
        WeeksOfRange(VeckoBeg.left(8).trimmed(), VeckoEnd.left(8).trimmed());
    if (RefuseInvalidDay(range.FirstDay) || RefuseInvalidDay(range.LastDay))
        return;
    const QString product = ProdKod.left(8).trimmed();
    Connection &conn = *form.ADOQuery1.GetConnection();
    const ProductForecast f = ReadProductForecast(conn, product, range);

    form.OpenVPEDoc(Mode, false);
    const QString title = QStringLiteral("Produktionsprognos ") + product + QStringLiteral("    ")
                          + range.FirstPoint + QStringLiteral(" - ") + range.LastPoint;
    // As many crop columns as the page has room for beside the others; the
    // rest on further sets of pages.
    const PrintEngine &e = form.VPEngine1;
    // Room beside the fixed columns and the first crop column. With 2700 units between the
    // margins: 2700 - 1120 - 110 = 1470, which fits 12 more columns of 120.
    const double room = e.nRightMargin() - e.nLeftMargin() - kFixedRowWidth - kFirstCropWidth;
    // At least one crop column per set, even when room is negative.
    const qsizetype perSet = 1 + static_cast<qsizetype>(std::max(0.0, room / kCropWidth));
    ProductForecastWriter writer(form, title, f);
    qsizetype first = 0;
    // Runs at least once, so a product with no crops still prints its weeks and totals with no
    // crop columns.
    do {
        // The last set takes whatever columns remain. For example, 30 crops at 13 per set give 13,
        // 13 and 4.
        const qsizetype count = std::min(perSet, f.crops.size() - first);
        writer.StartSet(first, count);
        for (const ForecastWeek &w : f.weeks)
            writer.Week(w);
        writer.Totals();
        first += count;
    } while (first < f.crops.size());
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
