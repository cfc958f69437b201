// Every list that writes a batch's quantity writes it in its crop type's
// unit: thousands of plants, m², boxes and bed metres in whole units below
// one thousand, hectares always as hectares; a list of crops of several
// units names each quantity's, and no total adds plants to hectares.

#include "core/db/maindatamodule.h"
#include "print/economic/grossmarginrun.h"
#include "print/house/houseprint.h"
#include "print/lists/cropchart.h"
#include "print/lists/inventorylist.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesfollowup.h"
#include "print/lists/salesforecast.h"
#include "print/lists/weeksheet.h"
#include "tests/print/lists/listfixture.h"

#include <QRegularExpression>

#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace brumeo {
namespace {

using test::ListFixture;

// Half a unit of each crop type: crop Tn of type n with batch bn of 0.5,
// started in week 11 and sold in week 12.
struct TypeCase {
    int type;
    const char *unit;   // the type's unit word
    const char *half;   // 0.5 in whole units, or in hectares
    const char *toSell; // 500 units x Utfall 100 / the type's unit factor
    const char *sold;   // the unit that is counted when sold
    const char *planted; // the unit of a figure in thousands ("1000 plantor")
};

const TypeCase kTypes[] = {
    {1, "st", "500", "500", "st", "1000 plantor"},
    {2, "m²", "500", "50 000", "kg", "1000 m²"},
    {3, "m²", "500", "50 000", "st", "1000 m2"},
    {4, "ha", "0,500", "50", "kg", "ha"},
    {5, "lådor", "500", "500", "st", "1000 lådor"},
    {6, "sängm", "500", "50 000", "st", "1000 sängm."},
    {7, "st", "500", "50 000", "st", "1000 plantor"},
    {8, "pl", "500", "500", "st", "1000 pl sold"},
};

class QuantityUnits : public ::testing::Test {
protected:
    QuantityUnits()
    {
        for (const TypeCase &t : kTypes) {
            const QString n = QString::number(t.type);
            l.AddCrop({.IDK = QStringLiteral("T") + n, .Namn = QStringLiteral("Typ") + n,
                       .KulturTyp = t.type});
            l.AddBatch({.IDK = QStringLiteral("T") + n, .Start = "2011-011", .Sale = "2011-012",
                        .Antal = 0.5, .ID = QStringLiteral("b") + n});
        }
    }

    ListFixture l;
};

TEST_F(QuantityUnits, EveryListWritesAQuantityInItsCropTypesUnit)
{
    // Per list, what it writes of crop type t (the rows below its headings
    // that name the crop or its batch).
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        std::function<QStringList(const TypeCase &)> rows;
    } lists[] = {
        {"inventory", [](TUtskrifter &f) { InventeringsLista(f, "2011-011", "2011-014", 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("T%1 | %2 | %3 | Typ%1").arg(t.type).arg(
                                    QString::fromUtf8(t.half), QString::fromUtf8(t.unit)),
                                QStringLiteral("b%1 | %2").arg(t.type).arg(t.half)};
         }},
        {"planting follow-up",
         [](TUtskrifter &f) { StartPerCrop(f, "2011-011", "2011-014", 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("T%1 | %2 | %3 | Typ%1").arg(t.type).arg(
                                    QString::fromUtf8(t.half), QString::fromUtf8(t.unit)),
                                QStringLiteral("b%1 | %2 | %2").arg(t.type).arg(t.half)};
         }},
        {"crop chart", [](TUtskrifter &f) { KulturDiagram(f, 2, 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("T%1 | b%1 | %2 %3 | %4 %5")
                                    .arg(t.type)
                                    .arg(QString::fromUtf8(t.half), QString::fromUtf8(t.unit),
                                         QString::fromUtf8(t.toSell), QString::fromUtf8(t.sold))};
         }},
        {"week sheet", [](TUtskrifter &f) { Veckoblad(f, "2011-011", 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("T%1 b%1 | %2 %3")
                                    .arg(t.type)
                                    .arg(QString::fromUtf8(t.half), QString::fromUtf8(t.unit))};
         }},
        // Thousands (hectares) with three decimals in every type, each
        // row naming its unit.
        {"sowing and planting list",
         [](TUtskrifter &f) { PlanteringsLista(f, "2011-010", "2011-014", 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("Typ%1 (%2) | 0,500")
                                    .arg(t.type)
                                    .arg(QString::fromUtf8(t.planted))};
         }},
    };
    // A chart line's texts stand after its bar.
    const QRegularExpression chartLine(QStringLiteral(R"(^\S.* \| (T\d \| b\d \| .*)$)"));
    const QRegularExpression ofTypes(QStringLiteral(R"(^(T|b|Typ)\d)"));
    for (const auto &list : lists) {
        list.run(*l.f.form);
        QStringList written;
        for (QString row : l.FlatRows()) {
            if (const QRegularExpressionMatch m = chartLine.match(row); m.hasMatch())
                row = m.captured(1);
            if (ofTypes.match(row).hasMatch())
                written << row;
        }
        QStringList expected;
        for (const TypeCase &t : kTypes)
            expected << list.rows(t);
        EXPECT_EQ(written, expected) << list.name;
        l.f.form->VPEngine1.CloseDoc();
    }
}

