// Readers of the master data files of a DOS plan: houses, time axis,
// energy and labour prices, products with their prices.
#include "core/db/schemamodule.h"
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "core/messages.h"
#include "core/model/houserow.h"
#include "core/rules/workingtime.h"
#include "platform/db/dberror.h"
#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

#include <limits>

namespace brumeo {

using Mark = DosLineReader::SlotMark;

// HUSF.TXT holds 13-line records. A record whose first line is blank is passed over whole.
void WriteHusF(Connection &conn, const DosFolder &folder)
{
    ShowStatus(TextInLanguage("Läser odlingsytor", "Reading growing areas"));
    DosLineReader r(folder.Require(QStringLiteral("HUSF.TXT")));
    // Nr counts only the houses inserted, from 1, so skipped slots leave no gaps in the numbering.
    int nr = 0;
    while (!r.AtEnd()) {
        // Taken before StartRecord reads anything, so it is the number of the record's first line.
        const int first = r.LineNo() + 1;
        if (!r.StartRecord(13, Mark::EmptyLine))
            continue;
        DosRow row(QStringLiteral("Hus"));
        row.SetRead(r, QStringLiteral("ID"), DosText(r.Current()));
        row.Read(r, {"Namn"});
        // Each area line is checked by HouseAreaProblem on the value read and on the text of its
        // line.
        for (const char *area : {"YtaN", "YtaB"})
            row.ReadOne(r, QString::fromLatin1(area),
                        [](const QVariant &value, const QString &text) {
                            return HouseAreaProblem(value.toDouble(), text);
                        });
        row.Read(r, {"KVarde", "Watt", "TomTemp", "SomTemp", "CO2VaxtKons", "Luftbyten",
                     "LuftVolym", "Skala", "Arealtyp"});
        // Columns that have no line in the DOS record get fixed values.
        row.Set(QStringLiteral("Nr"), ++nr).Set(QStringLiteral("MarvoYta"), QString());
        row.SetAll({"YtLgd", "YtBredd", "AntSkepp", "Takvinkel", "StandSida", "Tm1K", "Tm2Proc",
                    "Tm2K", "FastProc", "FastK", "RorligSparProc", "NyttjandeGrad", "RannAnt",
                    "BrickorIBK", "Resint1", "ResR1", "Skapad", "Uppdat"},
                   0);
        row.Set(QStringLiteral("MedVind"), 4).Set(QStringLiteral("ResBool"), false);
        row.Set(QStringLiteral("Kommentar"), QString());
        row.Insert(conn, r, first);
    }
}

void WriteTidF(Connection &conn, const DosFolder &folder)
{
    ShowStatus(TextInLanguage("Läser tidsaxeln", "Reading the time axis"));
    DosLineReader r(folder.Require(QStringLiteral("TIDF.TXT")));
    while (!r.AtEnd()) {
        const int first = r.LineNo() + 1;
        // TIDF.TXT holds 12-line records. A first line that is a whole number at or below 0 marks
        // an empty slot.
        if (!r.StartRecord(12, Mark::NotPositive))
            continue;
        const int W = CurrentWhole(r);
        const int M = ReadPeriodCode(r);
        ShowStatus(TextInLanguage("Läser tidsaxeln ", "Reading the time axis ") + DosPeriodText(W));
        DosRow row(QStringLiteral("TidAxel"));
        row.Set(QStringLiteral("W"), W).Set(QStringLiteral("TmSW"), DosPeriodText(W));
        row.Set(QStringLiteral("M"), M).Set(QStringLiteral("TmSM"), DosPeriodText(M));
        row.Read(r, {"YtterTemp"});
        // Working hours as the working-time window holds them.
        for (const char *hours : {"EgetArbete", "FastArbete"})
            row.ReadOne(r, QString::fromLatin1(hours),
                        [hours](const QVariant &value, const QString &text) {
                            return IsWorkingHours(value.toDouble())
                                       ? QString()
                                       : TextInLanguage("%1: arbetstiden %2 timmar per vecka "
                                                        "ryms inte (0..999)",
                                                        "%1: the working time %2 hours a week "
                                                        "does not fit (0..999)")
                                             .arg(QString::fromLatin1(hours), TextExcerpt(text));
                        });
        row.Read(r, {"Arbete", "ArbKost", "Bransle", "TomBransle", "TomCO2", "SlaskYta", "PerLgd"});
        row.Insert(conn, r, first);
    }
}

void WriteEAPris(Connection &conn, const DosFolder &folder)
{
    ShowStatus(
        TextInLanguage("Läser energi- och arbetspriser", "Reading energy and labour prices"));
    DosLineReader r(folder.Require(QStringLiteral("EACF.TXT")));
    while (!r.AtEnd()) {
        const int first = r.LineNo() + 1;
        // EACF.TXT holds 11-line records whose first line is the period code.
        if (!r.StartRecord(11, Mark::NotPositive))
            continue;
        const int code = CurrentWhole(r);
        const QString period = DosPeriodText(code);
        ShowStatus(
            TextInLanguage("Läser energi- och arbetspriser ", "Reading energy and labour prices ")
            + period + u' ' + QString::number(code));
        DosRow row(QStringLiteral("EAPris"));
        row.Set(QStringLiteral("TmSPeriod"), period);
        row.Read(r, {"Bransle", "El", "CO2Pris", "TraktorKost", "Karbete", "Parbete", "SpArbete1",
                     "SpArbete2", "SpArbete3", "SkArbete"});
        row.Set(QStringLiteral("Kommentar"), QString());
        row.Insert(conn, r, first);
    }
}

void ConvPris(Connection &conn, const DosFolder &folder)
{
    // Each .PPN file holds one product; the files are taken in name order.
    for (const QString &path : folder.WithSuffix(QStringLiteral("PPN")))
        WriteProdName(conn, path);
}

namespace {

// A price line: year, period number and six reals, separated by blanks.
void WritePriceLine(TDataModule2 &module, const DosLineReader &r, const QString &kod,
                    const QString &line)
{
    // simplified collapses runs of blanks and tabs, so "7   3 1 2 3 4 5 6" splits into eight
    // fields. Fields past the eighth are ignored.
    const QStringList fields = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 8)
        r.Fail(TextInLanguage("prisraden behöver åtta tal", "the price line needs eight numbers"));
    const qint64 year = r.ToWhole(fields[0]);
    const qint64 number = r.ToWhole(fields[1]);
    // With year at most 32767 and number at most 65535, (year << 16) + number is at most 32767 *
    // 65536 + 65535 = 2147483647, which still fits an int. For example, year 1 and number 2 give
    // the code 65538.
    if (year < 0 || year > 32767 || number < 0 || number > 65535)
        r.Fail(TextInLanguage("ingen period: %1 %2", "no period: %1 %2").arg(fields[0], fields[1]));
    double v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = r.ToReal(fields[2 + i]);
    const int code = static_cast<int>((year << 16) + number);
    try {
        module.WritePrisRec(kod, DosPeriodText(code), v[0], v[1], v[2], v[3], v[4], v[5]);
    } catch (const DbError &e) {
        r.Fail(TextInLanguage("priset kan inte skrivas: %1", "the price cannot be written: %1")
                   .arg(e.message()));
    }
}

} // namespace

