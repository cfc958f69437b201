#include "platform/text/textlines.h"

#include "platform/text/codepage.h"
#include "platform/text/language.h"

#include <QStringList>

namespace brumeo {

QString ControlCharacterProblem(QStringView Line)
{
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const char16_t c = Line[i].unicode();
        if ((c < u' ' && c != u'\t') || c == 0x7F)
            return TextInLanguage("raden har ett styrtecken (kod %1) vid tecken %2",
                                  "the line holds a control character (code %1) at character %2")
                .arg(static_cast<int>(c))
                .arg(i + 1);
    }
    return {};
}

TextLineProblem ReadAnsiTextLines(const QByteArray &Bytes,
                                  const std::function<QString(const QString &Line, int Number)> &Take)
{
    const QStringList lines = FromCp1252(Bytes).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QString problem = ControlCharacterProblem(line);
        if (problem.isEmpty())
            problem = Take(line, n + 1);
        if (!problem.isEmpty())
            return {n + 1, problem};
    }
    return {};
}

bool ByteLines::Next(std::string_view &Line)
{
    if (pos_ >= text_.size())
        return false;
    const std::size_t end = text_.find('\n', pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    Line = text_.substr(pos_, stop - pos_);
    if (!Line.empty() && Line.back() == '\r')
        Line.remove_suffix(1);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    ++number_;
    return true;
}

} // namespace brumeo
