/*
 * Builds small fixed gross-margin reports and batches for page and CSV tests, and reads recorded
 * print pages back as text. EmptyReport fills the settings and headings that TwoBatchReport then
 * adds one two-batch crop group to, and PlainBatch gives a batch with even values. PageRows and
 * RowCells both start from BelowHeader, which drops everything up to and including a page's first
 * line object, then group text objects into rows by their exact top coordinate. PageRows renders
 * each cell as its rounded right edge, alignment letter and text, so a test can check both
 * placement and content in one string.
 */
#include "tests/print/grossmarginreports.h"

#include "print/core/utskrifter.h"

#include <cmath>

namespace brumeo::test {

GrossMarginReport EmptyReport(GrossMarginKind kind)
{
    GrossMarginReport r;
    r.Kind = kind;
    r.All = true;
    r.PerProduct = false;
    r.Produktionstyp = 1;
    r.ComparisonDays = 7;
    r.ComparisonUnit = QStringLiteral("vecka");
    // Headings are filled for indices 1 to 31 only; index 0 is left as constructed.
    for (int i = 1; i <= 31; ++i) {
        r.Heading1[i] = QStringLiteral("A%1").arg(i);
        r.Heading2[i] = QStringLiteral("B%1").arg(i);
    }
    return r;
}

GrossMarginBatch PlainBatch(const QString &ID, int KulturTyp, double Antal)
{
    GrossMarginBatch b;
    b.IDK = QStringLiteral("K%1").arg(KulturTyp);
    b.ID = ID;
    b.KulturTyp = KulturTyp;
    b.StartsInPlan = true;
    b.Antal = Antal;
    b.NoSoldInPer = 500;
    b.NoSoldTotalt = 900;
    b.Pris1 = 10;
    b.Pris2 = 5;
    b.Proc1 = 90;
    b.Utfall = 95;
    b.Intakt = 4000;
    b.IntaktExt = 3000;
    for (int k = FirstCostLine; k <= LastCostLine; ++k)
        b.Cost[k] = k == 10 ? 0 : 10;
    b.TB = 1000;
    b.NettoTB = 2;
    b.BruttoTB = 1;
    b.ArealSummaPer = 70;
    b.ArealSummaN = 10;
    b.ArealSummaB = 12;
    return b;
}

GrossMarginReport TwoBatchReport(GrossMarginKind kind)
{
    GrossMarginReport r = EmptyReport(kind);
    GrossMarginBatch a;
    a.IDK = QStringLiteral("ROS");
    a.ID = QStringLiteral("2011-012");
    a.KulturTyp = 1;
    a.StartsInPlan = true;
    a.Antal = 2;
    a.NoSoldInPer = 500;
    a.NoSoldTotalt = 900;
    a.Pris1 = 12.5;
    a.Pris2 = 3;
    a.Proc1 = 80;
    a.Utfall = 95;
    a.Intakt = 4000;
    a.IntaktExt = 4000;
    a.Cost[8] = 100;
    a.Cost[9] = 50;
    a.Cost[11] = 20;
    a.Cost[12] = 300;
    a.Cost[25] = 10;
    a.Cost[29] = 5;
    a.Cost[30] = 7;
    a.TB = 1000;
    a.NettoTB = 2.5;
    a.BruttoTB = 2;
    a.UtgLager = 150;
    a.ArealSummaPer = 70;
    a.ArealSummaN = 10;
    a.ArealSummaB = 12;
    a.EgnaPlant = true;

    GrossMarginBatch c;
    c.IDK = QStringLiteral("STI");
    c.ID = QStringLiteral("2011-005");
    c.KulturTyp = 7;
    c.RunningAtPlanStart = true;
    c.Antal = 1;
    c.NoSoldInPer = 1000;
    // 40000 sold in total against a quantity of 1 is 40 per mother plant, per the thousand of the
    // per-1000 unit.
    c.NoSoldTotalt = 40000; // 40 cuttings a mother plant
    c.Pris1 = 2;
    c.Pris2 = 1;
    c.Proc1 = 100;
    c.Intakt = 5000;
    c.IntaktExt = 3000;
    c.Cost[8] = 10;
    c.Cost[14] = 30;
    c.Cost[23] = 4;
    c.TB = 500;
    c.NettoTB = 1;
    c.BruttoTB = 0.5;
    c.IngLager = 20;
    c.ArealSummaPer = 7;
    c.ArealSummaN = 1;
    c.ArealSummaB = 1;
    c.IntSell = true;

    // One group named "Rosor" with code "ROS" holding both batches, although the second carries
    // crop code "STI".
    r.Groups.push_back({QStringLiteral("Rosor"), QStringLiteral("ROS"), {a, c}});
    return r;
}

namespace {

// Objects below the page header's rule (the first line of the page).
std::vector<const PrintObject *> BelowHeader(const PrintPage &page)
{
    std::vector<const PrintObject *> out;
    bool below = false;
    for (const PrintObject &o : page.objects) {
        if (below)
            out.push_back(&o);
        else if (o.kind == PrintObjectKind::Line)
            below = true;
    }
    return out;
}

// Rounds to the nearest whole number, halves away from zero, so a right edge of 1509.6 prints as
// "1510".
QString Edge(double v)
{
    return QString::number(std::lround(v));
}

} // namespace

QStringList PageRows(const PrintPage &page)
{
    QStringList rows;
    QString row;
    // The value -1 marks "no row started yet"; a line object resets to it so the next text always
    // begins a new row.
    double top = -1;
    for (const PrintObject *o : BelowHeader(page)) {
        if (o->kind == PrintObjectKind::Line) {
            if (!row.isEmpty())
                rows << row;
            rows << QStringLiteral("----");
            row.clear();
            top = -1;
            continue;
        }
        // Objects other than text and lines neither add cells nor change the current top.
        if (o->kind != PrintObjectKind::Text)
            continue;
        // Tops are compared exactly, so cells of one row must share the very same top value.
        if (o->rect.top != top && !row.isEmpty()) {
            rows << row;
            row.clear();
        }
        // A blank cell still updates the top before it is skipped, so a blank cell at a new height
        // closes the row before it.
        top = o->rect.top;
        if (o->text.trimmed().isEmpty())
            continue;
        if (!row.isEmpty())
            row += QLatin1Char(' ');
        row += Edge(o->rect.right)
               + (o->Style().alignment == AlignRight ? QLatin1Char('R') : QLatin1Char('L'))
               + QLatin1Char(':') + o->text;
    }
    if (!row.isEmpty())
        rows << row;
    return rows;
}

// Finds the first text cell equal to firstText, then collects it and each following text cell with
// the same top, blank ones included, until the top changes; returns an empty list if no cell
// matches.
std::vector<std::pair<double, double>> RowCells(const PrintPage &page, const QString &firstText)
{
    std::vector<std::pair<double, double>> out;
    double top = -1;
    for (const PrintObject *o : BelowHeader(page)) {
        if (o->kind != PrintObjectKind::Text)
            continue;
        if (top < 0 && o->text == firstText)
            top = o->rect.top;
        if (top >= 0) {
            if (o->rect.top != top)
                break;
            out.emplace_back(o->rect.left, o->rect.right);
        }
    }
    return out;
}

} // namespace brumeo::test
