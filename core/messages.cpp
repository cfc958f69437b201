/*
 * Holds the program's shared message strings and the small routines that show notices or build
 * refusal and prompt texts. A table pairs each global QString with its Swedish and English text,
 * and SetLanguageTexts copies one column of it into the globals. A namespace-scope initializer
 * fills the globals in Swedish before any code can show them, and hands the lower layers a
 * callback for the English flag of the global settings. The Show and Ask routines pass their text
 * on to the installed notice service.
 */
#include "core/messages.h"

#include "core/planfile/globsettings.h"

#include "platform/notify/usernotices.h"
#include "platform/text/language.h"

namespace brumeo {

QString TxtKultur;
QString TxtAv;
QString TxtPerioder;
QString MsgTidpunktSaknas;
QString MsgVeckaStorre;
QString MsgStartForeSlut;
QString MsgPrisSaknas;
QString MsgMaxOmgangar;
QString MsgKulturlangd;
QString MsgSlutfasSaknas;
QString MsgStartfasSaknas;
QString MsgArtikelFinns;
QString MsgYtaFinns;
QString MsgUtanforTidsaxeln;

namespace {

// One row of the language table: the global that receives the text and its two versions, as UTF-16
// literals that become a QString only when chosen.
struct LanguageText {
    QString *target;
    const char16_t *swedish;
    const char16_t *english;
};

// Each global above has one row here; a new message needs both a global and a row, or it stays an
// empty QString.
const LanguageText kLanguageTexts[] = {
    {&TxtKultur, u"Kultur ", u"Crop "},
    {&TxtAv, u" av ", u" of "},
    {&TxtPerioder, u" perioder ", u" periods !"},
    {&MsgTidpunktSaknas, u"Denna tidpunkt är ej definierad!",
     u"This point of time is not defined!"},
    {&MsgVeckaStorre, u"Veckonummer måste vara större än på föreg. rad! ",
     u"Week no must be greater than on the previous line! "},
    {&MsgStartForeSlut, u"Startveckan måste ligga före slutveckan!",
     u"Starting week must be before ending week!"},
    {&MsgPrisSaknas, u"Pris saknas för vecka ", u"Price is missing for week no "},
    {&MsgMaxOmgangar, u"Max antal kulturomgångar är ", u"Maximal no of crop batches are "},
    {&MsgKulturlangd, u"Kulturlängden får ej överskrida ", u"Crop length may not be exceeded "},
    {&MsgSlutfasSaknas, u"Slutfas i odlingsprogrammet måste matas in",
     u"End phase of growing time table is missing"},
    {&MsgStartfasSaknas, u"Startfas i odlingsprogrammet måste matas in",
     u"Start phase of growing time table is missing"},
    {&MsgArtikelFinns, u"Denna artikel finns redan i satsen. Raden raderas!",
     u"This material is already there. The line is erased!"},
    {&MsgYtaFinns, u"Denna yta finns redan i gruppen. Raden kommer att raderas",
     u"This area is already in the group. The line is erased"},
    {&MsgUtanforTidsaxeln,
     u"Förskjutningen skulle flytta omgången utanför tidsaxeln. Inget har ändrats.",
     u"The shift would move the batch off the time axis. Nothing was changed."},
};

// The texts read Swedish until the language is set; the lower layers take
// their language from the global settings.
[[maybe_unused]] const bool kSwedishAtStart = [] {
    // The lambda reads GlobSettings.EngelskText each time it is called, so the lower layers follow
    // a later change of the flag without being set again.
    SetEnglishTextsFlag([] { return GlobSettings.EngelskText; });
    // The globals are defined earlier in this file, so they are constructed before this
    // initializer writes them, and a message shown before the language is set is already Swedish
    // text.
    SetLanguageTexts(false);
    return true;
}();

} // namespace

void SetLanguageTexts()
{
    // The flag is read at this call; if it changes afterwards, the globals keep the old language
    // until this runs again.
    SetLanguageTexts(GlobSettings.EngelskText);
}

void SetLanguageTexts(bool engelskText)
{
    // Every entry is overwritten, so after several calls only the last language remains.
    for (const LanguageText &text : kLanguageTexts)
        *text.target = QString::fromUtf16(engelskText ? text.english : text.swedish);
}

// Nr plays no part here; the text goes out exactly as with ShowInfoText.
void ShowInfo(int /*Nr*/, const QString &Text)
{
    ShowInfoText(Text);
}

void ShowInfoText(const QString &Text)
{
    Notices().Show(NoticeKind::Information, Text);
}

void ShowWarning(const QString &Text)
{
    Notices().Show(NoticeKind::Warning, Text);
}

void ShowErrorAbort(const QString &Text)
{
    Notices().ShowErrorOrAbort(Text);
}

bool AskYes(const QString &Text)
{
    return Notices().AskYes(Text);
}

void ShowStatus(const QString &Text)
{
    Notices().SetStatus(Text);
}

InputRefusal MissingValueRefusal()
{
    return {TextInLanguage("Värde måste anges", "A value must be given"),
            TextInLanguage("Felaktig inmatning", "Wrong entry")};
}

InputRefusal InvalidEntryRefusal()
{
    return {TextInLanguage("Ogiltig inmatning. Försök igen.", "Invalid entry. Try again."),
            TextInLanguage("Ogiltig inmatning", "Invalid entry")};
}

InputRefusal OutOfRangeRefusal(const QString &Min, const QString &Max, bool TooSmall)
{
    // arg(Min, Max) puts Min in %1 and Max in %2, so "0" and "100" give "...between 0 and 100";
    // only the caption depends on TooSmall.
    return {
        TextInLanguage("Talet måste vara mellan %1 och %2", "The number must be between %1 and %2")
            .arg(Min, Max),
        TooSmall ? TextInLanguage("För litet tal", "Number too small")
                 : TextInLanguage("För stort tal", "Number too large")};
}

QString NotAvailableYetText(const QString &Caption)
{
    QString name = Caption;
    // Every '&' is dropped, so "&New plan" is named "New plan".
    name.remove(QLatin1Char('&'));
    // Reads the flag at each call, and %1 is filled only after the language is chosen.
    return GlobSettings.EngelskText
               ? QStringLiteral("\"%1\" is not available in this version yet.").arg(name)
               : QStringLiteral("\"%1\" finns inte ännu i denna version.").arg(name);
}

QString AreaNotCheckedQuestion()
{
    return TextInLanguage("Ytan är ej kontrollerad. Ska utskrift ändå göras?",
                          "The area is not checked. Print anyway?");
}

QString AreaPlanningFirstText()
{
    return TextInLanguage("Definiera hus och antal först!",
                          "Define the houses and quantities first!");
}

QString BatchTooLongText(const QString &Batch)
{
    // The batch text is appended after the trailing blank of the fixed part.
    return TextInLanguage("Kulturomgångens längd överskrider den övre gränsen ",
                          "Batch length exceeds upper limit ")
           + Batch;
}

} // namespace brumeo
