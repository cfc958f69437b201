/*
 * Lists, for each plan record type, which table column fills which member and by what conversion,
 * as constant arrays in the order a reader takes them. Each entry is a ColumnMember built by one
 * of the column:: factories. The factory fixes the ColumnKind and puts a pointer to the member
 * into a variant whose alternative follows from the member's C++ type. A reader can therefore take
 * the conversion from the kind and the destination from the variant, and the factories keep the
 * two matched at compile time. The arrays are inline constexpr, so every translation unit shares
 * one set that needs no setup at run time.
 */
#pragma once

// How the records of the plan model are read from the rows of their tables:
// for each record type one table of its columns, in the order the loader
// reads them, each with the member it fills and how the value is taken.
// The plan loader reads every record through these tables with one
// generic reader; members that follow from others (a house choice parsed
// from its text, sun times of a period) are filled after the read.
//
// Kinds: Text cuts the text to its capacity, TrimmedText trims it first;
// Period reads a time point as Text does into a period text;
// Real, Single and Int read numbers as they stand; Word (0..65535) and Byte
// (0..255) refuse a value outside their range; NullableInt keeps a Null as
// a null value.

#include "core/model/planmodel.h"
#include "core/time/timeaxis.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <string_view>
#include <variant>

namespace brumeo {

// Picks the conversion for one column. Each kind is paired by its factory with exactly one member
// type, so a kind never meets a member it cannot hold.
enum class ColumnKind {
    // Fills a QString member and carries a per-column capacity: 3 for Hus.ID, 8 for most period
    // texts, 40 for Klt.Namn.
    Text,
    // Also fills a QString member with a capacity, and is used for Omg.Till and for Odl's HVal and
    // HusVal columns. Because the trim comes before the cut, padding around the text cannot use up
    // the capacity.
    TrimmedText,
    // Fills a CodedPeriod member rather than a QString. Period texts read into a plain QString
    // member, such as TidAxel.TmSW or EAPris.TmSPeriod, use Text with capacity 8 instead.
    Period,
    // Fills a double member. Every numeric column of EAPris, ProcPris and Pris is of this kind.
    Real,
    // Fills a float member, so the value reaches the record with single precision. Used by
    // TidAxel's figures and by Omg.ResSingle.
    Single,
    // Fills a std::int32_t member, such as the record numbers Recnum and Rnum of Omg and Klt.
    Int,
    // Fills a std::uint16_t member, whose range is exactly the accepted 0..65535. Refusing 70000
    // keeps it from wrapping on assignment to 70000 - 65536 = 4464.
    Word,
    // Fills a std::uint8_t member with the matching 0..255 range. A value of 300 is refused rather
    // than stored as 300 - 256 = 44.
    Byte,
    // Fills a bool member, such as Omg's PrisOK and Changed flags or Klt.ArealMinskn.
    Bool,
    // Fills a QVariant member, so a Null in the row stays apart from 0. Odl's Bel and Del columns
    // use it; a plain int member could not tell the two cases apart.
    NullableInt
};

// One entry of a column table for records of type Record. Kept an aggregate so the factories can
// build entries in constant expressions and the tables can be constexpr arrays.
template <class Record> struct ColumnMember {
    using Member =
        std::variant<QString Record::*, double Record::*, float Record::*, std::int32_t Record::*,
                     std::uint16_t Record::*, std::uint8_t Record::*, bool Record::*,
                     QVariant Record::*, CodedPeriod Record::*>;
    // The column's name as the table has it. It need not match the member's name: Omg's NextX
    // fills Next, and ResR3 fills SkArbKost. Each entry builds it from a string literal, so the
    // view never outlives its characters.
    std::string_view column;
    // Set only through the factories, which keep it consistent with the alternative held in
    // member; an entry built by hand could pair a kind with the wrong member type.
    ColumnKind kind;
    // The destination member. The active alternative is the member's type; for example,
    // &OmgType::Antal selects double Record::*. Taking a different alternative with std::get
    // throws std::bad_variant_access.
    Member member;
    // Left at 0 by the numeric, Bool and NullableInt factories, which omit it. Period entries get
    // 8, and Text and TrimmedText entries get the width passed in.
    int capacity = 0; // texts: the longest text kept
};

// One entry of a column table; each kind takes a member of its own type.
namespace column {
// Takes the capacity explicitly because text columns differ in width, from 3 for Hus.ID to 64 for
// Omg.HVal. Passing a member of any type other than QString does not compile.
template <class R> constexpr ColumnMember<R> Text(std::string_view c, QString R::*m, int capacity)
{
    // The QString R::* matches only the variant's QString alternative, so the choice of
    // alternative is never ambiguous.
    return {c, ColumnKind::Text, m, capacity};
}
// Same signature as Text; an entry made by the two differs only in its kind.
template <class R>
constexpr ColumnMember<R> TrimmedText(std::string_view c, QString R::*m, int capacity)
{
    return {c, ColumnKind::TrimmedText, m, capacity};
}
// Takes no capacity: every Period column keeps 8 characters, the same width the Text period
// columns pass by hand.
template <class R> constexpr ColumnMember<R> Period(std::string_view c, CodedPeriod R::*m)
{
    // The width 8 is fixed here, so a period text of another width would change this one place for
    // every Period entry: OmgRad.TmSTPkt and Pris.TmSPeriod.
    return {c, ColumnKind::Period, m, 8};
}
// The numeric factories name only column, kind and member, so capacity keeps its default of 0.
template <class R> constexpr ColumnMember<R> Real(std::string_view c, double R::*m)
{
    return {c, ColumnKind::Real, m};
}
// Needs a float member. Pointing it at a double member fails to compile, which keeps Single and
// Real entries from being swapped silently.
template <class R> constexpr ColumnMember<R> Single(std::string_view c, float R::*m)
{
    return {c, ColumnKind::Single, m};
}
// Needs exactly std::int32_t. A member of another integer type must use Word or Byte, or the table
// fails to compile.
template <class R> constexpr ColumnMember<R> Int(std::string_view c, std::int32_t R::*m)
{
    return {c, ColumnKind::Int, m};
}
// For std::uint16_t members, such as Omg's OmgNr, KNr, Prev and Next, and Belysn's Vecka and ppm
// columns.
template <class R> constexpr ColumnMember<R> Word(std::string_view c, std::uint16_t R::*m)
{
    return {c, ColumnKind::Word, m};
}
// For std::uint8_t members. In these tables, only Omg.AntalSticklingar and Klt.KulturTyp use it.
template <class R> constexpr ColumnMember<R> Byte(std::string_view c, std::uint8_t R::*m)
{
    return {c, ColumnKind::Byte, m};
}
// For bool members: the Omg flags PrisOK, Changed, EgnaPlant, IntSell and ArealOK, their Odl
// counterparts, and Klt.ArealMinskn.
template <class R> constexpr ColumnMember<R> Bool(std::string_view c, bool R::*m)
{
    return {c, ColumnKind::Bool, m};
}
// The only factory that takes a QVariant member, so a nullable column cannot be aimed at a plain
// integer member, and a QVariant member cannot be filled by another kind.
template <class R> constexpr ColumnMember<R> NullableInt(std::string_view c, QVariant R::*m)
{
    return {c, ColumnKind::NullableInt, m};
}
} // namespace column

// Table TidAxel; sun times and day and night temperatures are computed.
inline constexpr ColumnMember<TimeAxisType> TimeAxisColumns[] = {
    column::Int("W", &TimeAxisType::W),
    column::Text("TmSW", &TimeAxisType::TmSW, 8),
    column::Int("M", &TimeAxisType::M),
    column::Text("TmSM", &TimeAxisType::TmSM, 8),
    column::Single("YtterTemp", &TimeAxisType::YtterTemp),
    column::Single("EgetArbete", &TimeAxisType::EgetArbete),
    column::Single("FastArbete", &TimeAxisType::FastArbete),
    column::Single("Arbete", &TimeAxisType::Arbete),
    column::Single("ArbKost", &TimeAxisType::ArbKost),
    column::Single("Bransle", &TimeAxisType::Bransle),
    column::Single("TomBransle", &TimeAxisType::TomBransle),
    column::Single("TomCO2", &TimeAxisType::TomCO2),
    column::Single("SlaskYta", &TimeAxisType::SlaskYta),
    column::Word("PerLgd", &TimeAxisType::PerLgd),
    column::Single("MedelMax", &TimeAxisType::MedelMax),
    column::Single("MedelMin", &TimeAxisType::MedelMin),
    column::Single("SolkWh", &TimeAxisType::SolkWh),
};

// Table EAPris.
inline constexpr ColumnMember<EAPrisRowType> EAPrisColumns[] = {
    column::Text("TmSPeriod", &EAPrisRowType::TmSPeriod, 8),
    column::Real("Bransle", &EAPrisRowType::Bransle),
    column::Real("El", &EAPrisRowType::El),
    column::Real("CO2Pris", &EAPrisRowType::CO2Pris),
    column::Real("TraktorKost", &EAPrisRowType::TraktorKost),
    column::Real("Karbete", &EAPrisRowType::Karbete),
    column::Real("Parbete", &EAPrisRowType::Parbete),
    column::Real("SpArbete1", &EAPrisRowType::SpArbete1),
    column::Real("SpArbete2", &EAPrisRowType::SpArbete2),
    column::Real("SpArbete3", &EAPrisRowType::SpArbete3),
    column::Real("SkArbete", &EAPrisRowType::SkArbete),
};

// Table ProcPris.
inline constexpr ColumnMember<ProcPrisRowType> ProcPrisColumns[] = {
    column::Text("TmSPeriod", &ProcPrisRowType::TmSPeriod, 8),
    column::Real("Godsel", &ProcPrisRowType::Godsel),
    column::Real("CO2", &ProcPrisRowType::CO2),
    column::Real("Kemikal", &ProcPrisRowType::Kemikal),
    column::Real("BioBek", &ProcPrisRowType::BioBek),
    column::Real("Retard", &ProcPrisRowType::Retard),
};

// Table Hus; GruppSkala is not stored.
inline constexpr ColumnMember<HouseType> HouseColumns[] = {
    column::Text("ID", &HouseType::ID, 3),
    column::Text("Namn", &HouseType::Namn, 8),
    column::Real("YtaN", &HouseType::YtaN),
    column::Real("YtaB", &HouseType::YtaB),
    column::Real("KVarde", &HouseType::KVarde),
    column::Word("Watt", &HouseType::Watt),
    column::Real("TomTemp", &HouseType::TomTemp),
    column::Real("CO2VaxtKons", &HouseType::CO2VaxtKons),
    column::Real("Luftbyten", &HouseType::Luftbyten),
    column::Real("LuftVolym", &HouseType::LuftVolym),
    column::Word("Skala", &HouseType::Skala),
    column::Text("Arealtyp", &HouseType::Arealtyp, 5),
    column::Int("RannAnt", &HouseType::RannAnt),
    column::Int("BrickorIBK", &HouseType::BrickorIBK),
    column::Real("RorligSparProc", &HouseType::RorligSparProc),
    column::Real("GyBy", &HouseType::GyBy),
};

// Table Omg; HVal and Till are parsed from their texts.
inline constexpr ColumnMember<OmgType> BatchColumns[] = {
    column::Int("Recnum", &OmgType::Recnum),
    column::Int("Rnum", &OmgType::RNum),
    column::Text("HGrupp", &OmgType::HGrupp, 4),
    column::Text("ID", &OmgType::ID, 12),
    column::Text("IDK", &OmgType::IDK, 16),
    column::Text("IDP", &OmgType::IDP, 8),
    column::Word("OmgNr", &OmgType::OmgNr),
    column::Word("KNr", &OmgType::KNr),
    column::Text("TmSStart", &OmgType::TmSStart, 8),
    column::Text("TmSSlut", &OmgType::TmSSlut, 8),
    column::Text("TmSBel1b", &OmgType::TmSBel1b, 8),
    column::Text("TmSBel1s", &OmgType::TmSBel1s, 8),
    column::Text("TmSBel2b", &OmgType::TmSBel2b, 8),
    column::Text("TmSBel2s", &OmgType::TmSBel2s, 8),
    column::Text("TmSBel3b", &OmgType::TmSBel3b, 8),
    column::Text("TmSBel3s", &OmgType::TmSBel3s, 8),
    column::Text("TmSDel1", &OmgType::TmSDel1, 8),
    column::Text("TmSDel2", &OmgType::TmSDel2, 8),
    column::Text("TmSDel3", &OmgType::TmSDel3, 8),
    column::Text("TmSDel4", &OmgType::TmSDel4, 8),
    column::Text("TmSDel5", &OmgType::TmSDel5, 8),
    column::Text("HusVal0", &OmgType::HusVal0, 20),
    column::Text("HusVal1", &OmgType::HusVal1, 20),
    column::Text("HusVal2", &OmgType::HusVal2, 20),
    column::Text("HusVal3", &OmgType::HusVal3, 20),
    column::Text("HusVal4", &OmgType::HusVal4, 20),
    column::Text("HusVal5", &OmgType::HusVal5, 20),
    column::Text("HVal", &OmgType::HValStr, 64),
    column::Real("ArealSummaPer", &OmgType::ArealSummaPer),
    column::Real("IntaktExt", &OmgType::IntaktExt),
    column::Real("NoSoldInPer", &OmgType::NoSoldInPer),
    column::Text("ModerMat", &OmgType::ModerMat, 16),
    column::Byte("AntalSticklingar", &OmgType::AntalSticklingar),
    column::Single("ResSingle", &OmgType::ResSingle),
    column::TrimmedText("Till", &OmgType::TillStr, 64),
    column::Word("Prev", &OmgType::Prev),
    column::Word("NextX", &OmgType::Next),
    column::Real("Antal", &OmgType::Antal),
    column::Real("Utfall", &OmgType::Utfall),
    column::Real("UAntal", &OmgType::UAntal),
    column::Real("UUtfall", &OmgType::UUtfall),
    column::Real("Plantor", &OmgType::Plantor),
    column::Real("Royalty", &OmgType::Royalty),
    column::Real("OmgDiv", &OmgType::OmgDiv),
    column::Real("Pris1", &OmgType::Pris1),
    column::Real("Pris2", &OmgType::Pris2),
    column::Real("Proc1", &OmgType::Proc1),
    column::Real("Intakt", &OmgType::Intakt),
    column::Real("ResR3", &OmgType::SkArbKost),
    column::Real("Arbete", &OmgType::Arbete),
    column::Real("BransleKost", &OmgType::BransleKost),
    column::Real("Bransle2Kost", &OmgType::Bransle2Kost),
    column::Real("BelysKost", &OmgType::BelysKost),
    column::Real("PlantKost", &OmgType::PlantKost),
    column::Real("RoyaltyKost", &OmgType::RoyaltyKost),
    column::Real("KrukKost", &OmgType::KrukKost),
    column::Real("JordKost", &OmgType::JordKost),
    column::Real("GodselKost", &OmgType::GodselKost),
    column::Real("CO2Kost", &OmgType::CO2Kost),
    column::Real("KemikalKost", &OmgType::KemikalKost),
    column::Real("RetardKost", &OmgType::RetardKost),
    column::Real("BioBekKost", &OmgType::BioBekKost),
    column::Real("UppbindKost", &OmgType::UppbindKost),
    column::Real("AnnatmatKost", &OmgType::AnnatmatKost),
    column::Real("MaskinKost", &OmgType::MaskinKost),
    column::Real("DrKapKost", &OmgType::DrKapKost),
    column::Real("EtikettKost", &OmgType::EtikettKost),
    column::Real("EmbKost", &OmgType::EmbKost),
    column::Real("PasKost", &OmgType::PasKost),
    column::Real("FraktKost", &OmgType::FraktKost),
    column::Real("DivforsKost", &OmgType::DivforsKost),
    column::Real("OmgspecKost", &OmgType::OmgforsKost),
    column::Real("ForsKost", &OmgType::ForsKost),
    column::Real("TB", &OmgType::TB),
    column::Real("NettoTB", &OmgType::NettoTB),
    column::Real("BruttoTB", &OmgType::BruttoTB),
    column::Real("IngLager", &OmgType::IngLager),
    column::Real("UtgLager", &OmgType::UtgLager),
    column::Real("ArealSummaN", &OmgType::ArealSummaN),
    column::Real("ArbetsSumma", &OmgType::ArbetsSumma),
    column::Real("BransleSumma", &OmgType::BransleSumma),
    column::Real("RelAvk", &OmgType::RelAvk),
    column::Real("BelysnKWH", &OmgType::BelysnKWh),
    column::Real("MarknMin", &OmgType::MarknMin),
    column::Real("MarknMax", &OmgType::MarknMax),
    column::Real("LPAntal", &OmgType::LPAntal),
    column::Real("Reduced_cost", &OmgType::Reduced_cost),
    column::Real("ArealSummaB", &OmgType::ArealSummaB),
    column::Real("StartAnt", &OmgType::StartAnt),
    column::Bool("PrisOK", &OmgType::PrisOK),
    column::Bool("Changed", &OmgType::Changed),
    column::Bool("EgnaPlant", &OmgType::EgnaPlant),
    column::Bool("IntSell", &OmgType::IntSell),
    column::Bool("ArealOK", &OmgType::ArealOk),
    column::Real("NoSoldTotalt", &OmgType::NoSoldTotalt),
};

// Table OmgRad; RadNr is the row number checked by the loader.
inline constexpr ColumnMember<BatchRowType> BatchRowColumns[] = {
    column::Word("RefRad", &BatchRowType::RefRad),
    column::Word("OmgNr", &BatchRowType::OmgNr),
    column::Period("TmSTPkt", &BatchRowType::TmSTPkt),
    column::Real("USkord", &BatchRowType::USkord),
};

// Table Klt.
inline constexpr ColumnMember<KltType> CropColumns[] = {
    column::Int("Recnum", &KltType::Recnum),
    column::Int("Rnum", &KltType::Rnum),
    column::Text("HGrupp", &KltType::HGrupp, 4),
    column::Text("IDK", &KltType::ID, 16),
    column::Text("Namn", &KltType::Namn, 40),
    column::Text("MGKod", &KltType::Kod, 10),
    column::Text("KrukTyp", &KltType::KrukTyp, 7),
    column::Word("SistaOmg", &KltType::SistaOmg),
    column::Int("Sista", &KltType::Sista),
    column::Byte("KulturTyp", &KltType::KulturTyp),
    column::Bool("ArealMinskn", &KltType::ArealMinskn),
    column::Text("RutRub1", &KltType::RutRub1, 16),
    column::Text("RutRub2", &KltType::Rutrub2, 16),
    column::Text("RutRub3", &KltType::Rutrub3, 16),
    column::Text("ArbTyp1", &KltType::ArbTyp1, 3),
    column::Text("ArbTyp2", &KltType::ArbTyp2, 3),
    column::Text("ArbTyp3", &KltType::ArbTyp3, 3),
    column::Text("Maskintyp", &KltType::Maskintyp, 3),
    column::Word("LastRef", &KltType::LastRef),
    column::Real("RelAvk", &KltType::RelAvk),
    column::Real("SkArb", &KltType::SkArb),
    column::Real("Lon", &KltType::Lon),
    column::Real("AntPerLada", &KltType::AntPerLada),
    column::Real("Plantor", &KltType::Plantor),
    column::Real("Royalty", &KltType::Royalty),
    column::Real("Krukor", &KltType::Krukor),
    column::Text("PlantSats", &KltType::PlantSats, 12),
    column::Text("RoyaltySats", &KltType::RoyaltySats, 12),
    column::Text("KrukSats", &KltType::KrukSats, 12),
    column::Text("JordSats", &KltType::JordSats, 12),
    column::Text("GodselSats", &KltType::GodselSats, 12),
    column::Text("CO2Sats", &KltType::CO2Sats, 12),
    column::Text("KemikalSats", &KltType::KemikalSats, 12),
    column::Text("RetardSats", &KltType::RetardSats, 12),
    column::Text("BioBekSats", &KltType::BioBekSats, 12),
    column::Text("UppbindSats", &KltType::UppbindSats, 12),
    column::Text("MaterialSats", &KltType::MaterialSats, 12),
    column::Text("MaskinKSats", &KltType::MaskinKSats, 12),
    column::Text("EtikettSats", &KltType::EtikettSats, 12),
    column::Text("EmballageSats", &KltType::EmballageSats, 12),
    column::Text("PasarSats", &KltType::PasarSats, 12),
    column::Text("FraktSats", &KltType::FraktSats, 12),
    column::Text("ForsaljnSats", &KltType::ForsaljnSats, 12),
    column::Text("DiverseSats", &KltType::DiverseSats, 12),
    column::Real("Jord", &KltType::Jord),
    column::Real("Godsel", &KltType::Godsel),
    column::Real("CO2", &KltType::CO2),
    column::Real("Kemikal", &KltType::Kemikal),
    column::Real("Retard", &KltType::Retard),
    column::Real("BioBek", &KltType::BioBek),
    column::Real("Uppbind", &KltType::UppBind),
    column::Real("Material", &KltType::Material),
    column::Real("MaskinK", &KltType::MaskinK),
    column::Real("Etikett", &KltType::Etikett),
    column::Real("Emballage", &KltType::Emballage),
    column::Real("Pasar", &KltType::Pasar),
    column::Real("Frakt", &KltType::Frakt),
    column::Real("Forsaljning", &KltType::Forsaljning),
    column::Real("Diverse", &KltType::Diverse),
    column::Word("LastL", &KltType::LastL),
    column::Int("OmgAnt", &KltType::OmgAnt),
    column::Word("SistaOdl", &KltType::SistaOdl),
    column::Int("Snabbast", &KltType::Snabbast),
    column::Int("SommarOkn", &KltType::SommarOkn),
    column::Int("UtvStdAvik", &KltType::UtvStdAvik),
    column::Real("StraffPris", &KltType::StraffPris),
    column::Int("GodselProc", &KltType::GodselProc),
    column::Int("CO2Proc", &KltType::CO2Proc),
    column::Int("KemikalProc", &KltType::KemikalProc),
    column::Int("BioBekProc", &KltType::BioBekProc),
    column::Int("RetardProc", &KltType::RetardProc),
    column::Real("AntPerBratt", &KltType::AntPerBratt),
    column::Real("HalPerRanna", &KltType::HalPerRanna),
    column::Real("Reserv3", &KltType::Reserv3),
    column::Text("HusID", &KltType::HusID, 3),
};

// Table ArbRad; RadNr is the row number checked by the loader.
inline constexpr ColumnMember<WorkRowType> WorkRowColumns[] = {
    column::Text("HGrupp", &WorkRowType::HGrupp, 4),
    column::Text("IDK", &WorkRowType::IDK, 16),
    column::Word("RefRad", &WorkRowType::RefRad),
    column::Text("Mom", &WorkRowType::Mom, 16),
    column::Int("MomTyp", &WorkRowType::MomTyp),
    column::Real("Yta", &WorkRowType::Yta),
    column::Real("NatTemp", &WorkRowType::Nattemp),
    column::Real("DagTemp", &WorkRowType::Dagtemp),
    column::Real("Skord", &WorkRowType::Skord),
    column::Real("Ettor", &WorkRowType::Ettor),
    column::Real("Timmar", &WorkRowType::Timmar),
    column::Real("Passning", &WorkRowType::Passning),
    column::Real("SkPrest", &WorkRowType::SkPrest),
    column::Real("RutArb1", &WorkRowType::RutArb1),
    column::Real("RutArb2", &WorkRowType::RutArb2),
    column::Real("RutArb3", &WorkRowType::RutArb3),
    column::Real("Maskin1", &WorkRowType::Maskin1),
    column::Real("Svinn", &WorkRowType::Svinn),
    column::Real("AktAntal", &WorkRowType::AktAntal),
    column::Real("Reserv2", &WorkRowType::Reserv2),
    column::Text("ArealTyp", &WorkRowType::ArealTyp, 5),
    column::Word("PPM", &WorkRowType::PPM),
    column::Word("BelW", &WorkRowType::BelW),
    column::Word("BelTim", &WorkRowType::BelTim),
    column::Word("CO2Tim", &WorkRowType::CO2Tim),
    column::Text("KostSats", &WorkRowType::KostSats, 12),
};

// Table Belysn.
inline constexpr ColumnMember<LightingRowType> LightingColumns[] = {
    column::Word("Vecka", &LightingRowType::vecka),
    column::Real("tim1", &LightingRowType::tim1),
    column::Real("tim2", &LightingRowType::tim2),
    column::Real("tim3", &LightingRowType::tim3),
    column::Real("CO2tim1", &LightingRowType::CO2tim1),
    column::Real("CO2tim2", &LightingRowType::CO2tim2),
    column::Real("CO2tim3", &LightingRowType::CO2tim3),
    column::Word("ppm1", &LightingRowType::ppm1),
    column::Word("ppm2", &LightingRowType::ppm2),
    column::Word("ppm3", &LightingRowType::ppm3),
};

// Table Odl; HVal is parsed from its text.
inline constexpr ColumnMember<OdlType> TemplateColumns[] = {
    column::Int("Recnum", &OdlType::Recnum),
    column::Text("HGrupp", &OdlType::HGrupp, 4),
    column::Text("IDK", &OdlType::IDK, 16),
    column::Text("IDP", &OdlType::IDP, 8),
    column::Word("OmgNr", &OdlType::OmgNr),
    column::Word("KNr", &OdlType::KNr),
    column::Word("Start", &OdlType::Start),
    column::Word("Slut", &OdlType::Slut),
    column::NullableInt("Bel1b", &OdlType::Bel1b),
    column::NullableInt("Bel1s", &OdlType::Bel1s),
    column::NullableInt("Bel2b", &OdlType::Bel2b),
    column::NullableInt("Bel2s", &OdlType::Bel2s),
    column::NullableInt("Bel3b", &OdlType::Bel3b),
    column::NullableInt("Bel3s", &OdlType::Bel3s),
    column::NullableInt("Del1", &OdlType::Del1),
    column::NullableInt("Del2", &OdlType::Del2),
    column::NullableInt("Del3", &OdlType::Del3),
    column::NullableInt("Del4", &OdlType::Del4),
    column::NullableInt("Del5", &OdlType::Del5),
    column::TrimmedText("HVal", &OdlType::HValStr, 64),
    column::TrimmedText("HusVal0", &OdlType::HusVal0, 20),
    column::TrimmedText("HusVal1", &OdlType::HusVal1, 20),
    column::TrimmedText("HusVal2", &OdlType::HusVal2, 20),
    column::TrimmedText("HusVal3", &OdlType::HusVal3, 20),
    column::TrimmedText("HusVal4", &OdlType::HusVal4, 20),
    column::TrimmedText("HusVal5", &OdlType::HusVal5, 20),
    column::Real("Antal", &OdlType::Antal),
    column::Real("Utfall", &OdlType::Utfall),
    column::Real("Plantor", &OdlType::Plantor),
    column::Real("Royalty", &OdlType::Royalty),
    column::Real("OmgDiv", &OdlType::OmgDiv),
    column::Real("Proc1", &OdlType::Proc1),
    column::Bool("EgnaPlant", &OdlType::EgnaPlant),
    column::Bool("IntSell", &OdlType::IntSell),
    column::Bool("ArealOK", &OdlType::ArealOk),
    column::Real("MarknMin", &OdlType::MarknMin),
    column::Real("MarknMax", &OdlType::MarknMax),
};

// Table Pris.
inline constexpr ColumnMember<PriceRowType> PriceColumns[] = {
    column::Period("TmSPeriod", &PriceRowType::TmSPeriod),
    column::Real("Pris1", &PriceRowType::Pris1),
    column::Real("Pris2", &PriceRowType::Pris2),
    column::Real("PlanKval1", &PriceRowType::PlanKval1),
    column::Real("PlanKval2", &PriceRowType::PlanKval2),
    column::Real("ProdKval1", &PriceRowType::ProdKval1),
    column::Real("ProdKval2", &PriceRowType::ProdKval2),
    column::Real("MinSale", &PriceRowType::MinSale),
    column::Real("MaxSale", &PriceRowType::MaxSale),
    column::Real("SkordeArb", &PriceRowType::SkordeArb),
    column::Real("SkordeArbR", &PriceRowType::SkordeArbR),
    column::Real("PassArb", &PriceRowType::PassArb),
    column::Real("PassArbR", &PriceRowType::PassArbR),
    column::Real("StartArb", &PriceRowType::StartArb),
    column::Real("StartArbR", &PriceRowType::StartArbR),
    column::Real("KrukArb", &PriceRowType::KrukArb),
    column::Real("KrukArbR", &PriceRowType::KrukArbR),
    column::Real("GlesArb", &PriceRowType::GlesArb),
    column::Real("GlesArbR", &PriceRowType::GlesArbR),
    column::Real("ToppArb", &PriceRowType::ToppArb),
    column::Real("ToppArbR", &PriceRowType::ToppArbR),
    column::Real("AnnatArb", &PriceRowType::AnnatArb),
    column::Real("AnnatArbR", &PriceRowType::AnnatArbR),
};

} // namespace brumeo
