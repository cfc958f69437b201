/*
 * Builds the per-batch gross-margin report's CSV text from a plan database with plain sqlite3
 * calls and hand-written number formatting. PlainReportSettingsOfPlan takes the plan window,
 * comparison days, decimal separator and heading texts once. Csv then calls Read, which runs one
 * ordered query, keeps the batches whose class runs at or starts within the plan window, and
 * groups them by crop in groups_. For each kept batch, FiguresOf scales the stored per-unit
 * results into line figures, and NumberText, YieldText and PriceMarksOf format them before CsvLine
 * appends the fields. Texts stay as bytes in the files' code page throughout.
 */
#include "tests/print/bench/plainperbatchreport.h"

#include "core/model/croptypes.h"
#include "core/planfile/planheader.h"
#include "core/time/timeclass.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"
#include "print/economic/grossmarginvalues.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace brumeo::test {

namespace {

// Converts to the files' code page through ToCp1252, so heading texts and the CSV bytes share one
// encoding.
std::string Bytes(const QString &Text)
{
    return ToCp1252(Text).toStdString();
}

// The texts as the report keeps them: without their trailing blanks, in
// the file's code page (the database holds UTF-8; most texts are ASCII and
// stay as read).
std::string Trimmed(sqlite3_stmt *Stmt, int Column)
{
    // A NULL column gives a null pointer, which is read as an empty text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(Stmt, Column));
    std::string s = text ? text : "";
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    // Only a text holding a byte of 0x80 or more is decoded as UTF-8 and re-encoded; pure ASCII is
    // returned unchanged, since it is the same in both encodings.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Bytes(QString::fromStdString(s));
    return s;
}

} // namespace

PlainReportSettings PlainReportSettingsOfPlan()
{
    PlainReportSettings s;
    const PlanWindowTexts window = CurrentPlanWindowTexts();
    s.planStart = window.Start.toStdString();
    s.planEnd = window.End.toStdString();
    s.comparisonDays = Gnd.ComparisonDays;
    s.decimal = CharToCp1252(CurrentFormatSettings().DecimalSeparator);
    // Index 0 of both heading arrays stays empty, because the calculation rows are numbered 1 to
    // 31.
    for (int i = 1; i <= 31; ++i) {
        s.heading1[std::size_t(i)] = Bytes(Gnd.KalkRubDel1[i].str());
        s.heading2[std::size_t(i)] = Bytes(Gnd.KalkRubDel2[i].str());
    }
    // Each unit text gets a leading blank so it can be written straight after a number.
    for (int type = 0; type <= 8; ++type)
        s.yieldUnits[std::size_t(type)] = Bytes(QLatin1Char(' ') + CropTypeUnitTexts(type));
    return s;
}

PlainPerBatchReport::PlainPerBatchReport(PlainReportSettings Settings) : s_(std::move(Settings))
{}

PlainPerBatchReport::~PlainPerBatchReport() = default;

namespace {

// Cost line of each cost column read after the results (line 10 has none).
constexpr int kCostLine[] = {8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                             21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};

// Every crop with its batches, each batch with its class's time points,
// the time point of its last row within its crop's work rows, and its
// stored results.
constexpr const char *kRows =
    "SELECT k.Namn, k.IDK, k.KulturTyp, b.ID, b.TmSUtv0, b.TmSUtv9, b.TmSStart, b.TmSSlut,"
    " (SELECT r.TmSTPkt FROM OmgRad r WHERE r.OmgRnum = b.Recnum AND r.RadNr <="
    "   (SELECT COUNT(*) FROM ArbRad a WHERE a.HGrupp = k.HGrupp AND a.IDK = k.IDK)"
    "   ORDER BY r.RadNr DESC LIMIT 1),"
    " b.Antal, b.NoSoldInPer, b.NoSoldTotalt, b.Pris1, b.Pris2, b.Proc1, b.Utfall, b.Intakt,"
    " b.IntaktExt, b.TB, b.NettoTB, b.BruttoTB, b.IngLager, b.UtgLager, b.ArealSummaPer,"
    " b.ArealSummaN, b.ArealSummaB, b.EgnaPlant, b.IntSell, b.Arbete, b.BransleKost,"
    " b.BelysKost, b.PlantKost, b.RoyaltyKost, b.KrukKost, b.JordKost, b.GodselKost,"
    " b.CO2Kost, b.KemikalKost, b.RetardKost, b.BioBekKost, b.UppbindKost, b.AnnatmatKost,"
    " b.MaskinKost, b.DrKapKost, b.EtikettKost, b.EmbKost, b.PasKost, b.FraktKost,"
    " b.DivforsKost, b.OmgspecKost, b.ForsKost"
    " FROM Klt k JOIN Omg b ON b.HGrupp = k.HGrupp AND b.IDK = k.IDK ORDER BY k.Rnum, b.Rnum";

} // namespace

