/*
 * Prints the calculation sheet of the current batch. KalkylUtskrift refuses a batch view that is
 * not calculated, then opens the document, writes the headline and lets KalkylSheet write its
 * blocks in a fixed order. KalkylSheet reads CurrentBatch, CurrentCrop, CurrentWorkRows and Gnd
 * along with the GMDisplayView, and takes the batch's quantity, yield and labour sum once when it
 * is constructed. The crop type KT_ chooses the labels, divisors and blocks. HeadBlock sets
 * captionLeft_ before its PriceLine calls use it, and LeftLine and LeftCell leave alignment right
 * for the number cells after them.
 */
#include "print/crop/kalkylutskrift.h"

#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/croptypes.h"
#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "economy/calc/gmdisplay.h"
#include "platform/db/dataset.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"

#include <algorithm>
#include <optional>

namespace brumeo {

namespace {

// The printout's number, passed to Headline with the page counter.
constexpr int kPrintoutNr = 8;

// The head block's three price columns ("1:a kval", "2:a kval", "Medel")
// stand at fixed places from the left margin, 200 wide each, so that the
// last ends at the right margin; every line's prices stand under them
// whatever room the texts before them take.
constexpr double kPriceColumn = 1270;
// With 1270 and three columns of 200, the last price ends 1870 from the left margin.
constexpr double kPriceWidth = 200;
// The room of a price caption ("TB=0 pris"): more when its text needs it,
// taken from the text before it.
constexpr double kCaptionWidth = 250;
constexpr double kCaptionGap = 20;

// A quotient, none when the divisor is 0 (its cell stays blank).
std::optional<double> Quotient(double a, double b)
{
    // Only an exact 0 divisor gives none.
    if (b == 0)
        return std::nullopt;
    return a / b;
}

QString Grouped(std::optional<double> v, int Decimals)
{
    // None gives the empty text, leaving the cell blank.
    return v ? NumberText(*v, Decimals) : QString();
}

class KalkylSheet {
public:
    KalkylSheet(TUtskrifter &form, const GMDisplayView &view)
        : form_(form), c_(form), v_(view), b_(CurrentBatch), KT_(CurrentCrop.KulturTyp),
          A_(b_.Antal), Y_(b_.Utfall), AS_(b_.ArbetsSumma)
    {
        const int rows = Gnd.GN[kGNWorkRows].N;
        // AA_ is the AktAntal at index rows of CurrentWorkRows, and only for plant types 1 and 7;
        // other types and an empty row list keep 0.
        AA_ = (KT_ == 1 || KT_ == 7) && rows > 0 ? CurrentWorkRows[rows].AktAntal : 0;
    }

    void Write()
    {
        HeadBlock();
        Comment();
        CropLine();
        AmountHeadings();
        Revenue();
        SpecialCosts();
        Totals();
        Labour();
        // The area block is written only for types 1, 2, 3, 5 and 7.
        if (KT_ == 1 || KT_ == 2 || KT_ == 3 || KT_ == 5 || KT_ == 7)
            AreaBlock();
        MarginPerHour();
        MissingPrice();
    }

private:
    TVPEngine &E() { return form_.VPEngine1; }

    // Which product lacks a price for which periods, where the prices say
    // "Saknas": its income is counted as 0 above. On more lines if needed.
    void MissingPrice()
    {
        if (v_.MissingPrice.isEmpty())
            return;
        NewLine();
        c_.Left();
        // The text spans to the right margin and grows downwards, so a long list wraps onto more
        // lines.
        E().Write(PosLeftMargin, PosPrevBottom, PosRightMargin, PosFree, v_.MissingPrice);
    }
    void NewLine() { form_.NewLine(); }
    void Rule(double from, double to)
    {
        // The rule is drawn along the bottom of the previous object.
        const double y = E().nBottom();
        E().Line(from, y, to, y);
    }
    void LeftLine(double w, const QString &t)
    {
        c_.Left();
        c_.LineCell(w, t);
        c_.Right();
    }
    void LeftCell(double w, const QString &t)
    {
        c_.Left();
        c_.Cell(w, t);
        c_.Right();
    }
    QString Unit() const { return TypeCountUnitText(KT_); }
    QString Count(double v) const { return NumberText(v, 0) + QStringLiteral("   ") + Unit(); }