void WriteProdName(Connection &conn, const QString &path)
{
    ShowStatus(TextInLanguage("Läser produkt ", "Reading product ") + path);
    DosLineReader r(path);
    DosRow row(QStringLiteral("Produkter"));
    // The product code is the first line and is also the key of every price line that follows.
    const QString kod = DosText(r.Line());
    row.SetRead(r, QStringLiteral("ProduktKod"), kod).Set(QStringLiteral("Vald"), false);
    // A quote in a product name is stored as a blank (the stored format).
    QString namn = r.Line().trimmed();
    namn.replace(u'\'', u' ');
    row.SetRead(r, QStringLiteral("ProduktNamn"), DosText(namn));
    row.SetRead(r, QStringLiteral("Enhet"), DosText(r.Line()));
    row.Set(QStringLiteral("SkEnhet"), QString()).Set(QStringLiteral("Start"), QString());
    // Unlike the other reads, a penalty or stock line that is not a number gives 0 instead of
    // stopping the import.
    row.Set(QStringLiteral("MarketPenalty"), ParseDosReal(r.Line()).value_or(0.0));
    const qint64 stock = ParseDosWhole(r.Line()).value_or(0);
    const bool stockFits =
        stock >= std::numeric_limits<int>::min() && stock <= std::numeric_limits<int>::max();
    // A stock time outside the int range is also stored as 0.
    row.Set(QStringLiteral("StickLagerTid"), stockFits ? stock : 0);
    row.SetAll({"Reserv1", "Reserv2", "AntPerLada", "Reserv4"}, 0);
    row.Set(QStringLiteral("Beskrivning"), QString());
    row.Insert(conn, r, 1);

    TDataModule2 module(conn);
    // The price table is created, if needed, before the first price line of each product file.
    module.CreateTablePris(false);
    while (!r.AtEnd()) {
        const QString line = r.Line();
        // Blank lines between price lines are passed over.
        if (!line.trimmed().isEmpty())
            WritePriceLine(module, r, kod, line);
    }
}

} // namespace brumeo