// Works out a batch line's figures by multiplying each stored per-unit result by the batch
// quantity. Example: antal 2 and soldInPer 500 give soldInPeriod 2 * 500 / 1000 = 1.
PlainFigures FiguresOf(const PlainBatch &b, int ComparisonDays)
{
    PlainFigures v;
    const double f = b.antal;
    v.quantity = f;
    v.quantityInPlan = b.startsInPlan ? f : 0.0;
    v.soldInPeriod = f * b.soldInPer / 1000.0;
    v.price1 = v.soldInPeriod * b.pris1;
    v.price2 = v.soldInPeriod * b.pris2;
    v.share = v.soldInPeriod * b.proc1;
    v.soldTotal = f * b.soldTotalt;
    v.revenue = f * (b.type == 7 ? b.intaktExt : b.intakt);
    v.ownUse = b.type == 7 ? (b.intakt - b.intaktExt) * f : 0.0;
    for (int k = 8; k <= 31; ++k) {
        // The material lines of a batch started before the plan are not its.
        const bool borne = k < 12 || k > 22 || b.startsInPlan;
        v.cost[std::size_t(k)] = k == 10 || !borne ? 0.0 : f * b.cost[std::size_t(k)];
        v.direct += v.cost[std::size_t(k)];
    }
    v.margin = f * b.tb;
    v.areaTime = f * b.arealPer;
    v.areaN = f * b.arealN;
    v.areaB = f * b.arealB;
    // Types 4 and 6 scale the per-area margins by arealN, and the other types from 1 to 7 by the
    // comparison days. Types 0 and 8 keep both margins at 0.
    if (b.type == 4 || b.type == 6) {
        v.netPerArea = b.nettoTB * b.arealN;
        v.grossPerArea = b.bruttoTB * b.arealN;
    } else if (b.type >= 1 && b.type <= 7) {
        v.netPerArea = b.nettoTB * ComparisonDays;
        v.grossPerArea = b.bruttoTB * ComparisonDays;
    }
    v.opening = f * b.ing;
    v.closing = f * b.utg;
    // Only type 7 can have a nonzero ownUse, so only its lines can get the extra own-use line, and
    // only when both revenue and own use exceed 0.01.
    v.ownUseLine = v.revenue > 0.01 && v.ownUse > 0.01;
    return v;
}