    // Per unit of yield: 0 without yield; none where the divisor is 0 or
    // the crop type has no unit.
    std::optional<double> PerYield(double v) const
    {
        // Without yield the cell shows 0 kr, not a blank. For type 1, v 500 and Y_ 80 give 625;
        // type 5 also divides by AntPerLada and is blank when that is 0.
        if (Y_ == 0)
            return 0.0;
        switch (KT_) {
        case 1:
            return v * 100 / Y_;
        case 2:
        case 3:
        case 6:
        case 7:
            return v / Y_;
        case 4:
            return v * 1000 / Y_;
        case 5:
            return Quotient(v * 100 / Y_, CurrentCrop.AntPerLada);
        default:
            return std::nullopt;
        }
    }

    void CostRow(bool indent, const QString &label, bool parentheses, double value)
    {
        c_.Left();
        if (indent) {
            c_.LineCell(50, QString());
            c_.Cell(450, label);
        } else {
            c_.LineCell(500, label);
        }
        c_.Right();
        const auto amount = [&](std::optional<double> x, double width) {
            if (!x) {
                c_.Cell(width, QString());
                return;
            }
            const QString n = NumberText(*x, 0);
            c_.Cell(width, parentheses ? QStringLiteral("( ") + n + QStringLiteral(" kr )")
                                       : n + QStringLiteral(" kr"));
        };
        // The parenthesised form needs room for "( " and " kr )", so its total cell is 320 wide.
        amount(value * A_, parentheses ? 320 : 300);
        amount(value, 300);
        amount(PerYield(value), 300);
    }

    void HeadBlock()
    {
        c_.Right();
        // Line 1: a type without a value writes empty cells, so that the
        // cells after them stay under their headings.
        const bool plants = KT_ == 1 || KT_ == 7;
        const bool area = KT_ >= 2 && KT_ <= 4;
        LeftLine(170, plants ? QStringLiteral("Startantal:")
                      : area ? QStringLiteral("Odlingsyta:")
                             : QString());
        // A field crop's area in hectares, as the amount headings give it.
        c_.Cell(250, plants || area ? QuantityCountText(A_, KT_) : QString());
        LeftCell(100, QStringLiteral(" "));
        LeftCell(400, b_.EgnaPlant ? QStringLiteral("Egna plantor") : QStringLiteral(" "));
        // The three column headings use the label font, then the base style returns for the prices
        // below.
        c_.LabelFont();
        c_.Right();
        PriceCells(QStringLiteral("1:a kval"), QStringLiteral("2:a kval"), QStringLiteral("Medel"));
        c_.BaseFont();
        c_.Right();
        // The rule runs from 1500 to the right margin under the column headings.
        Rule(1500, E().nRightMargin());
        // The three price captions start together, as far left of the
        // prices as the longest needs.
        double caption = kCaptionWidth;
        for (const char16_t *c : {u"Prognospris", u"TB=0 pris", u"Självkostnadspris"})
            caption = std::max(caption, c_.TextWidth(QString::fromUtf16(c)) + kCaptionGap);
        captionLeft_ = E().nLeftMargin() + kPriceColumn - caption;

        // Line 2.
        if (plants) {
            LeftLine(170, QStringLiteral("Slutantal:"));
            // AA_ counts plants per 1000 started: A_ 10 with AA_ 900 gives 9.
            c_.Cell(250, QuantityCountText(A_ * AA_ / 1000, KT_));
        } else {
            LeftLine(420, QStringLiteral(" "));
        }
        PriceLine(b_.IntSell ? QStringLiteral("Internförsäljning") : QStringLiteral(" "),
                  QStringLiteral("Prognospris"), v_.Label14, v_.Label15, v_.Label20);

        // Line 3.
        LeftLine(200, QStringLiteral("Säljprognos:"));
        std::optional<double> forecast;
        if (KT_ == 1)
            forecast = A_ * AA_ * Y_ / 100;
        else if (KT_ == 7)
            // The cuttings of the mother plants alive at the end (line 2),
            // as the amount headings count them.
            forecast = A_ * AA_ * Y_;
        else if (KT_ == 2 || KT_ == 3 || KT_ == 4)
            // A counts thousands of m² or plants, field crops hectares
            // themselves: the yield per unit times the units.
            forecast = A_ * Y_ * 1000 / TypeUnitFactor[std::size_t(KT_)];
        c_.Cell(220, forecast ? Count(*forecast) : QString());
        PriceLine(YieldText(), QStringLiteral("TB=0 pris"), v_.Label10, v_.Label21, v_.Label23);

        // Line 4: the share of the second quality, from the batch itself.
        LeftLine(200, QStringLiteral("Andel 2:a kval.:"));
        // Exactly 100 prints "0"; otherwise the share is 100 − Proc1 with one decimal.
        c_.Cell(220, (b_.Proc1 == 100 ? QStringLiteral("0")
                                      : FloatToStrF(100 - b_.Proc1, FloatFormat::Fixed, 15, 1))
                         + QStringLiteral("   %"));
        PriceLine(KT_ == 1 ? QStringLiteral("Förs.svinn:  ") + v_.Label26 : QStringLiteral(" "),
                  QStringLiteral("Självkostnadspris"), v_.Label11, v_.Label22, v_.Label24);
    }

