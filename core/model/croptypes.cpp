/*
 * Maps a crop type number to fixed unit and name texts, using parallel nine-entry tables in which
 * element 0 stands for a crop without a type. Every lookup goes through Entry, which returns the
 * empty text for an index outside 0..8, so callers may pass an unchecked KulturTyp. Only
 * TypeUnitName depends on the language setting, choosing between two tables through
 * EnglishTexts().
 */
#include "core/model/croptypes.h"

#include "platform/text/language.h"

namespace brumeo {

namespace {

template <std::size_t N> QString Entry(const std::array<const char16_t *, N> &table, int index)
{
    // The check is made in int before indexing: a negative type would otherwise become a huge
    // size_t. Entry(kUnitText, 9) gives "" rather than reading past the array.
    if (index < 0 || index >= static_cast<int>(N))
        return QString();
    return QString::fromUtf16(table[static_cast<std::size_t>(index)]);
}

// Every table is indexed by KulturTyp, so position k of each table describes the same crop type;
// moving an entry in one table moves it out of step with the others.
constexpr std::array<const char16_t *, 9> kUnitText{u"",      u"st",    u"m²", u"m²", u"ha",
                                                    u"lådor", u"sängm", u"st", u"pl"};
constexpr std::array<const char16_t *, 9> kCountUnitText{u"",   u"st", u"kg", u"st", u"kg",
                                                         u"st", u"st", u"st", u"st"};
constexpr std::array<const char16_t *, 9> kUnitName{
    u"", u"plantor", u"m²", u"m²", u"ha", u"lådor", u"sängm.", u"plantor", u"thousand plants"};
// The same units in the English set, named as the cost units name them.
constexpr std::array<const char16_t *, 9> kUnitNameEnglish{
    u"", u"plants", u"m²", u"m²", u"ha", u"boxes", u"bed m.", u"plants", u"thousand plants"};
constexpr std::array<const char16_t *, 9> kTypeNames{u"",
                                                     u"Krukväxter",
                                                     u"Växthusgrönsaker",
                                                     u"Snittblommor",
                                                     u"Frilandsgrönsaker",
                                                     u"Skogsplantor täckrot",
                                                     u"Skogsplantor barrot",
                                                     u"Sticklingar från moderplantor",
                                                     u"Plantskoleväxter"};
constexpr std::array<const char16_t *, 9> kYieldUnits{u"",          u"% att sälja",   u"kg/m²",
                                                      u"st/m²",     u"kg/ha",         u"% utbyte",
                                                      u"st/sängm.", u"stickl/planta", u"%  "};
constexpr std::array<const char16_t *, 9> kProductionUnits{
    u"",           u"1000 plantor", u"1000 m²",      u"1000 m2",     u"ha",
    u"1000 lådor", u"1000 sängm.",  u"1000 plantor", u"1000 pl sold"};
constexpr std::array<const char16_t *, 9> kSalesUnits{
    u"",           u"1000 st sålda", u"1000 kg",       u"1000 st sålda", u"1000 kg",
    u"1000 lådor", u"1000 st sålda", u"1000 st sålda", u"1000 pl sold"};
constexpr std::array<const char16_t *, 9> kHarvestCostUnits{u"",      u"kr/såld planta", u"kr/kg",
                                                            u"kr/st", u"kr/kg",          u"kr/låda",
                                                            u"kr/st", u"kr/stickling",   u""};

} // namespace

bool CountsInThousands(int KulturTyp)
{
    // Only type 4 gives false; any other value, including 0 and numbers outside 1..8, counts in
    // thousands.
    return KulturTyp != 4;
}

QString TypeUnitText(int KulturTyp)
{
    return Entry(kUnitText, KulturTyp);
}
QString TypeCountUnitText(int KulturTyp)
{
    return Entry(kCountUnitText, KulturTyp);
}
QString TypeUnitName(int KulturTyp)
{
    // Both tables are std::array of nine entries, so the conditional has one type and the same
    // Entry instantiation serves either language.
    return Entry(EnglishTexts() ? kUnitNameEnglish : kUnitName, KulturTyp);
}
QString CropTypeNames(int KulturTyp)
{
    // Type 0 and negative types give the empty text here, before the table is consulted.
    return KulturTyp >= 1 ? Entry(kTypeNames, KulturTyp) : QString();
}
QString CropTypeUnitTexts(int KulturTyp)
{
    return Entry(kYieldUnits, KulturTyp);
}
QString TypeHarvestCostUnitText(int KulturTyp)
{
    // As with the type names, a type below 1 gives the empty text; type 8 has an empty entry of
    // its own.
    return KulturTyp >= 1 ? Entry(kHarvestCostUnits, KulturTyp) : QString();
}

QString CropTypeUnit(int KulturTyp)
{
    // The production and sales tables share their indexes: type 2 gives "1000 m²" here and "1000
    // kg" in kSalesUnits.
    return Entry(kProductionUnits, KulturTyp);
}
QString CropTypeSalesUnit(int KulturTyp)
{
    return Entry(kSalesUnits, KulturTyp);
}

} // namespace brumeo
