// Seed rows of a new plan and single rows of the product tables.

#include "core/db/schemamodule.h"

#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "platform/db/dberror.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

namespace brumeo {

namespace {

// A whole number as the seed files write it; false when the field is not one.
bool ParseWhole(const QString &field, int &value)
{
    bool ok = false;
    // Surrounding spaces are dropped first, so " 7" gives 7; on failure ok stays false and value
    // is 0.
    value = field.trimmed().toInt(&ok);
    return ok;
}

// Reports the seed lines that could not be written.
void ReportSeedProblems(const QString &fileName, const QList<int> &badLines)
{
    // Nothing is shown when every line was written.
    if (badLines.isEmpty())
        return;
    QStringList numbers;
    for (int n : badLines)
        numbers << QString::number(n);
    ShowWarning(TextInLanguage("Rad %1 i %2 har fel format eller en kod som redan finns och "
                               "har hoppats över.",
                               "Line %1 of %2 has a wrong format or a code that already exists "
                               "and was skipped.")
                    .arg(numbers.join(", "), fileName));
}

// The lines of a seed file; a plan cannot be made without them (later
// printouts rely on the rows), so a file that cannot be read stops it.
QStringList ReadSeedFile(const QString &folder, const QString &fileName)
{
    QStringList lines;
    const QString path = InstallFilePath(folder, fileName);
    // Throws before any row of the file is written.
    if (!ReadAnsiLines(path, lines))
        throw FileError(path,
                        (GlobSettings.EngelskText
                             ? QString("The file %1 is missing or cannot be read in the program "
                                       "folder %2. The plan cannot be made without it.")
                             : QString("Filen %1 saknas eller kan inte läsas i programmappen %2. "
                                       "Planen kan inte skapas utan den."))
                            .arg(fileName, folder));
    return lines;
}

double FourDecimals(double v)
{
    // Rounds by formatting and parsing back, so 2.34567 is stored as 2.3457.
    return QString::number(v, 'f', 4).toDouble();
}

} // namespace

// Writes one Kontoplan row per usable line of PLANRUBS.csv and returns how many went in; blank
// lines are skipped without a warning, bad ones collected and reported once at the end.
int TDataModule2::WriteKontoplan(const QString &folder)
{
    ShowStatus(TextInLanguage("Läser kontoplan", "Reading the chart of accounts"));
    const QStringList lines = ReadSeedFile(folder, "PLANRUBS.csv");
    const TSQLTable &def = Definition("Kontoplan");
    QList<int> bad;
    int written = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        // Every field is followed by ";": the text after the last ";" is no field.
        QStringList parts = lines[i].split(';');
        // So "12;Text;K;" splits into four parts and keeps three.
        parts.removeLast();
        // Missing trailing fields become empty, so a short line still has parts 5 to 10 and its
        // absent flags read as false.
        while (parts.size() < 11)
            parts << QString();
        int radNr = 0, moms = 0, kredit = 0;
        // The row number, the two whole-number fields and a non-empty code are required; i + 1 is
        // the line's 1-based number, blank lines included.
        if (!ParseWhole(parts[0], radNr) || !ParseWhole(parts[3], moms)
            || !ParseWhole(parts[4], kredit) || parts[2].trimmed().isEmpty()) {
            bad << i + 1;
            continue;
        }
        // The code (third field) comes before the text (second field).
        SqlParams values{parts[2], parts[1], radNr, moms, kredit};
        // Only an exact "J" is true; "j" or " J" gives false.
        for (int f = 5; f <= 10; ++f)
            values.emplace_back(parts[f] == "J");
        values.emplace_back(0.0);
        values.emplace_back(0.0);
        try {
            InsertRow(def, values);
            ++written;
        } catch (const DbError &) {
            bad << i + 1; // a repeated account number
        }
    }
    ReportSeedProblems("PLANRUBS.csv", bad);
    return written;
}

