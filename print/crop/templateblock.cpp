/*
 * Writes a crop's growing template as one block. It first gives the column headings. Next come the
 * template's rows from OdlRad in RadNr order, each beside the crop's work row of the same position
 * and followed by its season intervals. Then come a phase table of row ranges, houses and lighting
 * points, and last the price-group lines. WorkRows must already be open: TemplateRows rewinds it
 * and steps it once per template row, while RowQuery is reopened for the template rows.
 */
#include "print/crop/templateblock.h"

#include "core/db/sqlhelpers.h"
#include "platform/db/dataset.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"

#include <cmath>

namespace brumeo {

namespace {

// The template row holds up to 40 intervals in fields Frm1..Frm40, Tom1..Tom40 and Vec1..Vec40.
constexpr int kIntervals = 40;
// Nine intervals a line; continuation lines are indented by 400.
constexpr int kIntervalsPerLine = 9;

QString Whole(double v)
{
    // Rounds to the nearest whole number with halves away from zero: 2.5 prints as 3 and -2.5 as
    // -3.
    return QString::number(std::llround(v));
}

// The season intervals of a template row, up to the first without a start.
void Intervals(CropCells &c, const Dataset &Row)
{
    for (int k = 1; k <= kIntervals; ++k) {
        const QByteArray frm = "Frm" + QByteArray::number(k);
        // An interval whose start is empty or 0 ends the list, even when later intervals are
        // filled.
        if (!NonZero(Row, frm.constData()))
            return;
        // Intervals 10, 19, 28 and 37 open a new line: for k = 10, (10 - 1) % 9 is 0. Each
        // interval takes 50 + 50 + 60 = 160, so nine intervals fill 1440.
        if (k > 1 && (k - 1) % kIntervalsPerLine == 0) {
            c.Left();
            c.LineCell(400, QStringLiteral(" "));
            c.Right();
        }
        const QByteArray tom = "Tom" + QByteArray::number(k);
        const QByteArray vec = "Vec" + QByteArray::number(k);
        // Frm 12, Tom 15 and Vec 3 print as "12-", "15: " and "3".
        c.Cell(50, Whole(Num(Row, frm.constData())) + QStringLiteral("-"));
        c.Cell(50, Whole(Num(Row, tom.constData())) + QStringLiteral(": "));
        c.Left();
        c.Cell(60, Whole(Num(Row, vec.constData())));
        c.Right();
    }
}

void TemplateRows(CropCells &c, const Dataset &Template, Dataset &WorkRows, Dataset &Rows)
{
    OpenSQL(Rows, QStringLiteral("SELECT * FROM OdlRad WHERE OdlRnum = ? ORDER BY RadNr"),
            {Int(Template, "Recnum")});
    c.Form().VPEngine1.FontSize(8);
    WorkRows.First();
    // Rows are paired by position, not by number: the n-th template row sits beside the n-th work
    // row. Work rows beyond the last template row are not printed.
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        // A template row without a work row beside it shows empty work cells.
        const bool hasWork = !WorkRows.Eof();
        c.Right();
        c.LineCell(60, hasWork ? Text(WorkRows, "RadNr") : QString());
        c.Left();
        c.Cell(30, QStringLiteral(" "));
        c.Cell(250, hasWork ? Text(WorkRows, "Mom") : QString());
        c.Right();
        c.Cell(30, hasWork && NonZero(WorkRows, "Skord") ? QStringLiteral("S")
                                                        : QStringLiteral(" "));
        Intervals(c, Rows);
        // The work rows are stepped only while any are left, so once they run out, each further
        // template row gets empty work cells.
        if (hasWork)
            WorkRows.Next();
    }
}

// A row number cell: the number when present and not 0 (less one where a
// move's row starts the next phase), else a blank.
QString RowNumber(const Dataset &d, const char *field, int minus = 0)
{
    return NonZero(d, field) ? QString::number(Int(d, field) - minus) : QStringLiteral(" ");
}

QString LightingPhase(const Dataset &d, const char *field)
{
    return NonZero(d, field) ? QString::number(Int(d, field)) : QStringLiteral(" ");
}

// Writes three lines, one per phase, each with its row range and houses. The first two lines go on
// with a phase point (Start or Slut) and the three lighting programs' values for that point.
void PhaseTable(CropCells &c, const Dataset &Crop, const Dataset &T)
{
    c.LabelFont();
    c.Left();
    c.LineCell(180, QStringLiteral(" "));
    c.Cell(150, QStringLiteral("Fas"));
    c.Cell(250, QStringLiteral("Ytor"));
    c.Cell(350, QStringLiteral("Kulturomgång"));
    c.Cell(250, QStringLiteral("Belysning"));
    for (const char *h : {"Prog. 1", "Prog. 2", "Prog. 3"})
        c.Cell(150, QString::fromLatin1(h));
    c.BaseFont();

    const auto rows = [&](const char *label, const QString &from, const QString &to,
                          const char *houses) {
        c.Left();
        c.LineCell(150, QString::fromLatin1(label));
        c.Right();
        c.Cell(50, from);
        c.Left();
        c.Cell(30, QStringLiteral("-"));
        c.Right();
        c.Cell(50, to);
        c.Left();
        c.Cell(50, QStringLiteral(" "));
        c.Cell(250, Text(T, houses));
    };
    const auto phase = [&](const char *label, const char *field, const char *lightLabel,
                           const char *const (&lights)[3]) {
        c.Cell(150, QString::fromUtf8(label));
        c.Cell(200, Text(T, field));
        c.Cell(320, QString::fromUtf8(lightLabel));
        for (const char *l : lights)
            c.Cell(150, LightingPhase(T, l));
    };
    static const char *const starts[3] = {"Bel1b", "Bel2b", "Bel3b"};
    static const char *const ends[3] = {"Bel1s", "Bel2s", "Bel3s"};
    // With Del1 = 5 and Del2 = 9 the ranges are 1-4, 5-8 and 9 up to the crop's Sista. With Del1
    // empty, the start range shows 1 with a blank end.
    rows("Start", QStringLiteral("1"), RowNumber(T, "Del1", 1), "HusVal0");
    phase("Startfas:", "Start", "Start i fas:", starts);
    rows("1:a flyttn.", RowNumber(T, "Del1"), RowNumber(T, "Del2", 1), "HusVal1");
    phase("Slutfas:", "Slut", "Slut före fas:", ends);
    rows("2:a flyttn.", RowNumber(T, "Del2"),
         NonZero(T, "Del2") ? QString::number(Int(Crop, "Sista")) : QStringLiteral(" "),
         "HusVal2");
}

// "Egna plantor" and "Internförsäljning" take 500, their blanks 400.
void Mark(CropCells &c, bool on, const QString &text)
{
    if (on)
        c.Cell(500, text);
    else
        c.Cell(400, QStringLiteral(" "));
}

QString ShareToSell(const Dataset &T)
{
    return Whole(Num(T, "Utfall")) + QStringLiteral("  %");
}

void PriceGroupLines(CropCells &c, const Dataset &T, TemplateBlockUse Use)
{
    c.Left();
    c.LineCell(300, QStringLiteral("Prisgrupp"));
    c.Cell(250, Text(T, "IDP"));
    Mark(c, Flag(T, "EgnaPlant"), QStringLiteral("Egna plantor"));
    // The template check puts share to sell and internal sale on the price-group line. The full
    // printout puts the market minimum there and adds a second line with share, internal sale and
    // market maximum, both limits to three decimals.
    if (Use == TemplateBlockUse::Check) {
        c.Cell(250, QStringLiteral("% att sälja"));
        c.Cell(250, ShareToSell(T));
        Mark(c, Flag(T, "IntSell"), QStringLiteral("Internförsäljning"));
        return;
    }
    c.Cell(250, QStringLiteral("Markn. min."));
    c.Right();
    c.Cell(180, NumberText(Num(T, "MarknMin"), 3));
    c.Left();
    c.LineCell(300, QStringLiteral("% att sälja"));
    c.Cell(250, ShareToSell(T));
    Mark(c, Flag(T, "IntSell"), QStringLiteral("Internförsäljning"));
    c.Cell(250, QStringLiteral("Markn. max."));
    c.Right();
    c.Cell(180, NumberText(Num(T, "MarknMax"), 3));
    c.Left();
}

} // namespace

void WriteTemplateBlock(CropCells &c, const Dataset &Crop, const Dataset &Template,
                        Dataset &WorkRows, Dataset &RowQuery, TemplateBlockUse Use)
{
    TUtskrifter &form = c.Form();
    c.Heading(QStringLiteral("Odlingsmall"));
    form.NewLine();

    c.LabelFont();
    c.Left();
    c.LineCell(60, QStringLiteral("Rad"));
    c.Cell(30, QStringLiteral(" "));
    c.Cell(250, QStringLiteral("Moment"));
    c.Right();
    c.Cell(30, QStringLiteral("S"));
    c.Left();
    c.Cell(30, QStringLiteral(" "));
    c.Cell(250, QStringLiteral("Utvecklingstider"));
    c.BaseFont();
    if (Use == TemplateBlockUse::FullCrop)
        form.NewLine();
    TemplateRows(c, Template, WorkRows, RowQuery);

    form.NewLine();
    PhaseTable(c, Crop, Template);
    form.NewLine();
    PriceGroupLines(c, Template, Use);
    form.NewLine();
}

} // namespace brumeo