// Decimals indexes kScale, so it must be 0 to 3.
std::string NumberText(double Value, int Decimals, char Decimal, char Thousand)
{
    static constexpr long long kScale[] = {1, 10, 100, 1000};
    // Rounds the magnitude and adds the sign back afterwards, which gives half away from zero.
    // Example: -2.5 with 0 decimals gives a scaled 2.5, a whole 2 and a fraction of 0.5, so
    // rounded is 3 and the text is "-3".
    const double scaled = std::fabs(Value) * double(kScale[Decimals]);
    const double whole = std::floor(scaled);
    const long long rounded = static_cast<long long>(whole) + (scaled - whole >= 0.5 ? 1 : 0);
    std::string out;
    // A value that rounds to zero gets no minus sign, so -0.004 with 2 decimals becomes "0,00".
    if (rounded != 0 && Value < 0)
        out += '-';
    char digits[24];
    const char *end = std::to_chars(digits, digits + sizeof digits, rounded / kScale[Decimals]).ptr;
    const std::size_t count = std::size_t(end - digits);
    // A separator goes before each digit whose remaining count is a multiple of three. Example:
    // 1234567.891 with 1 decimal rounds to 12345679, and its digits "1234567" give "1 234 567" and
    // then ",9".
    for (std::size_t i = 0; i < count; ++i) {
        if (Thousand != 0 && i > 0 && (count - i) % 3 == 0)
            out += Thousand;
        out += digits[i];
    }
    if (Decimals > 0) {
        out += Decimal;
        long long fraction = rounded % kScale[Decimals];
        // Writes the fraction digit by digit from the largest unit down, which keeps leading
        // zeros. Example: a fraction of 5 with 2 decimals gives "05".
        for (long long unit = kScale[Decimals] / 10; unit > 0; unit /= 10) {
            out += char('0' + fraction / unit);
            fraction %= unit;
        }
    }
    return out;
}

std::string YieldText(const PlainBatch &b, const PlainFigures &v, char Decimal, char Thousand)
{
    if (b.type == 2)
        return NumberText(b.utfall, 1, Decimal, Thousand);
    if (b.type >= 3 && b.type <= 6)
        return NumberText(b.utfall, 0, Decimal, Thousand);
    // These types show soldTotal / quantity / 10, which equals the stored soldTotalt / 10. For
    // example, 950 gives "95". A quantity of 0 gives an empty text rather than a division by zero.
    if ((b.type == 1 || b.type == 7 || b.type == 8) && v.quantity > 0)
        return NumberText(v.soldTotal / v.quantity / 10, 0, Decimal, Thousand);
    return {};
}

PriceMarks PriceMarksOf(const PlainBatch &b)
{
    // The first price is marked for an internal sale of any type but 7. The second is marked for
    // type 7 or any internal sale.
    return {b.type != 7 && b.intSell, b.type == 7 || b.intSell};
}

void PlainPerBatchReport::Read(sqlite3 *Db)
{
    // Clearing first means each call rebuilds the groups, so repeated Csv calls do not accumulate
    // batches.
    groups_.clear();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(Db, kRows, -1, &st, nullptr);
    std::string crop;
    double quantity = 0;
    // Drops the group just finished when its batches' quantities total 0 or less. This also
    // removes a crop none of whose batches passed the plan-window test.
    const auto endGroup = [&] {
        if (!groups_.empty() && quantity <= 0)
            groups_.pop_back();
        quantity = 0;
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string code = Trimmed(st, 1);
        // The query orders rows by crop, so all of a crop's batches arrive together and a code
        // change always starts a new group.
        if (groups_.empty() || code != crop) {
            endGroup();
            crop = code;
            groups_.push_back({Trimmed(st, 0), std::move(code), {}});
        }
        // The reported classes: running at the plan start, or starting
        // within the plan.
        const std::string first = Trimmed(st, 4).substr(0, 8), last = Trimmed(st, 5).substr(0, 8);
        const bool running = first < s_.planStart && last >= s_.planStart;
        const bool starting = first >= s_.planStart && first < s_.planEnd;
        if (!running && !starting)
            continue;
        PlainBatch b;
        b.idk = groups_.back().code;
        b.id = Trimmed(st, 3);
        b.type = sqlite3_column_int(st, 2);
        b.running = running;
        const std::string start = Trimmed(st, 6), end = Trimmed(st, 7), lastRow = Trimmed(st, 8);
        b.startsInPlan = !start.empty() && start >= s_.planStart && start < s_.planEnd;
        // An empty time point compares lower than any other, so the later of the last row and the
        // end decides.
        b.endsAfterPlan = std::max(lastRow, end) >= s_.planEnd;
        // The order of this list, then the two flags, then kCostLine must match the SELECT's
        // column order from column 9 onward. The results take columns 9 to 25, the flags 26 and
        // 27, and the costs 28 to 50.
        double *results[] = {&b.antal,   &b.soldInPer, &b.soldTotalt, &b.pris1,     &b.pris2,
                             &b.proc1,   &b.utfall,    &b.intakt,     &b.intaktExt, &b.tb,
                             &b.nettoTB, &b.bruttoTB,  &b.ing,        &b.utg,       &b.arealPer,
                             &b.arealN,  &b.arealB};
        int c = 9;
        for (double *r : results)
            *r = sqlite3_column_double(st, c++);
        b.egna = sqlite3_column_int(st, c++) != 0;
        b.intSell = sqlite3_column_int(st, c++) != 0;
        for (const int line : kCostLine)
            b.cost[std::size_t(line)] = sqlite3_column_double(st, c++);
        quantity += b.antal;
        groups_.back().batches.push_back(std::move(b));
    }
    endGroup();
    sqlite3_finalize(st);
}

