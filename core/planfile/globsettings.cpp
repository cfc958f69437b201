#include "core/planfile/globsettings.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/settingstext.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "platform/files/wholefile.h"
#include "platform/text/clock.h"
#include "platform/text/codepage.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <limits>
#include <vector>

namespace brumeo {

GlobSettingsType GlobSettings{};
QString GlobIniPath;

QString ProgramText(const char *swedish, const char *english)
{
    return QString::fromUtf8(GlobSettings.EngelskText ? english : swedish);
}

namespace {

QString Text(bool english, const char *swedish, const char *englishText)
{
    return QString::fromUtf8(english ? englishText : swedish);
}

// Calls f(line, field) for every field in the order of the file's lines.
template <typename Settings, typename F> void VisitLines(Settings &s, F &&f)
{
    int line = 1;
    f(line++, s.Reserv);
    for (auto &recent : s.RecentFiles) {
        f(line++, recent.Name);
        f(line++, recent.Path);
    }
    f(line++, s.FotoTop);
    f(line++, s.FotoLeft);
    f(line++, s.FotoHeight);
    f(line++, s.FotoWidth);
    f(line++, s.FotoClientHeight);
    f(line++, s.FotoClientWidth);
    f(line++, s.AxisStart);
    f(line++, s.AxisLength);
    f(line++, s.NewPlanStart);
    f(line++, s.NewPlanLength);
    f(line++, s.Valuta);
    f(line++, s.ComparisonDays);
    f(line++, s.MallTyp);
    f(line++, s.Temperaturfil);
    f(line++, s.StaendeArealplan);
    f(line++, s.StaendeVeckoplan);
    f(line++, s.Staende4Veckor);
    f(line++, s.StaendePlantering);
    f(line++, s.Orientering);
    f(line++, s.BackupDir);
    f(line++, s.EngelskText);
    f(line++, s.Latitud);
    f(line++, s.Longitud);
    f(line++, s.TidZon);
    f(line++, s.Ort);
    f(line++, s.PeriodsPerYear);
    Q_ASSERT(line == kGlobIniLineCount + 1);
}

constexpr int kLatitudeLine = 41;

// The widest entry of the file (a recent plan's path); a longer line holds
// no valid entry and is not read further than this.
constexpr int kLongestLine = 255;

// Reading one line into a field; false when the line does not hold a value
// of the field's kind.

template <int N> bool ReadField(const QByteArray &line, ShortString<N> &field)
{
    // One byte is one character in Windows-1252: the cut needs no decoding.
    field = FromCp1252(line.left(N));
    return true;
}

bool ReadField(const QByteArray &line, bool &field)
{
    field = line == "True";
    return true;
}

template <typename Int> bool ReadInteger(const QByteArray &line, Int &field)
{
    std::int64_t value = 0;
    if (!TryReadIntegerText(FromCp1252(line), value) || value < std::numeric_limits<Int>::min()
        || value > std::numeric_limits<Int>::max())
        return false;
    field = static_cast<Int>(value);
    return true;
}

bool ReadField(const QByteArray &line, std::uint8_t &field)
{
    return ReadInteger(line, field);
}
bool ReadField(const QByteArray &line, std::uint16_t &field)
{
    return ReadInteger(line, field);
}
bool ReadField(const QByteArray &line, std::int32_t &field)
{
    return ReadInteger(line, field);
}

bool ReadField(const QByteArray &line, double &field)
{
    return TryReadRealText(FromCp1252(line), field);
}

// Writing one field as its line, without the line end.

template <int N> QByteArray FieldLine(const ShortString<N> &field)
{
    return field.bytes();
}

QByteArray FieldLine(bool field)
{
    return field ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

QByteArray FieldLine(std::uint8_t field)
{
    return QByteArray::number(field);
}
QByteArray FieldLine(std::uint16_t field)
{
    return QByteArray::number(field);
}
QByteArray FieldLine(std::int32_t field)
{
    return QByteArray::number(field);
}

QByteArray FieldLine(double field)
{
    return ScientificRealText(field).toLatin1();
}

QList<QByteArray> SplitLines(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (content.isEmpty() || content.endsWith('\n'))
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

void SetPlaceDefaults(GlobSettingsType &s)
{
    s.Latitud = 55.7;
    s.Longitud = 13.2;
    s.TidZon = 1;
    s.Ort = QStringLiteral("Lund");
}

QString FileName()
{
    return GlobIniPath.isEmpty() ? QString::fromLatin1(kGlobIniFileName) : GlobIniPath;
}

// The lines whose values a new plan copies into its header.
constexpr int kValutaLine = 30;
constexpr int kComparisonDaysLine = 31;
constexpr int kMallTypLine = 32;
constexpr int kTemperaturfilLine = 33;
constexpr int kPeriodsPerYearLine = 45;

} // namespace

GlobSettingsType DefaultGlobSettings()
{
    GlobSettingsType s{};
    // A first start offers the current year for planning: the axis from the
    // first period of the year before, a new plan from the current year's.
    const int year = Today().year();
    s.AxisStart = QStringLiteral("%1-001").arg(year - 1);
    s.AxisLength = 500;
    s.NewPlanStart = QStringLiteral("%1-001").arg(year);
    s.NewPlanLength = 52;
    s.Valuta = QStringLiteral("kr");
    s.ComparisonDays = 1;
    s.MallTyp = 2;
    s.Temperaturfil = QStringLiteral("LUND53");
    s.StaendeArealplan = true;
    s.StaendeVeckoplan = true;
    s.Staende4Veckor = true;
    s.StaendePlantering = true;
    s.Orientering = QString(40, QLatin1Char('P'));
    s.EngelskText = false;
    SetPlaceDefaults(s);
    s.PeriodsPerYear = 53;
    return s;
}

namespace {

constexpr int kAxisStartLine = 26;
constexpr int kNewPlanStartLine = 28;

// Whether Text names a period of a plan of PeriodsPerYear periods a year
// (0 is the setting never made, a week plan): "YYYY-PPP" with PPP one of the
// year's months, ISO weeks or days as the time axis makes them. File > New
// starts its plan and its time axis at these texts.
bool IsPeriodOfKind(const QString &Text, int PeriodsPerYear)
{
    const int code = ParsePeriodText(Text);
    const int year = code >> 16;
    const int number = code & 0xFFFF;
    int last = 0;
    switch (PeriodsPerYear) {
    case 12:
        last = 12;
        break;
    case 0:
    case 53:
        last = WeeksInWeekYear(year);
        break;
    case 366:
        last = ClimateLeapYear(year) ? 366 : 365;
        break;
    default:
        return code != 0;
    }
    return code != 0 && number >= 1 && number <= last;
}

// A setting that a new plan copies into its header must be one the header
// holds, or the new plan could not be opened again: a value outside the
// header's range falls back to its default, and its line is reported as
// bad. Periods per year 0 is the setting never made (53, without a word).
void TakeHeaderRanges(GlobSettingsType &s, std::vector<int> &badLines)
{
    const GlobSettingsType fallback = DefaultGlobSettings();
    const auto refuse = [&](int line, auto &field, const auto &value) {
        field = value;
        if (std::find(badLines.begin(), badLines.end(), line) == badLines.end())
            badLines.push_back(line);
    };
    if (!IsHeaderText(s.Valuta.str()))
        refuse(kValutaLine, s.Valuta, fallback.Valuta);
    if (!IsComparisonDays(s.ComparisonDays))
        refuse(kComparisonDaysLine, s.ComparisonDays, fallback.ComparisonDays);
    if (s.MallTyp > kLargestMallTyp)
        refuse(kMallTypLine, s.MallTyp, fallback.MallTyp);
    if (!IsHeaderText(s.Temperaturfil.str()))
        refuse(kTemperaturfilLine, s.Temperaturfil, fallback.Temperaturfil);
    if (s.PeriodsPerYear != 0 && !IsPlanPeriodsPerYear(s.PeriodsPerYear))
        refuse(kPeriodsPerYearLine, s.PeriodsPerYear, fallback.PeriodsPerYear);
    // An empty start is filled in by the window, as ever.
    if (!s.AxisStart.str().trimmed().isEmpty()
        && !IsPeriodOfKind(s.AxisStart.str(), s.PeriodsPerYear))
        refuse(kAxisStartLine, s.AxisStart, fallback.AxisStart);
    if (!s.NewPlanStart.str().trimmed().isEmpty()
        && !IsPeriodOfKind(s.NewPlanStart.str(), s.PeriodsPerYear))
        refuse(kNewPlanStartLine, s.NewPlanStart, fallback.NewPlanStart);
    std::sort(badLines.begin(), badLines.end());
}

} // namespace

GlobSettingsType ParseGlobSettings(const QByteArray &content, GlobSettingsReport &report)
{
    const QList<QByteArray> lines = SplitLines(content);
    GlobSettingsType s = DefaultGlobSettings();
    std::vector<int> badLines;
    bool latitudeRead = false;
    VisitLines(s, [&](int line, auto &field) {
        if (line > lines.size())
            return;
        if (lines[line - 1].size() > kLongestLine || !ReadField(lines[line - 1], field))
            badLines.push_back(line);
        else if (line == kLatitudeLine)
            latitudeRead = true;
    });

    TakeHeaderRanges(s, badLines);
    if (s.Orientering.empty())
        s.Orientering = QString(40, QLatin1Char('P'));
    // A latitude of exactly 0 means the place was never set: the whole
    // place falls back to the defaults, whatever the next lines say.
    if (latitudeRead && s.Latitud == 0.0)
        SetPlaceDefaults(s);
    if (s.PeriodsPerYear == 0)
        s.PeriodsPerYear = 53;

    const bool en = s.EngelskText;
    for (int line : badLines)
        report.problems
            << Text(en, "Rad %1 i %2 är inte ett giltigt värde (\"%3\"); standardvärdet används.",
                    "Line %1 of %2 does not hold a valid value (\"%3\"); the default is used.")
                   .arg(line)
                   .arg(FileName(), FromCp1252(lines[line - 1].left(80)));
    // An older file has fewer lines: the missing ones take their defaults
    // without a word, and the file is to be written back whole.
    report.completed = lines.size() < kGlobIniLineCount;
    return s;
}

QByteArray FormatGlobSettings(const GlobSettingsType &settings)
{
    QByteArray out;
    VisitLines(settings, [&](int, const auto &field) {
        out += FieldLine(field);
        out += "\r\n";
    });
    return out;
}

GlobSettingsReport ReadGlobSettings()
{
    GlobSettingsReport report;
    if (!QFileInfo::exists(GlobIniPath)) {
        GlobSettings = DefaultGlobSettings();
        try {
            WriteGlobSettings();
            report.created = true;
        } catch (const FileError &e) {
            report.problems << e.message();
        }
        return report;
    }

    // Only the first 45 lines count; read no further than that. Of a line
    // longer than any entry only enough is kept to refuse it: the rest is
    // skipped, not read into memory.
    QFile file(GlobIniPath);
    QByteArray content;
    bool ok = file.open(QIODevice::ReadOnly);
    for (int line = 0; ok && line < kGlobIniLineCount && !file.atEnd(); ++line) {
        QByteArray text = file.readLine(kLongestLine + 4);
        if (text.size() > kLongestLine + 2 && !text.endsWith('\n')) {
            while (ok && !file.atEnd() && !file.readLine(1 << 16).endsWith('\n'))
                ok = file.error() == QFileDevice::NoError;
            text += '\n';
        }
        ok = ok && file.error() == QFileDevice::NoError;
        content += text;
    }
    if (!ok) {
        GlobSettings = DefaultGlobSettings();
        report.problems << Text(GlobSettings.EngelskText,
                                "%1 kan inte läsas (%2); standardinställningarna används.",
                                "%1 cannot be read (%2); the default settings are used.")
                               .arg(GlobIniPath, file.errorString());
        return report;
    }
    GlobSettings = ParseGlobSettings(content, report);
    if (report.completed) {
        try {
            WriteGlobSettings();
        } catch (const FileError &e) {
            report.completed = false;
            report.problems << e.message();
        }
    }
    return report;
}

void WriteGlobSettings()
{
    const QString error = WriteWholeFile(FileName(), FormatGlobSettings(GlobSettings));
    if (!error.isEmpty())
        throw FileError(GlobIniPath, error);
}

// ---- Editing the settings ---------------------------------------------------

void FillEmptySettings(GlobSettingsType &Settings)
{
    if (Settings.AxisStart.str().trimmed().isEmpty())
        Settings.AxisStart = QStringLiteral("2000-001");
    if (Settings.NewPlanStart.str().trimmed().isEmpty())
        Settings.NewPlanStart = QStringLiteral("2002-001");
    if (Settings.AxisLength == 0)
        Settings.AxisLength = 500;
    if (Settings.NewPlanLength == 0)
        Settings.NewPlanLength = 52;
    if (Settings.Valuta.empty())
        Settings.Valuta = QStringLiteral("kr");
    if (Settings.Temperaturfil.empty())
        Settings.Temperaturfil = QStringLiteral("LUND");
    if (Settings.ComparisonDays == 0)
        Settings.ComparisonDays = 1;
    if (Settings.PeriodsPerYear == 0)
        Settings.PeriodsPerYear = 53;
}

namespace {

QString RealFieldText(double value)
{
    return FloatToStrF(value, FloatFormat::Fixed, 15, 1);
}

template <typename Int> QString TakeWholeNumber(Int &target, const QString &text)
{
    std::int64_t value = 0;
    if (!ReadTypedWhole(text, value) || value < std::numeric_limits<Int>::min()
        || value > std::numeric_limits<Int>::max())
        return Text(GlobSettings.EngelskText, "'%1' är inte ett giltigt heltal.",
                    "'%1' is not a valid integer value.")
            .arg(text);
    target = static_cast<Int>(value);
    return {};
}

QString TakeReal(double &target, const QString &text)
{
    double value = 0;
    if (!ReadTypedNumber(text, value))
        return Text(GlobSettings.EngelskText, "'%1' är inte ett giltigt tal.",
                    "'%1' is not a valid floating point value.")
                   .arg(text)
               + QLatin1Char(' ') + DecimalSignSentence();
    target = value;
    return {};
}

} // namespace

QString GlobSettingText(const GlobSettingsType &s, GlobSettingField Field)
{
    switch (Field) {
    case GlobSettingField::AxisStart:
        return s.AxisStart.str();
    case GlobSettingField::AxisLength:
        return QString::number(s.AxisLength);
    case GlobSettingField::NewPlanStart:
        return s.NewPlanStart.str();
    case GlobSettingField::NewPlanLength:
        return QString::number(s.NewPlanLength);
    case GlobSettingField::Valuta:
        return s.Valuta.str();
    case GlobSettingField::Temperaturfil:
        return s.Temperaturfil.str();
    case GlobSettingField::BackupDir:
        return SettingsText(s.BackupDir);
    case GlobSettingField::Ort:
        return SettingsText(s.Ort);
    case GlobSettingField::TidZon:
        return QString::number(s.TidZon);
    case GlobSettingField::PeriodsPerYear:
        return QString::number(s.PeriodsPerYear);
    case GlobSettingField::Latitud:
        return RealFieldText(s.Latitud);
    case GlobSettingField::Longitud:
        return RealFieldText(s.Longitud);
    }
    return {};
}

namespace {

// The caption of a text setting in its window, for its messages.
QString TextSettingCaption(GlobSettingField Field)
{
    const bool en = GlobSettings.EngelskText;
    switch (Field) {
    case GlobSettingField::AxisStart:
        return Text(en, "Tidsaxelns startpunkt", "Start of time axis");
    case GlobSettingField::NewPlanStart:
        return Text(en, "Nya planers startpunkt", "Start of new plans");
    case GlobSettingField::Valuta:
        return Text(en, "Valutabeteckning", "Currency");
    case GlobSettingField::Temperaturfil:
        return Text(en, "Temperaturfil", "Time and climate file");
    case GlobSettingField::BackupDir:
        return Text(en, "Backupställe", "Backup directory");
    case GlobSettingField::Ort:
        return Text(en, "Ort", "Place");
    default:
        return {};
    }
}

// A start point is kept as far as its field reaches (8 characters) when that
// is a period of the kind of plan the settings make; refused otherwise,
// naming the field, so that File > New does not fail on it later.
QString TakeStartPeriod(ShortString<8> &Stored, GlobSettingField Field, const QString &Typed,
                        int PeriodsPerYear)
{
    ShortString<8> taken;
    taken = Typed.trimmed();
    if (!IsPeriodOfKind(taken.str(), PeriodsPerYear))
        return Text(GlobSettings.EngelskText,
                    "%1 \"%2\" är ingen period i en plan med %3 perioder per år: skriv året, "
                    "\"-\" och periodens nummer med tre siffror, till exempel %4.",
                    "%1 \"%2\" is no period of a plan of %3 periods a year: type the year, "
                    "\"-\" and the number of the period in three digits, for example %4.")
            .arg(TextSettingCaption(Field), Typed.trimmed())
            .arg(PeriodsPerYear == 0 ? 53 : PeriodsPerYear)
            .arg(DefaultGlobSettings().NewPlanStart.str());
    Stored = taken;
    return {};
}

// A folder or a place is kept as typed, in any letters (settingstext.h),
// when its bytes fit the field; refused otherwise.
template <int N>
QString TakeSettingsText(ShortString<N> &Stored, GlobSettingField Field, const QString &Typed)
{
    if (!SettingsTextFits(Typed, N))
        return Text(GlobSettings.EngelskText,
                    "%1 är för lång: högst %2 tecken, färre med bokstäver som Windows-1252 saknar.",
                    "%1 is too long: at most %2 characters, fewer with letters Windows-1252 lacks.")
            .arg(TextSettingCaption(Field))
            .arg(N);
    StoreSettingsText(Stored, Typed);
    return {};
}

} // namespace

QString TakeGlobSetting(GlobSettingsType &s, GlobSettingField Field, const QString &Text)
{
    // A text setting is one line of the settings file, and the currency and
    // the climate file go into the header of every new plan: no text holds
    // a character a header text cannot hold.
    if (const QString caption = TextSettingCaption(Field); !caption.isEmpty())
        if (const QString problem = HeaderTextProblem(caption, Text); !problem.isEmpty())
            return problem;
    switch (Field) {
    case GlobSettingField::AxisStart:
        return TakeStartPeriod(s.AxisStart, Field, Text, s.PeriodsPerYear);
    case GlobSettingField::AxisLength:
        return TakeWholeNumber(s.AxisLength, Text);
    case GlobSettingField::NewPlanStart:
        return TakeStartPeriod(s.NewPlanStart, Field, Text, s.PeriodsPerYear);
    case GlobSettingField::NewPlanLength: {
        // File > New makes its plan this long.
        std::int32_t length = 0;
        if (const QString problem = TakeWholeNumber(length, Text); !problem.isEmpty())
            return problem;
        if (const QString problem = NewPlanLengthProblem(length, Text); !problem.isEmpty())
            return problem;
        s.NewPlanLength = length;
        return {};
    }
    case GlobSettingField::Valuta:
        s.Valuta = Text;
        return {};
    case GlobSettingField::Temperaturfil:
        s.Temperaturfil = Text;
        return {};
    case GlobSettingField::BackupDir:
        return TakeSettingsText(s.BackupDir, Field, Text);
    case GlobSettingField::Ort:
        return TakeSettingsText(s.Ort, Field, Text.trimmed());
    case GlobSettingField::TidZon:
        return TakeWholeNumber(s.TidZon, Text);
    case GlobSettingField::PeriodsPerYear: {
        // Only the kinds a plan can have: File > New makes its plan of them.
        std::int32_t periods = 0;
        if (const QString problem = TakeWholeNumber(periods, Text); !problem.isEmpty())
            return problem;
        if (const QString problem = PeriodsPerYearProblem(periods); !problem.isEmpty())
            return problem;
        s.PeriodsPerYear = periods;
        return {};
    }
    case GlobSettingField::Latitud:
        return TakeReal(s.Latitud, Text);
    case GlobSettingField::Longitud:
        return TakeReal(s.Longitud, Text);
    }
    return {};
}

namespace {

// The letter of the weekly sales plan in Orientering.
constexpr int kWeeklySalesPrintout = 15;

template <typename Settings> auto &PortraitFlag(Settings &s, PortraitSetting Which)
{
    switch (Which) {
    case PortraitSetting::Arealplan:
        return s.StaendeArealplan;
    case PortraitSetting::Veckoplan:
        return s.StaendeVeckoplan;
    case PortraitSetting::FyraVeckor:
        return s.Staende4Veckor;
    case PortraitSetting::Plantering:
        break;
    }
    return s.StaendePlantering;
}

} // namespace

void SetPortrait(GlobSettingsType &s, PortraitSetting Which, bool Portrait)
{
    PortraitFlag(s, Which) = Portrait;
    if (Which != PortraitSetting::Veckoplan)
        return;
    // A shorter text is filled with portrait letters up to the printout's.
    QString letters = s.Orientering.str().leftJustified(kWeeklySalesPrintout, QLatin1Char('P'));
    letters[kWeeklySalesPrintout - 1] = Portrait ? QLatin1Char('P') : QLatin1Char('L');
    s.Orientering = letters;
}

bool Portrait(const GlobSettingsType &s, PortraitSetting Which)
{
    return PortraitFlag(s, Which);
}

QString TakePlaceForSave(GlobSettingsType &s, const QString &Latitud, const QString &Longitud,
                         const QString &TidZon)
{
    const bool en = GlobSettings.EngelskText;
    double latitude = 0, longitude = 0;
    int zone = 0;
    if (!ReadTypedNumber(Latitud, latitude))
        return Text(en, "Felaktig latitud", "Wrong latitude") + QStringLiteral(". ")
               + DecimalSignSentence();
    if (!ReadTypedNumber(Longitud, longitude))
        return Text(en, "Felaktig longitud", "Wrong longitude") + QStringLiteral(". ")
               + DecimalSignSentence();
    if (!ReadTypedWhole(TidZon, zone))
        return Text(en, "Felaktig tidszon", "Wrong time zone");
    s.Latitud = latitude;
    s.Longitud = longitude;
    s.TidZon = zone;
    return {};
}

} // namespace brumeo
