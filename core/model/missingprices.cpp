/*
 * Builds the grower's notice of sales periods without a price. MissingPrices gathers each
 * product's period indexes, and Text writes one line per product through MissingPriceLine. Each
 * line joins the period-kind lead, the periods as runs of consecutive time-axis entries, and the
 * product. Products are keyed by trimmed code, so codes that differ only in blanks merge, and a
 * period repeated across batches appears once, in ascending order.
 */
#include "core/model/missingprices.h"

#include "core/model/planmodel.h"
#include "core/planfile/planheader.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"

#include <algorithm>

namespace brumeo {

namespace {

QString InLanguage(bool English, const char *Swedish, const char *EnglishText)
{
    return QString::fromUtf8(English ? EnglishText : Swedish);
}

QString PeriodOfSlot(int Slot)
{
    // An index outside 1..TimeAxisCount() gives an empty period text instead of reading past the
    // axis.
    return Slot >= 1 && Slot <= TimeAxisCount() ? TimeAxis[Slot].TmSW.trimmed() : QString();
}

} // namespace

QString PriceMissingLead(int PeriodsPerYear, bool English)
{
    if (PeriodKindOf(PeriodsPerYear) == PeriodKind::Week)
        return InLanguage(English, "Pris saknas för vecka ", "Price is missing for week no ");
    return InLanguage(English, "Pris saknas för ", "Price is missing for ")
           + PeriodWord(PeriodsPerYear, English) + QLatin1Char(' ');
}

QString PeriodRunsText(const std::vector<int> &Slots)
{
    QStringList runs;
    for (std::size_t i = 0; i < Slots.size();) {
        std::size_t j = i;
        // Slots {4,5,6,7,11} become the runs 4-7 and 11, written as two texts joined by a comma;
        // runs form only where neighbouring slots ascend by exactly one.
        while (j + 1 < Slots.size() && Slots[j + 1] == Slots[j] + 1)
            ++j;
        runs << (j == i ? PeriodOfSlot(Slots[i])
                        : PeriodOfSlot(Slots[i]) + QStringLiteral(" - ") + PeriodOfSlot(Slots[j]));
        i = j + 1;
    }
    return runs.join(QStringLiteral(", "));
}

QString BatchProductText()
{
    const QString code = CurrentBatch.IDP.trimmed();
    // A stored product count above MaxProducts stops at MaxProducts so the loop stays inside
    // ProductList, whose entries start at 1; codes match without regard to case.
    const int products = std::min<int>(Gnd.GN[kGNProducts].N, MaxProducts);
    for (int i = 1; i <= products; ++i) {
        const ProductListType &p = ProductList[i];
        if (p.ProduktKod.trimmed().compare(code, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = p.ProduktNamn.trimmed();
        return name.isEmpty() ? code : code + QLatin1Char(' ') + name;
    }
    return code;
}

QString MissingPriceLine(const QString &Product, const std::vector<int> &Slots, bool English)
{
    return PriceMissingLead(Gnd.PeriodsPerYear, English) + PeriodRunsText(Slots)
           + QStringLiteral("  ") + Product.trimmed();
}

void MissingPrices::Add(const QString &Product, const std::vector<int> &Slots)
{
    // A batch of no product is sold at no price.
    if (Slots.empty() || Product.trimmed().isEmpty())
        return;
    byProduct_[Product.trimmed()].insert(Slots.begin(), Slots.end());
}

QString MissingPrices::Text() const
{
    if (byProduct_.empty())
        return QString();
    const bool english = EnglishTexts();
    QStringList lines{InLanguage(english,
                                 "Intäkten räknas som 0 för omgångar vars försäljning saknar pris:",
                                 "The income counts as 0 for batches whose sales lack a price:")};
    for (const auto &[product, periods] : byProduct_)
        lines << MissingPriceLine(product, {periods.begin(), periods.end()}, english);
    return lines.join(QLatin1Char('\n'));
}

} // namespace brumeo