namespace {

// A line of ";"-separated fields, each followed by ";".
class CsvLine {
public:
    explicit CsvLine(std::string &Out) : out_(Out) {}
    CsvLine &operator<<(const std::string &Field)
    {
        out_ += Field;
        out_ += ';';
        return *this;
    }
    void End() { out_ += "\r\n"; }

private:
    std::string &out_;
};

std::string Marked(char Open, const std::string &Text, char Close)
{
    return Open + Text + Close;
}

} // namespace

// Every field of a data line lines up with a heading column, except the unit field after the
// yield, which has no heading.
std::string PlainPerBatchReport::Csv(sqlite3 *Db)
{
    Read(Db);
    const auto f0 = [&](double v) { return NumberText(v, 0, s_.decimal); };
    const auto n = [&](double v, int d) { return NumberText(v, d, s_.decimal); };
    std::string out;
    // The two heading lines, their fields only separated.
    std::vector<std::string> h1{"Kultur",
                                "Omg\xe5ng",
                                "",
                                "M\xe4ngd",
                                "Ing\xe5"
                                "ende",
                                "Utg\xe5"
                                "ende",
                                "Inkomster",
                                "S\xe4rkost-",
                                "T\xe4"
                                "cknings-",
                                "Dygns-m2",
                                "TB/ytenhet",
                                "",
                                "Arbete"};
    std::vector<std::string> h2{"", "",      "",       "",      "lagerv\xe4rde", "lagerv\xe4rde",
                                "", "nader", "bidrag", "Netto", "Netto",         "Brutto",
                                ""};
    // The cost headings skip row 10, just as kCostLine does, so each heading sits over its cost
    // column.
    for (int row = 9; row <= 24; ++row)
        if (row != 10) {
            h1.push_back(s_.heading1[std::size_t(row)]);
            h2.push_back(s_.heading2[std::size_t(row)]);
        }
    h1.push_back("M\xe4ngd");
    h2.push_back("att s\xe4lja");
    // Row 30 has no heading of its own, because its cost is added to row 29's field.
    for (int row : {25, 26, 27, 28, 29, 31}) {
        h1.push_back(s_.heading1[std::size_t(row)]);
        h2.push_back(s_.heading2[std::size_t(row)]);
    }
    for (const char *t : {"Pris", "Pris", "Andel", "% s\xe5lda"})
        h1.push_back(t);
    for (const char *t : {"kv.1", "kv.2", "1:or", "/sk\xf6rd"})
        h2.push_back(t);
    // Heading fields are only separated, whereas CsvLine ends every data field with ';'.
    for (const std::vector<std::string> *line : {&h1, &h2}) {
        for (std::size_t i = 0; i < line->size(); ++i) {
            if (i > 0)
                out += ';';
            out += (*line)[i];
        }
        out += "\r\n";
    }
    CsvLine f(out);
    for (const PlainGroup &g : groups_)
        for (const PlainBatch &b : g.batches) {
            const PlainFigures v = FiguresOf(b, s_.comparisonDays);
            // Plants in thousands are written whole; areas as they stand.
            const std::string quantity =
                CountsInThousands(b.type) ? f0(v.quantity * 1000) : n(v.quantity, 3);
            // The running mark takes precedence over the ends-after-plan mark. A quantity is
            // bracketed when the batch does not start within the plan.
            f << b.idk << b.id
              << (b.running         ? "<"
                  : b.endsAfterPlan ? ">"
                                    : " ")
              << (v.quantityInPlan > 0 ? quantity : Marked('[', quantity, ']')) << f0(v.opening)
              << f0(v.closing);
            const std::string revenue = f0(v.revenue);
            // Types 1 to 6 parenthesise the revenue of an internal sale. Type 7 shows its revenue,
            // or a parenthesised one when only own use exceeds 0.01, or else an empty field. Other
            // types get an empty field.
            if (b.type >= 1 && b.type <= 6)
                f << (b.intSell ? Marked('(', revenue, ')') : revenue);
            else if (b.type == 7)
                f << (v.revenue > 0.01  ? revenue
                      : v.ownUse > 0.01 ? Marked('(', revenue, ')')
                                        : std::string());
            else
                f << std::string();
            // The area figure is areaTime per comparison day, with one decimal from 14 days
            // upward. For example, 700 over 14 days gives "50,0". Zero days give 0 instead of a
            // division by zero.
            f << f0(v.direct) << f0(v.margin)
              << n(s_.comparisonDays != 0 ? v.areaTime / s_.comparisonDays : 0.0,
                   s_.comparisonDays >= 14 ? 1 : 0);
            switch (b.type) {
            case 1:
            case 2:
            case 3:
            case 7:
                f << n(v.netPerArea, 2) << n(v.grossPerArea, 2);
                break;
            case 4:
            case 6:
                f << f0(v.netPerArea) << f0(v.grossPerArea);
                break;
            case 5:
                f << f0(v.netPerArea) << std::string();
                break;
            default:
                f << std::string() << std::string();
                break;
            }
            f << f0(v.cost[8]) << f0(v.cost[9]) << f0(v.cost[11]);
            f << (b.egna ? Marked('[', f0(v.cost[12]), ']') : f0(v.cost[12]));
            for (int k = 13; k <= 24; ++k)
                f << f0(v.cost[std::size_t(k)]);
            f << f0(v.soldInPeriod * 1000);
            for (int k = 25; k <= 28; ++k)
                f << f0(v.cost[std::size_t(k)]);
            f << f0(v.cost[29] + v.cost[30]) << f0(v.cost[31]);
            const PriceMarks marks = PriceMarksOf(b);
            const std::string p1 = n(b.pris1, 2), p2 = n(b.pris2, 2);
            f << (marks.first ? Marked('[', p1, ']') : p1)
              << (marks.second ? Marked('[', p2, ']') : p2) << f0(b.proc1) + "%";
            std::string yield = YieldText(b, v, s_.decimal);
            if ((b.type == 1 || b.type == 8) && !yield.empty())
                yield += '%';
            f << yield;
            // The unit is written as an extra trailing field only for types 2 to 7 with a positive
            // quantity.
            if (b.type >= 2 && b.type <= 7 && v.quantity > 0)
                f << s_.yieldUnits[std::size_t(b.type)];
            f.End();
            // The own-use line puts its bracketed amount in the seventh field, the revenue column,
            // after an empty field, the label and four empty fields.
            if (v.ownUseLine) {
                f << std::string() << "f\xf6r eget bruk";
                for (int field = 3; field < 7; ++field)
                    f << std::string();
                f << Marked('[', f0(v.ownUse), ']');
                f.End();
            }
        }
    return out;
}

} // namespace brumeo::test
