/*
 * Writes the full crop sheet. The first page has the crop's header, its work rows in the columns
 * its crop type selects, its costs and its lighting programme. When the Odl table holds a template
 * for the crop, a second page follows with the template block, the template costs and the list of
 * batches. All parts write through one CropCells on the form, so font and alignment carry over
 * from one call to the next. The form's datasets are shared: ADOQuery1 keeps the work rows
 * throughout, while ADOQuery2 is reopened in turn by the lighting query, the template query and
 * the batch list, which fixes the order of these calls.
 */
#include "print/crop/kltutskrift.h"

#include "core/db/sqlhelpers.h"
#include "core/model/croptypes.h"
#include "core/planfile/planheader.h"
#include "platform/db/dataset.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"
#include "print/crop/templateblock.h"

#include <span>

namespace brumeo {

namespace {

// A column of the work-row table: heading, width, field and decimals of
// N(4, d); Decimals -1 shows the value as text.
struct WorkColumn {
    const char16_t *heading;
    double width;
    const char *field;
    int decimals;
};

// Used for crop types 1 and 7. The heading row and every value row both read width and field from
// the same entry, so adding an entry here adds a whole column.
constexpr WorkColumn kPotPlantColumns[] = {
    {u"Typ", 80, "MomTyp", -1},      {u"st/m2", 120, "Yta", 0},
    {u"Timmar", 150, "Timmar", 1},   {u"Passning", 150, "Passning", 2},
    {u"%  Svinn", 150, "Svinn", 1},  {u"Nattemp", 150, "NatTemp", 1},
    {u"Skörd", 150, "Skord", 1},     {u"1:or", 150, "Ettor", 0},
    {u"SkPrest", 200, "SkPrest", 0},
};
// Used for crop types 2 and 3; here the three RutArb fields each get their own column.
constexpr WorkColumn kGreenhouseColumns[] = {
    {u"Typ", 80, "MomTyp", -1},         {u"Timmar", 150, "Timmar", 1},
    {u"Passning", 150, "Passning", 2},  {u"Rut.arb 1", 150, "RutArb1", 0},
    {u"Rut.arb 2", 150, "RutArb2", 0},  {u"Rut.arb 3", 150, "RutArb3", 0},
    {u"Nattemp", 150, "NatTemp", 1},    {u"Skörd", 150, "Skord", 1},
    {u"1:or", 140, "Ettor", 0},         {u"SkPrest", 150, "SkPrest", 0},
};
// Used for crop type 4, where the heading Traktor shows the RutArb3 field.
constexpr WorkColumn kFieldColumns[] = {
    {u"Typ", 80, "MomTyp", -1},        {u"Timmar", 150, "Timmar", 1},
    {u"Passning", 150, "Passning", 2}, {u"Traktor", 150, "RutArb3", 0},
    {u"Skörd", 150, "Skord", 1},       {u"1:or", 150, "Ettor", 0},
    {u"SkPrest", 200, "SkPrest", 0},
};

// Forest plants and unknown types have no work-row table.
std::span<const WorkColumn> WorkColumnsOf(int KulturTyp)
{
    switch (KulturTyp) {
    case 1:
    case 7:
        return kPotPlantColumns;
    case 2:
    case 3:
        return kGreenhouseColumns;
    case 4:
        return kFieldColumns;
    default:
        return {};
    }
}

void WorkRowTable(CropCells &c, Dataset &WorkRows, int KulturTyp)
{
    const std::span<const WorkColumn> columns = WorkColumnsOf(KulturTyp);
    // An empty span returns before anything is written, not even the heading row, so only types 1,
    // 2, 3, 4 and 7 get a table.
    if (columns.empty())
        return;
    c.LabelFont();
    c.Right();
    // Each row opens with LineCell and continues with Cell; the 80 and 40 widths here match those
    // of the value rows below, so the columns line up.
    c.LineCell(80, QStringLiteral("Rad"));
    c.Cell(40, QStringLiteral(" "));
    c.Left();
    c.Cell(300, QStringLiteral("Beskrivning"));
    c.Right();
    for (const WorkColumn &col : columns)
        c.Cell(col.width, QString::fromUtf16(col.heading));
    c.BaseFont();
    // Starts from First, so wherever an earlier reader left the dataset does not matter.
    for (WorkRows.First(); !WorkRows.Eof(); WorkRows.Next()) {
        c.Right();
        c.LineCell(80, Text(WorkRows, "RadNr"));
        c.Cell(40, QStringLiteral(" "));
        c.Left();
        c.Cell(300, Text(WorkRows, "Mom"));
        c.Right();
        for (const WorkColumn &col : columns)
            c.Cell(col.width, col.decimals < 0
                                  ? Text(WorkRows, col.field)
                                  : NumberText(Num(WorkRows, col.field), col.decimals));
    }
}

// Puts the blank line before the heading, so the heading is separated from the section above it.
void SectionHeading(CropCells &c, const QString &text)
{
    c.Form().NewLine();
    c.Heading(text);
}

// Chooses the unit after the currency: CropTypeUnit for growing costs and CropTypeSalesUnit for
// sales-bound costs.
enum class CostUnit { Production, Sales };

// A cost: its label, the amount with its unit, its material set and, where
// it has one, its percentage.
struct CostItem {
    const char16_t *label;
    const char *amount;
    const char *set;     // null: none
    const char *percent; // null: none
    CostUnit unit;
};

// Written first, then a blank line, then kSalesCosts. CO2 is the only item here with a percentage
// but no material set.
constexpr CostItem kProductionCosts[] = {
    {u"Plantor:", "Plantor", "PlantSats", nullptr, CostUnit::Production},
    {u"Royalty:", "Royalty", "RoyaltySats", nullptr, CostUnit::Production},
    {u"Krukor:", "Krukor", "KrukSats", nullptr, CostUnit::Production},
    {u"Jord:", "Jord", "JordSats", nullptr, CostUnit::Production},
    {u"Gödsel:", "Godsel", "GodselSats", "GodselProc", CostUnit::Production},
    {u"CO2:", "CO2", nullptr, "CO2Proc", CostUnit::Production},
    {u"Kemikalier:", "Kemikal", "KemikalSats", "KemikalProc", CostUnit::Production},
    {u"Retardering:", "Retard", "RetardSats", "RetardProc", CostUnit::Production},
    {u"Biologisk bekämpning:", "BioBek", "BioBekSats", "BioBekProc", CostUnit::Production},
    {u"Uppbindning:", "Uppbind", "UppbindSats", nullptr, CostUnit::Production},
    {u"Annat material:", "Material", "MaterialSats", nullptr, CostUnit::Production},
    {u"Maskinkostnader:", "MaskinK", "MaskinKSats", nullptr, CostUnit::Production},
};
constexpr CostItem kSalesCosts[] = {
    {u"Etiketter:", "Etikett", "EtikettSats", nullptr, CostUnit::Sales},
    {u"Emballage:", "Emballage", "EmballageSats", nullptr, CostUnit::Sales},
    {u"Påsar:", "Pasar", "PasarSats", nullptr, CostUnit::Sales},
    {u"Frakt:", "Frakt", "FraktSats", nullptr, CostUnit::Sales},
    {u"Diverse:", "Diverse", "DiverseSats", nullptr, CostUnit::Sales},
};

// Every row writes the label. It writes the amount as "amount  currency/unit" only when the amount
// is non-zero; otherwise it writes one blank of equal width, so the set and percentage columns
// stay in place for every row.
void CostRow(CropCells &c, const Dataset &d, const CostItem &item, int KulturTyp)
{
    c.Left();
    c.LineCell(300, QString::fromUtf16(item.label));
    if (NonZero(d, item.amount)) {
        c.Right();
        c.Cell(150, NumberText(Num(d, item.amount), 0) + QStringLiteral("  "));
        c.Left();
        c.Cell(400, Gnd.Valuta.str().trimmed() + QStringLiteral("/")
                        + (item.unit == CostUnit::Production ? CropTypeUnit(KulturTyp)
                                                             : CropTypeSalesUnit(KulturTyp)));
    } else {
        // 550 is the 150 amount cell plus the 400 unit cell it replaces.
        c.Cell(550, QStringLiteral(" "));
    }
    // Items with neither a set nor a percentage end here, as all the items of TemplateCosts do.
    if (!item.set && !item.percent)
        return;
    const QString set = item.set ? Text(d, item.set) : QString();
    // A blank or missing set still takes its 400 cell, so a percentage after it (as for CO2) lands
    // in the same column as on the other rows.
    c.Cell(400, Blank(set) ? QStringLiteral(" ") : set);
    // A zero percentage prints nothing, in the same way as a zero amount.
    if (item.percent && NonZero(d, item.percent)) {
        c.Right();
        c.Cell(150, NumberText(Num(d, item.percent), 0) + QStringLiteral("  %"));
        c.Left();
    }
}

void Costs(CropCells &c, const Dataset &Crop, int KulturTyp)
{
    SectionHeading(c, QStringLiteral("Odlings- och försäljningsbundna kostnader"));
    c.Form().NewLine();
    c.LabelFont();
    // The heading spans 850 = 300 label + 150 amount + 400 unit, so Materialsats stands above the
    // set cells of CostRow.
    c.LineCell(850, QStringLiteral("Kostnad"));
    c.Cell(400, QStringLiteral("Materialsats"));
    c.Cell(400, QStringLiteral("Dygnskvmkostnad"));
    c.BaseFont();
    c.Form().NewLine();
    for (const CostItem &item : kProductionCosts)
        CostRow(c, Crop, item, KulturTyp);
    c.Form().NewLine();
    for (const CostItem &item : kSalesCosts)
        CostRow(c, Crop, item, KulturTyp);
    c.Left();
    c.LineCell(300, QStringLiteral("Försäljning:"));
    // The label is always printed; the number and the % sign appear only when Forsaljning is
    // non-zero.
    if (NonZero(Crop, "Forsaljning")) {
        c.Right();
        c.Cell(150, NumberText(Num(Crop, "Forsaljning"), 0) + QStringLiteral("  "));
        c.Left();
        c.Cell(100, QStringLiteral("%"));
    }
}

void Lighting(CropCells &c, const Dataset &Crop, Dataset &Q)
{
    // IS matches a null HGrupp to a null group, which = would not. The rows come ordered by week.
    OpenSQL(Q, QStringLiteral("SELECT * FROM Belysn WHERE HGrupp IS ? AND IDK = ? ORDER BY Vecka"),
            {Crop.FieldValue(QStringLiteral("HGrupp")), Text(Crop, "IDK")});
    // With no lighting rows, the whole section is left out, heading included.
    if (Q.IsEmpty())
        return;
    TUtskrifter &form = c.Form();
    form.NewLine();
    c.Bold(true);
    c.Left();
    c.LineCell(1200, QStringLiteral("Belysning och CO2"));
    c.LineCell(150, QStringLiteral(" "));
    // Each programme heading covers 470, which is the 200 + 270 of the label row and the 150 + 120
    // + 150 + 50 of the unit row.
    for (const char *p : {"Program 1", "Program 2", "Program 3"})
        c.Cell(470, QString::fromLatin1(p));
    c.Bold(false);
    c.LabelFont();
    c.LineCell(150, QStringLiteral(" "));
    for (int i = 0; i < 3; ++i) {
        c.Cell(200, QStringLiteral("Belysn."));
        c.Cell(270, QStringLiteral("CO2-nivå"));
    }
    c.Bold(true);
    c.LineCell(120, QStringLiteral("Vecka"));
    c.Right();
    for (int i = 0; i < 3; ++i) {
        c.Cell(150, QStringLiteral("tim/dygn"));
        c.Cell(120, QStringLiteral("ppm"));
        c.Cell(150, QStringLiteral("tim/dygn"));
        c.Cell(50, QStringLiteral(" "));
    }
    c.Bold(false);
    c.BaseFont();
    form.NewLine();

    // tim1 always; every other value only when not empty and not 0.
    struct Cell {
        const char *field;
        double width;
    };
    // The widths match the headings. Week 80 plus tim1 190 is 270, the Vecka cell of 120 plus the
    // first tim/dygn of 150. Each tim2 and tim3 cell of 200 covers the 50 gap of the block before
    // it and its own 150.
    static constexpr Cell kCells[] = {{"ppm1", 120}, {"CO2tim1", 150}, {"tim2", 200},
                                      {"ppm2", 120}, {"CO2tim2", 150}, {"tim3", 200},
                                      {"ppm3", 120}, {"CO2tim3", 150}};
    for (Q.First(); !Q.Eof(); Q.Next()) {
        c.Right();
        c.LineCell(80, Text(Q, "Vecka"));
        c.Cell(190, NumberText(Num(Q, "tim1"), 0));
        for (const Cell &cell : kCells)
            c.Cell(cell.width, NonZero(Q, cell.field) ? NumberText(Num(Q, cell.field), 0)
                                                      : QStringLiteral(" "));
        c.Cell(50, QStringLiteral(" "));
    }
}

// Uses CostRow with no set or percentage fields, so each row shows only the label and the amount
// from the template row. The row for miscellaneous sales-bound costs takes the sales unit.
void TemplateCosts(CropCells &c, const Dataset &Template, int KulturTyp)
{
    static constexpr CostItem kItems[] = {
        {u"Plantor:", "Plantor", nullptr, nullptr, CostUnit::Production},
        {u"Royalty:", "Royalty", nullptr, nullptr, CostUnit::Production},
        {u"Div. förs.bundet:", "OmgDiv", nullptr, nullptr, CostUnit::Sales},
    };
    for (const CostItem &item : kItems)
        CostRow(c, Template, item, KulturTyp);
}

QString PeriodNumber(const Dataset &d, const char *field)
{
    // Takes up to three characters from position 5 of the stored period text; a shorter text gives
    // a shorter or empty result.
    return Text(d, field).mid(5, 3);
}

void WriteCropBatchList(CropCells &c, const Dataset &Crop, Dataset &Batches)
{
    const int KulturTyp = static_cast<int>(Num(Crop, "KulturTyp"));
    // The heading is written even when the crop has no batches; only the table is left out then.
    SectionHeading(c, QStringLiteral("Omgångar av ") + Text(Crop, "Namn").trimmed()
                          + QStringLiteral("           (kod: ") + Text(Crop, "IDK").trimmed()
                          + QStringLiteral(" )"));
    OpenBatches(Batches, Crop);
    if (Batches.IsEmpty())
        return;
    c.Form().NewLine();
    // The narrower font holds for the heading row only; BaseFont restores the usual font before
    // the rows are written.
    c.Font(QStringLiteral("MS LineDraw"), 7);
    c.Right();
    c.LineCell(80, QStringLiteral("Rad"));
    c.Cell(100, QStringLiteral("Rnum"));
    c.Left();
    c.Cell(30, QStringLiteral("  "));
    c.Cell(250, QStringLiteral("ID"));
    // The quantity with its unit ("5 000   st", "0,080   ha"; a bare number
    // in thousands read as plants here and as hectares for a field crop)
    // takes room from the product code (eight characters at most).
    c.Cell(220, QStringLiteral("Produkt"));
    c.Right();
    c.Cell(210, QStringLiteral("Antal"));
    c.Left();
    c.Cell(30, QStringLiteral("  "));
    for (const char *h : {"Start", "Ytor 1", "Flytt", "Ytor 2", "Flytt", "Ytor 3", "Slut"})
        c.Cell(QByteArray(h).startsWith("Ytor") ? 200 : 90, QString::fromLatin1(h));
    c.BaseFont();
    c.Form().NewLine();
    int n = 0;
    for (Batches.First(); !Batches.Eof(); Batches.Next()) {
        c.Right();
        // Counts the printed rows from 1, whatever Rnum the batch has.
        c.LineCell(80, QString::number(++n));
        c.Cell(100, Text(Batches, "Rnum"));
        c.Left();
        c.Cell(30, QStringLiteral("  "));
        c.Cell(250, Text(Batches, "ID"));
        c.Cell(220, Text(Batches, "IDP"));
        c.Right();
        c.Cell(210, QuantityCountText(Num(Batches, "Antal"), KulturTyp));
        c.Left();
        c.Cell(30, QStringLiteral("  "));
        c.Cell(90, PeriodNumber(Batches, "TmSStart"));
        c.Cell(200, Text(Batches, "HusVal0"));
        c.Cell(90, PeriodNumber(Batches, "TmSDel1"));
        c.Cell(200, Text(Batches, "HusVal1"));
        c.Cell(90, PeriodNumber(Batches, "TmSDel2"));
        c.Cell(200, Text(Batches, "HusVal2"));
        c.Cell(90, PeriodNumber(Batches, "TmSSlut"));
    }
    c.BaseFont();
}

} // namespace

void KltUtskrift(TUtskrifter &form, const Dataset &Crop, int Mode, bool PrSetup)
{
    // KulturTyp picks the work-row columns and the units of the cost rows.
    const int KulturTyp = Int(Crop, "KulturTyp");
    const QString title = QStringLiteral("Kulturdata för ") + Text(Crop, "IDK").trimmed();
    CropCells c(form);
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(title, 8, page);
    form.NewLine();
    c.Left();
    WriteCropHeader(c, Crop);
    form.NewLine();
    form.NewLine();

    // The work rows stay open in ADOQuery1 and are read again by WriteTemplateBlock on the second
    // page.
    Dataset &work = form.ADOQuery1;
    OpenWorkRows(work, Crop);
    WorkRowTable(c, work, KulturTyp);
    Costs(c, Crop, KulturTyp);
    // Lighting reopens ADOQuery2, and the template query below reopens it again, so the lighting
    // section must be written first.
    Lighting(c, Crop, form.ADOQuery2);

    Dataset &tmpl = form.ADOQuery2;
    OpenSQL(tmpl, QStringLiteral("SELECT * FROM Odl WHERE HGrupp IS ? AND IDK = ? ORDER BY OmgNr"),
            {Crop.FieldValue(QStringLiteral("HGrupp")), Text(Crop, "IDK")});
    if (!tmpl.IsEmpty()) {
        // Places the dataset on the first template row, the lowest OmgNr, before the block reads
        // it.
        tmpl.First();
        // The second Headline starts the template page and uses the same page counter.
        form.Headline(title, 8, page);
        form.NewLine();
        WriteTemplateBlock(c, Crop, tmpl, work, form.ADOQuery3, TemplateBlockUse::FullCrop);
        TemplateCosts(c, tmpl, KulturTyp);
        // OpenBatches reopens ADOQuery2, the dataset that holds tmpl, so the template costs must
        // be written before this call.
        WriteCropBatchList(c, Crop, form.ADOQuery2);
    }
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