    // The rest of a head line: a blank, its text, the price caption and
    // the three prices in their columns. The caption ends at the first
    // column, the text at the caption.
    void PriceLine(const QString &text, const QString &caption, const QString &first,
                   const QString &second, const QString &mean)
    {
        LeftCell(100, QStringLiteral(" "));
        c_.Left();
        // CellTo fixes where each cell ends; when earlier cells already reach past that point, the
        // cell is 1 wide and its text is set smaller.
        c_.CellTo(captionLeft_, text);
        c_.CellTo(E().nLeftMargin() + kPriceColumn, caption);
        c_.Right();
        PriceCells(first, second, mean);
    }

    void PriceCells(const QString &first, const QString &second, const QString &mean)
    {
        const double column = E().nLeftMargin() + kPriceColumn;
        // Fixed page positions keep each price under its heading whatever the cells before it
        // took.
        c_.CellAt(column, kPriceWidth, first);
        c_.CellAt(column + kPriceWidth, kPriceWidth, second);
        c_.CellAt(column + 2 * kPriceWidth, kPriceWidth, mean);
    }

    QString YieldText() const
    {
        switch (KT_) {
        case 1:
        case 5:
            return QStringLiteral("Säljprognos:  ") + NumberText(Y_, 0)
                   + QStringLiteral("  %  säljs");
        case 2:
            return QStringLiteral("Skörd/m²:  ") + NumberText(Y_, 1) + QStringLiteral("  kg");
        case 3:
            return QStringLiteral("Skörd/m²:  ") + NumberText(Y_, 0) + QStringLiteral("  st");
        case 4:
            return QStringLiteral("Skörd/ha:  ") + NumberText(Y_, 0) + QStringLiteral("  kg");
        case 6:
            return QStringLiteral("Utbyte/sängmeter:  ") + NumberText(Y_, 0)
                   + QStringLiteral("  st");
        case 7:
            return QStringLiteral("Utbyte/moderpl.:  ") + NumberText(Y_, 1)
                   + QStringLiteral("  st");
        default:
            return QString();
        }
    }

    void Comment()
    {
        Dataset &q = form_.ADOQuery1;
        // The comment of the crop the batch belongs to, joined on house group and code; with
        // several matching rows the last is used.
        OpenSQL(q,
                QStringLiteral("SELECT k.Kommentar FROM Klt k JOIN Omg o"
                               " ON o.HGrupp IS k.HGrupp AND o.IDK = k.IDK WHERE o.Recnum = ?"),
                {b_.Recnum});
        QString comment;
        if (!q.IsEmpty()) {
            q.Last();
            comment = Text(q, "Kommentar");
        }
        NewLine();
        c_.Left();
        // The box is written even when the comment is empty.
        c_.TextBox(1900, comment);
        NewLine();
    }

    void CropLine()
    {
        c_.Bold(true);
        LeftLine(1200, QStringLiteral("Kulturtyp: ") + CropTypeNames(KT_)
                           + QStringLiteral("         ( ")
                           + (IsCalcFlag(3) ? QStringLiteral("Valda ytor")
                                            : QStringLiteral("Medelytor"))
                           + QStringLiteral(" )"));
        LeftCell(280, QStringLiteral("Prisgrupp:"));
        LeftCell(150, QStringLiteral(" "));
        LeftCell(280, b_.IDP);
        c_.Bold(false);
        NewLine();
    }

    void Headings(const QString &a, const QString &b, const QString &c)
    {
        c_.Right();
        // The 800 first cell ends where CostRow's label and total cells end, so the headings stand
        // over the amount columns.
        c_.LineCell(800, a);
        c_.Cell(300, b);
        c_.Cell(300, c);
    }