// One plan of a pot plant POT (batches p1 of 1 000 and p2 of 500 plants),
// a cut flower SNI (s1, 500 m²) and a field crop FAL (f1, 0,012 ha), all
// of product P1 "Krukväxter", in house A, started in week 11 and sold in
// week 12, every list grouped by product. Each printout that writes their
// quantities names the unit where the sheet holds more than one, and adds
// only like to like: a product of the three is totalled, or listed, once
// per unit. Sold and harvested counts go by the unit they are counted in:
// the pot plant's and the cut flower's pieces together, the field crop's
// kilograms apart.
class ThreeCropTypesOfOneProduct : public ::testing::Test {
protected:
    ThreeCropTypesOfOneProduct()
    {
        l.f.plan.AddHouse({.ID = "A", .YtaN = 10000, .YtaB = 11000});
        l.AddCrop({.IDK = "POT", .Namn = "Krukväxt", .KulturTyp = 1});
        l.AddCrop({.IDK = "SNI", .Namn = "Snittblomma", .KulturTyp = 3});
        l.AddCrop({.IDK = "FAL", .Namn = "Frilandsgrönsak", .KulturTyp = 4});
        for (const auto &[crop, ID, Antal] : {std::tuple{"POT", "p1", 1.0}, {"POT", "p2", 0.5},
                                              {"SNI", "s1", 0.5}, {"FAL", "f1", 0.012}})
            l.AddBatch({.IDK = crop, .Start = "2011-011", .Sale = "2011-012", .Antal = Antal,
                        .ID = ID});
        l.f.plan.Conn().execute(QStringLiteral(
            "UPDATE Omg SET HVal = '1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ', Till = '0'"));
        l.f.plan.Conn().execute(QStringLiteral("UPDATE ArbRad SET Yta = 10"));
        l.f.plan.Conn().execute(QStringLiteral("UPDATE Utskrifter SET Kultur = 0"));
    }

    ListFixture l;
};

// A row's cells up to its quantity (the first that ends in a unit), or
// the whole row when it has none.
QString UpToQuantity(const QString &row)
{
    static const QRegularExpression quantity(QStringLiteral(R"(^\(?[\d ,]+ (st|m²|ha|kg)\)?$)"));
    QStringList kept;
    for (const QString &cell : row.split(QStringLiteral(" | "))) {
        kept << cell;
        if (quantity.match(cell).hasMatch())
            break;
    }
    return kept.join(QStringLiteral(" | "));
}

