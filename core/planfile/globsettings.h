#pragma once

// Settings of the installation rather than of one plan: the recent-plan list,
// the defaults of new plans, printout orientations, the backup folder, the
// language, the place for sun calculations and the picture viewer's position.
// They live in the text file "PlanGlob.ini" in the program folder: 45 lines in
// a fixed order, one value per line, Windows-1252 with CR LF, no keys.

#include "core/planfile/recordfields.h"
#include "platform/text/shortstring.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace brumeo {

inline constexpr char kGlobIniFileName[] = "PlanGlob.ini";
inline constexpr int kGlobIniLineCount = 45;
inline constexpr int kRecentFileCount = 9;

struct TRecentFile {
    ShortString<24> Name; // file name part of the path; empty = unused entry
    // Full path of the plan's header file. Wider than the other texts: a
    // path cut short would open nothing from the recent list.
    ShortString<255> Path;
};

// Fields in the order of the file's lines.
struct GlobSettingsType {
    ShortString<64> Reserv;                                     // line 1
    IndexedArray<TRecentFile, 1, kRecentFileCount> RecentFiles; // lines 2..19, newest first
    std::uint16_t FotoTop;                                      // 20; 0 = viewer never placed
    std::uint16_t FotoLeft;                                     // 21
    std::uint16_t FotoHeight;                                   // 22
    std::uint16_t FotoWidth;                                    // 23
    std::uint16_t FotoClientHeight;                             // 24
    std::uint16_t FotoClientWidth;                              // 25
    ShortString<8> AxisStart;                                   // 26 "Tidsaxelns startpunkt"
    std::uint16_t AxisLength;                                   // 27 "Tidsaxelns längd"
    ShortString<8> NewPlanStart;                                // 28 "Nya planers startpunkt"
    std::int32_t NewPlanLength;                                 // 29 "Nya planers längd"
    ShortString<3> Valuta;                                      // 30 currency sign of new plans
    std::int32_t ComparisonDays;                                // 31 area-time unit: 1, 7 or 365
    std::uint8_t MallTyp;                                       // 32 template use of new plans
    ShortString<64> Temperaturfil;                              // 33 climate file (folder "setup")
    bool StaendeArealplan;                                      // 34 printouts in portrait
    bool StaendeVeckoplan;                                      // 35
    bool Staende4Veckor;                                        // 36
    bool StaendePlantering;                                     // 37
    ShortString<40> Orientering;                                // 38 "P"/"L" per printout number
    ShortString<64> BackupDir;                                  // 39
    bool EngelskText;                                           // 40 English texts
    double Latitud;                                             // 41 degrees
    double Longitud;                                            // 42 degrees, east positive
    std::int32_t TidZon;                                        // 43 hours east of Greenwich
    ShortString<20> Ort;                                        // 44 place name
    std::int32_t PeriodsPerYear;                                // 45 12, 53 or 366
};

// The field widths above make 2872 bytes in all.
static_assert(sizeof(GlobSettingsType) == 2872);

extern GlobSettingsType GlobSettings;

// The Swedish or, when the settings choose English texts, the English text.
QString ProgramText(const char *swedish, const char *english);

// Full path of "PlanGlob.ini": the program folder captured at start and the
// file name. Set by the main window before the first read.
extern QString GlobIniPath;

// What reading the settings file did besides filling the record.
struct GlobSettingsReport {
    bool created = false;   // the file was missing and has been written with the defaults
    bool completed = false; // an older, shorter file has been written back with all lines
    QStringList problems;   // one text per malformed line (it takes its default), or a file problem
};

// The settings of a first start.
GlobSettingsType DefaultGlobSettings();

// Reads GlobIniPath into GlobSettings. A missing file gives the defaults,
// which are then written. Lines missing at the end (an older file) get their
// defaults and the file is written back whole; malformed lines get their
// defaults and are named in the report, and so do the values a new plan
// copies into its header when the header cannot hold them (template use
// above 4, periods per year other than 12, 53 or 366, an area-time unit
// other than 1, 7 or 365, a currency or climate file holding a control
// character); an unreadable file leaves every setting at its default and
// says so. Never throws.
GlobSettingsReport ReadGlobSettings();

// Writes GlobSettings to GlobIniPath as the 45 lines, replacing the whole
// file only once the new content is complete. Throws FileError on failure.
void WriteGlobSettings();

// The file's content, both ways; the building blocks of the two routines.
GlobSettingsType ParseGlobSettings(const QByteArray &content, GlobSettingsReport &report);
QByteArray FormatGlobSettings(const GlobSettingsType &settings);

// ---- Editing the settings (the system settings window) -------------------

// Empty settings get fallbacks in memory when the settings window is
// activated: axis start "2000-001", new plans from "2002-001", axis length
// 500, new-plan length 52, currency "kr", climate file "LUND", area-time
// unit 1, 53 periods a year. (A first start writes other defaults.)
void FillEmptySettings(GlobSettingsType &Settings);

// The settings the window edits as text.
enum class GlobSettingField {
    AxisStart,      // trimmed, 8 characters, a period of the kind of plan
    AxisLength,     // whole number 0..65535
    NewPlanStart,   // trimmed, 8 characters, a period of the kind of plan
    NewPlanLength,  // whole number
    Valuta,         // 3 characters
    Temperaturfil,  // 64 characters
    BackupDir,      // 64 characters
    Ort,            // trimmed, 20 characters
    TidZon,         // whole number
    PeriodsPerYear, // whole number
    Latitud,        // trimmed, real by the locale's decimal separator
    Longitud,       // likewise
};

// The setting as its field shows it: texts as stored, whole numbers in
// decimal, latitude and longitude fixed with one decimal.
QString GlobSettingText(const GlobSettingsType &Settings, GlobSettingField Field);

// Takes a field's text into the setting. A number field whose text is not
// a number of the setting's range keeps its value and gives the conversion
// message; periods per year other than 12, 53 or 366 and a text holding a
// control character (tab, line break) are refused likewise with their own
// messages; empty when taken.
QString TakeGlobSetting(GlobSettingsType &Settings, GlobSettingField Field, const QString &Text);

// The four printout orientations the window offers ("Stående" = portrait).
enum class PortraitSetting { Arealplan, Veckoplan, FyraVeckor, Plantering };

// Sets one orientation; the weekly sales plan also sets its printout's
// letter (15) of Orientering: "P" portrait, "L" landscape.
void SetPortrait(GlobSettingsType &Settings, PortraitSetting Which, bool Portrait);
bool Portrait(const GlobSettingsType &Settings, PortraitSetting Which);

// The place texts as saving checks them, in this order: latitude,
// longitude, time zone. The first that is not a number gives its message
// ("Felaktig latitud", "Felaktig longitud", "Felaktig tidszon") and nothing
// is taken; otherwise all three are taken and the result is empty.
QString TakePlaceForSave(GlobSettingsType &Settings, const QString &Latitud,
                         const QString &Longitud, const QString &TidZon);

} // namespace brumeo
