/*
 * Writes one diary period's spraying and water tables into a VPE document whose right margin is
 * moved to 2850. DiaryTable does the layout. Title writes a bold heading and measures the line
 * height onto the form. Table computes the column widths, writes a heading row and then one row
 * per entry, each as high as its tallest wrapped cell. Table reads the line height Title last
 * measured and keeps its widths between its own steps.
 */
#include "print/diary/skrivdagbok.h"

#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/product/productlisting.h"

#include <vector>

namespace brumeo {

namespace {

// Set both as the right margin and as the default output rectangle, so a column of width 0 and
// PosRightMargin both end here.
constexpr double kDiaryRightMargin = 2850;

struct LogColumn {
    const char *heading;
    double width; // 0: to the right margin
    const char *field;
    // A number column prints its value through FloatToStr; other columns print it as text.
    bool number = false;
};

// The nine fixed widths add up to 2120, so Kommentar gets 2850 less the left margin less 2120.
const std::vector<LogColumn> kSprayColumns{
    {"Datum", 140, "Datum"},        {"Motivering", 350, "Motiv"},
    {"Skadegörare", 350, "Problem"}, {"Preparat", 390, "Preparat"},
    {"Mängd prep", 240, "PrepMgd"}, {"Konc", 110, "Konc"},
    {"Beh.yta", 160, "Yta"},         {"Metod", 130, "Metod"},
    {"Kultur/Hus", 250, "KultHus"}, {"Kommentar", 0, "Kommentar"},
};

// These widths add up to 1490, the width given to this table's title.
const std::vector<LogColumn> kWaterColumns{
    {"Datum", 140, "Datum"},
    {"Hus / Avdelning", 350, "Hus"},
    {"pH", 150, "pH", true},
    {"Lt", 150, "Lt", true},
    {"Kommentar", 700, "Kommentar"},
};

class DiaryTable {
public:
    explicit DiaryTable(TUtskrifter &form) : form_(form), e_(form.VPEngine1) {}

    void Title(const QString &text, double width, bool blankLineFirst)
    {
        e_.SetFont(QStringLiteral("Arial"), 12);
        e_.TextBold(true);
        MeasureLine();
        if (blankLineFirst)
            e_.Write(PosLeftMargin, PosPrevBottom, -300, form_.LineHeight, QString());
        // A width of 0 lets the title run to the right margin.
        const double right = width > 0 ? -width : PosRightMargin;
        e_.Write(PosLeftMargin, PosPrevTop, right, PosFree, text);
        e_.TextBold(false);
        e_.SetFont(QStringLiteral("Arial"), 10);
        MeasureLine();
    }

    void Table(const std::vector<LogColumn> &columns, const QString &table, const QString &period)
    {
        Widths(columns);
        std::vector<QString> headings;
        for (const LogColumn &c : columns)
            headings.push_back(QString::fromUtf8(c.heading));
        Row(headings, -form_.LineHeight);
        // Only the entries of the given period are read, in RadNr order.
        const std::vector<ListRow> rows = ReadListRows(
            QStringLiteral("SELECT * FROM %1 WHERE TPkt = ? ORDER BY RadNr").arg(table), {period});
        for (const ListRow &row : rows) {
            std::vector<QString> texts;
            double height = -form_.LineHeight;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const auto it = row.find(QString::fromLatin1(columns[i].field));
                QString text;
                // A missing or null field prints as a blank.
                if (it != row.end() && !it->second.isNull())
                    text = columns[i].number ? FloatToStr(it->second.toDouble())
                                             : it->second.toString();
                if (!text.isEmpty()) {
                    // Renders the text wrapped in the column's width to get its height; the row's
                    // height starts at one line and grows to the tallest cell.
                    e_.RenderWriteBox(0, 0, -widths_[i], PosFree, text);
                    height = std::max(height, e_.nRenderHeight());
                }
                // An empty cell is written as a space so the row still has all its cells.
                texts.push_back(text.isEmpty() ? QStringLiteral(" ") : text);
            }
            Row(texts, height);
        }
    }

private:
    void MeasureLine()
    {
        e_.RenderPrint(0, 0, QStringLiteral("x"));
        // Stored on the form and measured again after each font change, so it follows the current
        // font.
        form_.LineHeight = -e_.nRenderHeight();
    }

    // The widths as written: a column of width 0 reaches the right margin.
    void Widths(const std::vector<LogColumn> &columns)
    {
        widths_.clear();
        double left = e_.nLeftMargin();
        for (const LogColumn &c : columns) {
            const double w = c.width > 0 ? c.width : e_.nRightMargin() - left;
            widths_.push_back(w);
            left += w;
        }
    }

    void Row(const std::vector<QString> &texts, double height)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // The first cell opens the row below the previous one with the row's height. The
            // others sit to its right with the same top and bottom, so all cells share that
            // height.
            if (i == 0)
                e_.Write(PosLeftMargin, PosPrevBottom, -widths_[i], -height, texts[i]);
            else
                e_.Write(PosPrevRight, PosPrevTop, -widths_[i], PosPrevBottom, texts[i]);
        }
    }

    TUtskrifter &form_;
    TVPEngine &e_;
    std::vector<double> widths_;
};

} // namespace

void SkrivDagbok(TUtskrifter &form, const QString &VBeg, int Mode, bool PrSetup)
{
    // The period is the first eight characters of VBeg.
    const QString period = VBeg.left(8);
    form.ApplySettingsRow(SettingsRowOf(Printout::SprayAndWaterBook));
    form.OpenVPEDoc(Mode, true);
    TVPEngine &e = form.VPEngine1;
    e.nRightMargin(kDiaryRightMargin);
    e.SetDefOutRect(e.nLeftMargin(), e.nTopMargin(), kDiaryRightMargin, e.nBottomMargin());
    int SidaNr = 0;
    form.HeadlineL(QStringLiteral("Växtskydd och näring ") + period, 0, SidaNr);
    e.TextAlignment(AlignLeft);
    DiaryTable table(form);
    table.Title(QStringLiteral("Biologiskt och kemiskt växtskydd samt retardering"), 0, true);
    table.Table(kSprayColumns, QStringLiteral("Sprutbok"), period);
    form.NewLine();
    form.NewLine();
    table.Title(QStringLiteral("Kontroll av utgående gödselvatten"), 1490, false);
    table.Table(kWaterColumns, QStringLiteral("Vattenbok"), period);
    e.TextBold(false);
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