    void AmountHeadings()
    {
        const QString planted = QuantityNumber(A_, KT_);
        switch (KT_) {
        case 1:
            Headings(QStringLiteral("totalt"), QStringLiteral("per 1000"),
                     QStringLiteral("per 1000 st"));
            Headings(planted + QStringLiteral("   plantor"), QStringLiteral("plantor"),
                     QStringLiteral("sålda"));
            Headings(NumberText(A_ * AA_ * Y_ / 100, 0) + QStringLiteral("   sålda"), QString(),
                     QString());
            break;
        case 2:
        case 3:
            Headings(planted + QStringLiteral(" m²"), QStringLiteral("kr per"),
                     QStringLiteral("kr per"));
            Headings(QStringLiteral("totalt"), QStringLiteral("1 000 m²"),
                     QStringLiteral("1 000 ") + CropTypeUnitTexts(KT_));
            break;
        case 4:
            Headings(planted + QStringLiteral(" ha"),
                     QStringLiteral("kr per ha"), QStringLiteral("kr per"));
            Headings(QStringLiteral("totalt"), QStringLiteral(" "), QStringLiteral("1 000 kg"));
            break;
        case 7:
            Headings(QStringLiteral("totalt"), QStringLiteral("per 1000"),
                     QStringLiteral("per 1000 st"));
            Headings(planted + QStringLiteral("   plantor"), QStringLiteral("moder-"),
                     QStringLiteral("sålda"));
            Headings(NumberText(A_ * AA_ * Y_, 0) + QStringLiteral("   sålda"),
                     QStringLiteral("plantor"), QStringLiteral("sticklingar"));
            break;
        default:
            break;
        }
        // The rule ends at 1600, the right edge of CostRow's three amount columns: 500 + 300 + 300
        // + 300 + 300 from the left margin counted as 0.
        Rule(E().nLeftMargin(), 1600);
        NewLine();
    }

    void Revenue()
    {
        if (KT_ == 7) {
            // An external income below 0.001 shows the whole income in parentheses. Otherwise the
            // external part is shown plain, and an internal remainder above 0.001 follows in
            // parentheses.
            if (b_.IntaktExt < 0.001) {
                CostRow(false, QStringLiteral("INTÄKTER"), true, b_.Intakt);
            } else {
                CostRow(false, QStringLiteral("INTÄKTER"), false, b_.IntaktExt);
                if (b_.Intakt - b_.IntaktExt > 0.001)
                    CostRow(false, QStringLiteral("   internförsäljning"), true,
                            b_.Intakt - b_.IntaktExt);
            }
            return;
        }
        // Other types take the label from KalkRubDel1[1] in upper case, in parentheses when the
        // batch sells internally.
        CostRow(false, UpperText(Gnd.KalkRubDel1[1].str()), b_.IntSell, b_.Intakt);
    }

    void SpecialCosts()
    {
        NewLine();
        LeftLine(400, QStringLiteral("SÄRKOSTNADER"));
        NewLine();
        CostRow(true, Gnd.KalkRubDel1[8].str(), false, b_.Arbete);
        // Rows 9 to 31 come from the view; row 8 is the labour cost from the batch. Blank lines
        // precede rows 12, 24 and 25.
        for (int row = 9; row <= 31; ++row) {
            if (row == 12 || row == 24 || row == 25)
                NewLine();
            const CalcRowType &r = v_.CalcRows[row];
            // A row is shown when it is always wanted, or when it is wanted if present and its
            // value is not 0.
            if (r.Alltid || (r.OmFinns && r.Value != 0))
                CostRow(true, r.Text, row == 12 && b_.EgnaPlant, r.Value);
        }
    }

    void Totals()
    {
        Rule(800, 1600);
        NewLine();
        // The special costs are derived as income minus the contribution margin.
        CostRow(false, QStringLiteral("S:A SÄRKOSTNADER"), false, b_.Intakt - b_.TB);
        NewLine();
        CostRow(false, QStringLiteral("TÄCKNINGSBIDRAG"), false, b_.TB);
        NewLine();
        Rule(E().nLeftMargin(), 1600);
        NewLine();
    }

    void Labour()
    {
        const auto hours = [](std::optional<double> h) {
            return h ? NumberText(*h, 1) + QStringLiteral(" tim") : QString();
        };
        LeftLine(500, QStringLiteral("Arbetstimmar"));
        // Total, per unit and per yield hours, in the same columns as the cost rows.
        c_.Cell(300, hours(A_ * AS_));
        c_.Cell(300, hours(AS_));
        c_.Cell(300, hours(PerYield(AS_)));
        NewLine();
        Rule(E().nLeftMargin(), 1600);
        NewLine();
    }

