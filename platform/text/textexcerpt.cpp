#include "platform/text/textexcerpt.h"

namespace brumeo {

QString TextExcerpt(const QString &Text, int MaxChars)
{
    const QString text = Text.trimmed();
    if (text.size() <= MaxChars)
        return text;
    return text.left(MaxChars) + QStringLiteral("...");
}

} // namespace brumeo