TEST_F(ThreeCropTypesOfOneProduct, EveryPrintoutNamesTheUnitsAndSumsLikeWithLike)
{
    // Planted: 800 of the first pot-plant batch, a hectare of the field crop.
    l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET UAntal = 0.8 WHERE ID = 'p1'"));
    l.f.plan.Conn().execute(QStringLiteral("UPDATE Omg SET UAntal = 0.01 WHERE ID = 'f1'"));
    const auto house = [](bool products) {
        return [products](TUtskrifter &f) {
            const HousePrintoutCall call{.VBeg = "2011-011", .VEnd = "2011-012", .xHnr = 1};
            if (products)
                PrintProdHouseUse(f, MastData->Calc(), call);
            else
                PrintHouseUse(f, MastData->Calc(), call);
        };
    };
    const auto perBatch = [](TUtskrifter &f) {
        SkrivBidrKalkV(f, "per omgång", false, 0, true, false);
    };
    const struct {
        const char *name;
        std::function<void(TUtskrifter &)> run;
        int page;          // of the document
        const char *rows;  // the rows written of the crops, their product and totals
        bool toQuantity;   // each row up to its quantity
    } printouts[] = {
        // The product's quantity, its batches' and the sum: a total per
        // unit, a line for each further unit.
        {"gross margin per batch", perBatch, 0,
         "Krukväxter\nP1 | 1 500 st\n500 m²\n0,012 ha\n"
         "POT | p1 | 1 000 st\nPOT | p2 | 500 st\nSNI | s1 | 500 m²\nFAL | f1 | 0,012 ha\n"
         "SUMMA | 1 500 st\n500 m²\n0,012 ha",
         true},
        // Sold: the pieces of pot plants and cut flowers together, the
        // kilograms apart; no average price, share or per cent sold over
        // both.
        {"gross margin per batch, sales", perBatch, 3,
         "Krukväxter\nP1 | 51 500 st | 0 | 0 | 0 | 0 | 0 | 0\n1 kg\n"
         "POT | p1 | 1 000 st | 0 | 0 | 0 | 0 | 0 | 0 | 10,00 | 5,00 | 100 % | 100 | % att sälja\n"
         "POT | p2 | 500 st | 0 | 0 | 0 | 0 | 0 | 0 | 10,00 | 5,00 | 100 % | 100 | % att sälja\n"
         "SNI | s1 | 50 000 st | 0 | 0 | 0 | 0 | 0 | 0 | 10,00 | 5,00 | 100 % | 100 | st/m²\n"
         "FAL | f1 | 1 kg | 0 | 0 | 0 | 0 | 0 | 0 | 10,00 | 5,00 | 100 % | 100 | kg/ha\n"
         "SUMMA | 51 500 st | 0 | 0 | 0 | 0 | 0 | 0\n1 kg",
         false},
        // 100 m² per 1 000 plants, 500 m² of flowers, 0,012 ha = 120 m²;
        // the final numbers: every plant, 100 stems a m², 100 kg a hectare.
        {"batches in a house", house(false), 0,
         "POTp1 | 1 000 st | 100 | 100 | 1 000 st\nPOTp2 | 500 st | 50 | 50 | 500 st\n"
         "SNIs1 | 500 m² | 500 | 500 | 50 000 st\nFALf1 | 0,012 ha | 120 | 120 | 1 kg",
         false},
        {"products in a house", house(true), 0,
         "POTp1 | 1 000 st | 100 | 100 | 1 000 st\nPOTp2 | 500 st | 50 | 50 | 500 st\n"
         "SNIs1 | 500 m² | 500 | 500 | 50 000 st\nFALf1 | 0,012 ha | 120 | 120 | 1 kg",
         false},
        // A group of the product per unit; the sheet in thousands, so
        // thousands of the unit.
        {"inventory", [](TUtskrifter &f) { InventeringsLista(f, "2011-011", "2011-014", 0, true); },
         0,
         "POT | 1,500 | 1000 st | Krukväxter\np1 | 1,000\np2 | 0,500\n"
         "SNI | 0,500 | 1000 m² | Krukväxter\ns1 | 0,500\n"
         "FAL | 0,012 | ha | Krukväxter\nf1 | 0,012",
         false},
        {"planting follow-up",
         [](TUtskrifter &f) { StartPerCrop(f, "2011-011", "2011-014", 0, true); }, 0,
         "POT | 1,500 | 1000 st | Krukväxter\np1 | 1,000 | 1,000\np2 | 0,500 | 1,500\n"
         "SNI | 0,500 | 1000 m² | Krukväxter\ns1 | 0,500 | 0,500\n"
         "FAL | 0,012 | ha | Krukväxter\nf1 | 0,012 | 0,012",
         false},
        {"crop chart", [](TUtskrifter &f) { KulturDiagram(f, 2, 0, true); }, 0,
         "POT | p1 | 1 000 st | 1 000 st\nPOT | p2 | 500 st | 500 st\n"
         "SNI | s1 | 500 m² | 50 000 st\nFAL | f1 | 0,012 ha | 1 kg",
         false},
        // Planned and planted side by side in one form.
        {"week sheet, starts", [](TUtskrifter &f) { Veckoblad(f, "2011-011", 0, true); }, 0,
         "POT p1 | 1 000 st | 800 st\nPOT p2 | 500 st\nSNI s1 | 500 m²\n"
         "FAL f1 | 0,012 ha | 0,010 ha",
         false},
        {"week sheet, sales", [](TUtskrifter &f) { Veckoblad(f, "2011-012", 0, true); }, 0,
         "POT p1 | 1 000 st\nPOT p2 | 500 st\nSNI s1 | 50 000 st\nFAL f1 | 1 kg", false},
        {"planting list",
         [](TUtskrifter &f) { PlanteringsLista(f, "2011-010", "2011-012", 0, true); }, 0,
         "Krukväxter (1000 plantor) | 1,500\nKrukväxter (1000 m2) | 0,500\n"
         "Krukväxter (ha) | 0,012",
         false},
        {"sales forecast",
         [](TUtskrifter &f) { MasterGronLista(f, "2011-011", "2011-013", 0, true); }, 0,
         "Krukväxter (st) | 51 500\nKrukväxter (kg) | 1", false},
        // A group per unit sold, named by its last batch's crop.
        {"sales follow-up",
         [](TUtskrifter &f) { SalesPerCrop(f, "2011-011", "2011-013", 0, true); }, 0,
         "SNI | Krukväxter (st)\n2011-012 | 51 500 | 51 500 | 10,00 | 515 000\n"
         "FAL | Krukväxter (kg)\n2011-012 | 1 | 1 | 10,00 | 12",
         false},
    };
    // The rows that name a crop, a batch, the product or the sum, or hold
    // a further unit's total; a chart line's texts stand after its bar.
    const QRegularExpression ours(
        QStringLiteral(R"(^(P1 |POT|SNI|FAL|SUMMA|Krukväxter|p\d|s1|f1|2011-012 \||[\d,]+( \d+)* (m²|ha|kg)$))"));
    const QRegularExpression chartLine(QStringLiteral(R"(^\S.* \| ((POT|SNI|FAL) \| .*)$)"));
    for (const auto &p : printouts) {
        p.run(*l.f.form);
        QStringList written;
        for (QString row : l.FlatRows(p.page)) {
            if (const QRegularExpressionMatch m = chartLine.match(row); m.hasMatch())
                row = m.captured(1);
            if (ours.match(row).hasMatch())
                written << (p.toQuantity ? UpToQuantity(row) : row);
        }
        EXPECT_EQ(written.join(QLatin1Char('\n')).toStdString(), std::string(p.rows)) << p.name;
        EXPECT_EQ(l.Cut(), QStringList()) << p.name;
        l.f.form->VPEngine1.CloseDoc();
    }
}

} // namespace
} // namespace brumeo
