// Every list that writes a batch's quantity writes it in its crop type's
// unit: thousands of plants, m², boxes and bed metres in whole units below
// one thousand, hectares always as hectares.

#include "print/lists/cropchart.h"
#include "print/lists/inventorylist.h"
#include "print/lists/plantingfollowup.h"
#include "print/lists/salesforecast.h"
#include "print/lists/weeksheet.h"
#include "tests/print/lists/listfixture.h"

#include <QRegularExpression>

#include <functional>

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
};

const TypeCase kTypes[] = {
    {1, "st", "500", "500"},       {2, "m²", "500", "50 000"},   {3, "m²", "500", "50 000"},
    {4, "ha", "0,500", "50"},      {5, "lådor", "500", "500"},   {6, "sängm", "500", "50 000"},
    {7, "st", "500", "50 000"},    {8, "pl", "500", "500"},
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
             return QStringList{QStringLiteral("T%1 | b%1 | %2 | %3")
                                    .arg(t.type)
                                    .arg(QString::fromUtf8(t.half), QString::fromUtf8(t.toSell))};
         }},
        {"week sheet", [](TUtskrifter &f) { Veckoblad(f, "2011-011", 0, true); },
         [](const TypeCase &t) {
             return QStringList{QStringLiteral("T%1 b%1 | %2").arg(t.type).arg(t.half)};
         }},
        // Thousands (hectares) with three decimals in every type.
        {"sowing and planting list",
         [](TUtskrifter &f) { PlanteringsLista(f, "2011-010", "2011-014", 0, true); },
         [](const TypeCase &t) { return QStringList{QStringLiteral("Typ%1 | 0,500").arg(t.type)}; }},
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

} // namespace
} // namespace brumeo