// Writes one Utskrifter row per "number;title" line of UTSKrub.csv and returns the count;
// everything after the first ";" is the title, further semicolons included.
int TDataModule2::WriteUtsk(const QString &folder)
{
    ShowStatus(TextInLanguage("Skriver utskriftsinställningar", "Writing the printout settings"));
    const QStringList lines = ReadSeedFile(folder, "UTSKrub.csv");
    int written = 0;
    const TSQLTable &def = Definition("Utskrifter");
    QList<int> bad;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        const int sep = lines[i].indexOf(';');
        int nr = 0;
        if (sep < 0 || !ParseWhole(lines[i].left(sep), nr)) {
            bad << i + 1;
            continue;
        }
        try {
            // Every printout gets the same fixed values in the other columns.
            InsertRow(
                def, {nr, lines[i].mid(sep + 1), true, true, false, false, false, 1, false, false});
            ++written;
        } catch (const DbError &) {
            bad << i + 1; // a repeated printout number
        }
    }
    ReportSeedProblems("UTSKrub.csv", bad);
    // A single space clears the status set at the start.
    ShowStatus(" ");
    return written;
}

// Inserts nine fixed ArbMom rows in the chosen language; a DbError from InsertRow is not caught
// here.
void TDataModule2::WriteArbMom(bool engelskText)
{
    struct Step {
        const char *name;
        int type;
    };
    static const Step english[] = {
        {"Soil treatment", 1}, {"Sowing", 2},       {"Irrigation", 3},
        {"Fertilization", 4},  {"Hand hoeing", 5},  {"Tractor hoeing", 6},
        {"Weed spraying", 7},  {"Pest control", 8}, {"Harvesting", 9}};
    // Rows go in array order, so Glesning (type 3) is written before Inkrukning (type 2).
    static const Step swedish[] = {{"Start", 1},         {"Glesning", 3},      {"Inkrukning", 2},
                                   {"Toppning", 4},      {"Uppbindning", 5},   {"Hopflyttning", 6},
                                   {"Temperaturänd", 7}, {"KD-behandling", 8}, {"Försäljning", 9}};
    const TSQLTable &def = Definition("ArbMom");
    // Read as UTF-8 since the Swedish names hold letters such as "ä".
    for (const Step &s : engelskText ? english : swedish)
        InsertRow(def, {QString::fromUtf8(s.name), s.type});
}

// Writes one Pris row: the given amounts are rounded to four decimals, every other number column
// is zero and the texts empty.
void TDataModule2::WritePrisRec(const QString &ProdKod, const QString &TidPkt, double P1, double P2,
                                double Mgd1, double Mgd2, double MinRes, double MaxRes)
{
    SqlParams values{ProdKod,
                     TidPkt,
                     FourDecimals(P1),
                     0.0,
                     FourDecimals(P2),
                     0.0,
                     FourDecimals(Mgd1),
                     FourDecimals(Mgd2),
                     0.0,
                     0.0,
                     0.0,
                     FourDecimals(MinRes),
                     FourDecimals(MaxRes)};
    // Fourteen more zero columns follow the thirteen values above.
    for (int i = 0; i < 14; ++i)
        values.emplace_back(0.0);   // SkordeArb .. AnnatArbR
    values.emplace_back(QString()); // Kommentar
    values.emplace_back(0);         // KastAntal
    for (int i = 0; i < 3; ++i)
        values.emplace_back(QString());
    InsertRow(Definition("Pris"), values);
}

// Writes one Utfall row with only product code and time point set; its 24 number columns are zero
// and the texts empty.
void TDataModule2::WriteUtfallRec(const QString &ProdKod, const QString &TidPkt)
{
    SqlParams values{ProdKod, TidPkt};
    for (int i = 0; i < 24; ++i)
        values.emplace_back(0.0);   // Pris1R .. AnnatArbR
    values.emplace_back(QString()); // Kommentar
    values.emplace_back(0);         // KastAntal
    for (int i = 0; i < 3; ++i)
        values.emplace_back(QString());
    InsertRow(Definition("Utfall"), values);
}

} // namespace brumeo