    double RequiredMargin() const
    {
        // Types 1, 3, 7 and any other type use requirement 0.
        switch (KT_) {
        case 2:
            return Gnd.TBKrav[2];
        case 4:
            return Gnd.TBKrav[1];
        case 5:
            return Gnd.TBKrav[3];
        case 6:
            return Gnd.TBKrav[4];
        default:
            return Gnd.TBKrav[0];
        }
    }

    void MarginCells(std::optional<double> net, double gross)
    {
        // Only the net value may be blank; the gross value is always printed.
        c_.Cell(300, Grouped(net, 2));
        LeftCell(50, QStringLiteral("kr"));
        c_.Cell(250, NumberText(gross, 2));
        LeftCell(50, QStringLiteral("kr"));
    }

    void AreaBlock()
    {
        c_.Right();
        c_.LineCell(950, QStringLiteral("Netto"));
        c_.Cell(300, QStringLiteral("Brutto"));
        Rule(1000, 1400);
        NewLine();
        LeftLine(650, QStringLiteral("Antal dygns·m² / ") + CropTypeUnit(KT_));
        c_.Cell(300, NumberText(b_.ArealSummaN, 0));
        c_.Cell(300, NumberText(b_.ArealSummaB, 0));
        NewLine();
        LeftLine(650, QStringLiteral("Täckningsbidrag / dygns·m²"));
        MarginCells(b_.NettoTB, b_.BruttoTB);
        NewLine();
        const double K = RequiredMargin();
        LeftLine(650, QStringLiteral("Inlagt Täckningsbidragkrav / dygns·m²"));
        // The net requirement scales K by ArealSummaB over ArealSummaN: K 2, B 3000 and N 2500
        // give 2.40; it is blank when N is 0.
        MarginCells(Quotient(K * b_.ArealSummaB, b_.ArealSummaN), K);
    }

    void MarginPerHour()
    {
        NewLine();
        LeftLine(800, QStringLiteral("Täckningsbidrag / tim"));
        // Blank when the batch has no labour hours.
        c_.Cell(300, Grouped(Quotient(b_.TB, AS_), 2));
        LeftCell(50, QStringLiteral("kr"));
        NewLine();
        // Without a positive yield, the harvest-bound cost line is left out.
        if (Y_ <= 0)
            return;
        const double S = b_.EtikettKost + b_.EmbKost + b_.PasKost + b_.FraktKost
                         + b_.DivforsKost + b_.ForsKost + b_.SkArbKost;
        std::optional<double> perUnit;
        // Type 4 divides by the yield itself: S 5000 and Y_ 2500 give 2.00. Type 1 with Y_ 80
        // divides by 800. Any other type leaves the cell blank.
        switch (KT_) {
        case 1:
        case 5:
            perUnit = S / (Y_ * 10);
            break;
        case 4:
            perUnit = S / Y_;
            break;
        case 2:
        case 3:
        case 6:
        case 7:
            perUnit = S / (Y_ * 1000);
            break;
        default:
            break;
        }
        LeftLine(800, QStringLiteral("Skördebundna kostnader"));
        c_.Cell(300, Grouped(perUnit, 2));
        LeftCell(300, QStringLiteral("  ") + TypeHarvestCostUnitText(KT_));
    }

    TUtskrifter &form_;
    CropCells c_;
    const GMDisplayView &v_;
    const OmgType &b_;
    const int KT_;
    const double A_, Y_, AS_;
    double AA_ = 0;
    double captionLeft_ = 0; // where the head block's price captions start
};

} // namespace

void KalkylUtskrift(TUtskrifter &form, const GMDisplayView &View, int Mode, bool PrSetup)
{
    // A batch view that is not calculated gets a message, and no document is opened.
    if (View.HasBatch && !View.Calculated) {
        ShowInfo(0, NotCalculatedMessage(CurrentBatch.IDK.trimmed() + CurrentBatch.ID.trimmed(),
                                         EnglishTexts()));
        return;
    }
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(QStringLiteral("Kalkyl för ") + CurrentBatch.IDK.trimmed()
                      + CurrentBatch.ID.trimmed(),
                  kPrintoutNr, page);
    form.NewLine();
    KalkylSheet(form, View).Write();
    // The document is refreshed before it is closed.
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
