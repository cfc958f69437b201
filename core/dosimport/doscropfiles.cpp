// Readers of the crop files of a DOS plan: crops with their work and
// lighting rows, and the separate work-row file.
#include "core/dosimport/dosfolder.h"
#include "core/dosimport/doslinereader.h"
#include "core/dosimport/dosrow.h"
#include "core/dosimport/dosrowfiles.h"
#include "core/messages.h"
#include "core/model/lightingrow.h"
#include "platform/db/connection.h"
#include "platform/text/language.h"

namespace brumeo {

using Mark = DosLineReader::SlotMark;

namespace {

// One crop record is 39 + 10 × 25 + 12 × 7 = 373 lines. That whole length is what StartRecord is
// given.
constexpr int kCropLines = 39;
constexpr int kWorkRows = 10;
constexpr int kWorkRowLines = 25;
constexpr int kLightRows = 12;
constexpr int kLightRowLines = 7;
constexpr int kCropRecordLines =
    kCropLines + kWorkRows * kWorkRowLines + kLightRows * kLightRowLines;

// Adds a step of type 0 to the work steps unless one of that name is there.
void AddWorkStep(Connection &conn, const DosLineReader &r, int line, const QString &name)
{
    // An empty name adds nothing. A name already in ArbMom is also skipped, so a step that recurs
    // across rows and crops is stored once.
    if (name.isEmpty()
        || !conn.queryValue(QStringLiteral("SELECT Recnum FROM ArbMom WHERE Moment=?"), {name})
                .isNull())
        return;
    DosRow step(QStringLiteral("ArbMom"));
    // Type 0 is the value DosStepType gives to names outside its list.
    step.Set(QStringLiteral("Moment"), name).Set(QStringLiteral("MomTyp"), 0);
    step.Insert(conn, r, line);
}

} // namespace

// Maps a trimmed step name to its position in the list plus one, and returns 0 when there is no
// exact, case-sensitive match. Example: "Toppning" is at index 3, so it gives 4.
int DosStepType(const QString &Mom)
{
    // The names are decoded as UTF-8 because two of them hold non-ASCII letters.
    static const char *const names[] = {"Start",         "Glesning",      "Inkrukning",
                                        "Toppning",      "Uppbindning",   "Hopflyttning",
                                        "Temperaturänd", "KD-behandling", "Försäljning"};
    const QString name = Mom.trimmed();
    for (int i = 0; i < 9; ++i)
        if (name == QString::fromUtf8(names[i]))
            return i + 1;
    return 0;
}

// Reads one 25-line work row, both inside a crop record and in the separate work-row file. It
// returns the row's crop code, or an empty string when StartRecord declines the row.
QString AddArbRad(Connection &conn, DosLineReader &r)
{
    // The row's first line number is taken before StartRecord reads it. Insert and AddWorkStep
    // report at that line.
    const int first = r.LineNo() + 1;
    if (!r.StartRecord(kWorkRowLines, Mark::EmptyLine))
        return QString();
    const QString IDK = DosText(r.Current());
    DosRow row(QStringLiteral("ArbRad"));
    row.Set(QStringLiteral("HGrupp"), QStringLiteral("0")).SetRead(r, QStringLiteral("IDK"), IDK);
    // Together with the crop-code line, these 24 fields make up the 25 lines of kWorkRowLines.
    // Adding or removing a field shifts every later row and record.
    row.Read(r, {"RadNr",    "RefRad",  "Mom",     "Yta",      "NatTemp",  "DagTemp",
                 "Skord",    "Ettor",   "Timmar",  "Passning", "SkPrest",  "RutArb1",
                 "RutArb2",  "RutArb3", "Maskin1", "Svinn",    "AktAntal", "Reserv2",
                 "ArealTyp", "PPM",     "BelW",    "BelTim",   "CO2Tim",   "KostSats"});
    const QString step = row.Value(QStringLiteral("Mom")).toString().trimmed();
    const int type = DosStepType(step);
    row.Set(QStringLiteral("MomTyp"), type).Set(QStringLiteral("KostRad"), 0);
    row.SetAll({"ScreenBel", "ResBool"}, false);
    row.SetAll({"Kommentar", "Kruka"}, QString());
    row.Set(QStringLiteral("PlPerKruka"), 0);
    row.Insert(conn, r, first);
    // The step is added after the row itself, so a row whose step name is not in the list still
    // lands in ArbMom.
    if (type == 0)
        AddWorkStep(conn, r, first, step);
    return IDK;
}

// Reads one 7-line lighting row: the week line and six values. A row that StartRecord declines
// (NotPositive) is passed over.
void AddBelRad(Connection &conn, DosLineReader &r, const QString &IDK, LightingWeeks &weeks)
{
    const int first = r.LineNo() + 1;
    if (!r.StartRecord(kLightRowLines, Mark::NotPositive))
        return;
    DosRow row(QStringLiteral("Belysn"));
    row.Set(QStringLiteral("HGrupp"), QStringLiteral("0")).Set(QStringLiteral("IDK"), IDK);
    // The values of the row as the lighting-row rule takes them.
    const int week = CurrentWhole(r);
    // The week is checked by the same lighting-row rule as the other values. The raw text goes
    // along for the message.
    const QString weekProblem =
        LightingValueProblem(LightingValue::Vecka, week, r.Current().trimmed());
    if (!weekProblem.isEmpty())
        r.Fail(weekProblem);
    // weeks gathers the weeks of one crop's rows. A week its Add rejects fails the read just as an
    // out-of-range value does.
    if (const QString problem = weeks.Add(week); !problem.isEmpty())
        r.Fail(problem);
    row.Set(QStringLiteral("Vecka"), week);
    for (const char *column : {"tim1", "tim2", "CO2tim1", "CO2tim2", "ppm1", "ppm2"}) {
        const QString name = QString::fromLatin1(column);
        const LightingValue kind = LightingValueOf(name);
        // Each value is checked against the rule for its own kind as it is read.
        row.ReadOne(r, name, [kind](const QVariant &value, const QString &text) {
            return LightingValueProblem(kind, value.toDouble(), text);
        });
    }
    // The third lighting period is not in the DOS file and is stored as zero.
    row.SetAll({"tim3", "CO2tim3", "ppm3"}, 0);
    row.Insert(conn, r, first);
}

// Reads KltF.TXT, where each crop is followed in the same stream by its 10 work rows and 12
// lighting rows. The reads must stay in this order, because each one continues at the line the
// previous read left off.
void WriteKlt(Connection &conn, const DosFolder &folder)
{
    DosLineReader r(folder.Require(QStringLiteral("KltF.TXT")));
    // Crops read into a plan that has crops already go after them, so that
    // the crop order stays one sequence.
    qint64 rnum = conn.queryValue(QStringLiteral("SELECT MAX(Rnum) FROM Klt")).toLongLong();
    while (!r.AtEnd()) {
        const int first = r.LineNo() + 1;
        if (!r.StartRecord(kCropRecordLines, Mark::EmptyLine))
            continue;
        const QString IDK = DosText(r.Current());
        ShowStatus(TextInLanguage("Läser kulturdata ", "Reading crop data ") + IDK);
        DosRow row(QStringLiteral("Klt"));
        row.SetRead(r, QStringLiteral("IDK"), IDK);
        row.Read(r,
                 {"Namn",        "MGKod",      "KrukTyp",   "SistaOmg", "Sista",       "KulturTyp",
                  "ArealMinskn", "RutRub1",    "RutRub2",   "RutRub3",  "ArbTyp1",     "ArbTyp2",
                  "ArbTyp3",     "Maskintyp",  "LastRef",   "RelAvk",   "SkArb",       "Lon",
                  "AntPerLada",  "Krukor",     "Jord",      "Godsel",   "CO2",         "Kemikal",
                  "Material",    "MaskinK",    "Emballage", "Frakt",    "Forsaljning", "Diverse",
                  "LastL",       "OmgAnt",     "SistaOdl",  "Snabbast", "SommarOkn",   "UtvStdAvik",
                  "StraffPris",  "AntPerBratt"});
        // Rnum continues after the highest existing one. An empty table gives a null MAX, which
        // becomes 0, so the first crop gets 1. If the highest is 7, the first crop read gets 8.
        row.Set(QStringLiteral("Rnum"), ++rnum).Set(QStringLiteral("HGrupp"), QStringLiteral("0"));
        row.SetAll({"MarvoYta",    "PlantSats",    "RoyaltySats",  "KrukSats",    "JordSats",
                    "GodselSats",  "CO2Sats",      "KemikalSats",  "RetardSats",  "BioBekSats",
                    "UppbindSats", "MaterialSats", "MaskinKSats",  "EtikettSats", "EmballageSats",
                    "PasarSats",   "FraktSats",    "ForsaljnSats", "DiverseSats", "Kommentar"},
                   QString());
        row.Set(QStringLiteral("Vald"), false);
        row.SetAll({"AntPerCo", "LadaPerCo", "Plantor", "Royalty", "Retard", "BioBek", "Uppbind",
                    "Etikett", "Pasar", "GodselProc", "CO2Proc", "KemikalProc", "RetardProc",
                    "BioBekProc", "Skapad", "Uppdat", "HalPerRanna", "Reserv3", "Reserv4"},
                   0);
        row.Insert(conn, r, first);
        // All ten slots are consumed even when some are empty, because AddArbRad passes over an
        // empty one itself.
        for (int i = 0; i < kWorkRows; ++i)
            AddArbRad(conn, r);
        // A fresh set for each crop means weeks are only checked against the same crop's rows.
        LightingWeeks weeks;
        for (int i = 0; i < kLightRows; ++i)
            AddBelRad(conn, r, IDK, weeks);
    }
}

// The work-row file is optional. Without it nothing is read and the status is left as it is.
void WriteArbRad(Connection &conn, const DosFolder &folder)
{
    const QString path = folder.Find(QStringLiteral("ArbRadF.TXT"));
    if (path.isEmpty())
        return;
    DosLineReader r(path);
    while (!r.AtEnd()) {
        const QString IDK = AddArbRad(conn, r);
        if (!IDK.isEmpty())
            ShowStatus(TextInLanguage("Läser arbetsrader ", "Reading work rows ") + IDK);
    }
    // Clears the status line once the file has been read.
    ShowStatus(QString());
}

} // namespace brumeo
