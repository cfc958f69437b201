#include "platform/text/textexcerpt.h"

#include "platform/text/language.h"

namespace brumeo {

QString TextExcerpt(const QString &Text, int MaxChars)
{
    const QString text = Text.trimmed();
    if (text.size() <= MaxChars)
        return text;
    return text.left(MaxChars) + QStringLiteral("...");
}

QString TextTooWide(const QString &Text, int Width, const QString &Column)
{
    return TextInLanguage("\"%1\" är längre än de %2 tecken som kolumnen %3 rymmer",
                          "\"%1\" is longer than the %2 characters the column %3 holds")
        .arg(TextExcerpt(Text))
        .arg(Width)
        .arg(Column);
}

} // namespace brumeo
