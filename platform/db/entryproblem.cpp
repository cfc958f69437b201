#include "platform/db/entryproblem.h"

#include "platform/db/field.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"

#include <cstdint>

namespace brumeo {

bool ParseEnteredFloat(const QString &text, double &value)
{
    return TryStrToFloat(text, value) || TryStrToFloat(text, value, FormatSettings::Invariant());
}

bool ParseEnteredBool(const QString &text, bool *ok)
{
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1")
        || t == QLatin1String("yes") || t == QLatin1String("ja"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")
        || t == QLatin1String("nej"))
        return false;
    *ok = false;
    return false;
}

QString DecimalSignHint(const QString &text)
{
    const QChar sign = CurrentFormatSettings().DecimalSeparator;
    const QChar other = sign == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    if (!text.contains(other))
        return {};
    QString swapped = text.trimmed();
    swapped.replace(other, sign);
    double value = 0;
    if (!TryStrToFloat(swapped, value))
        return {};
    const QString name = sign == QLatin1Char('.') ? TextInLanguage("punkt", "a point")
                                                  : TextInLanguage("komma", "a comma");
    return TextInLanguage("; decimaltecknet är %1: %2", "; the decimal sign is %1: %2")
        .arg(name, swapped);
}

namespace {

QString TypeProblem(const Field &field, const QString &text, const QString &caption)
{
    const QString t = text.trimmed();
    switch (field.DataType()) {
    case FieldType::AutoInc:
    case FieldType::SmallInt:
    case FieldType::Integer: {
        std::int64_t n = 0;
        if (t.isEmpty())
            return {};
        if (!TryStrToInt64(t, n))
            return TextInLanguage("%1 måste vara ett heltal", "%1 must be a whole number")
                .arg(caption);
        if (const IntegerRange range = IntegerRangeOf(field.DataType()); !range.Holds(n))
            return TextInLanguage("%1 måste vara ett heltal från %2 till %3",
                                  "%1 must be a whole number from %2 to %3")
                .arg(caption)
                .arg(range.low)
                .arg(range.high);
        return {};
    }
    case FieldType::Float: {
        double d = 0;
        if (t.isEmpty() || ParseEnteredFloat(t, d))
            return {};
        return TextInLanguage("%1 måste vara ett tal", "%1 must be a number").arg(caption)
               + DecimalSignHint(t);
    }
    case FieldType::Boolean: {
        bool ok = false;
        ParseEnteredBool(t, &ok);
        if (t.isEmpty() || ok)
            return {};
        return TextInLanguage("%1 måste vara Ja eller Nej", "%1 must be Yes or No").arg(caption);
    }
    case FieldType::String: {
        // Trailing blanks are never stored, so they take no room.
        qsizetype length = text.size();
        while (length > 0 && text.at(length - 1).isSpace())
            --length;
        if (field.Size() <= 0 || length <= field.Size())
            return {};
        return TextInLanguage("%1 får vara högst %2 tecken lång",
                              "%1 can be at most %2 characters long")
            .arg(caption, QString::number(field.Size()));
    }
    default:
        return {};
    }
}

} // namespace

QString EntryProblem(const Field &field, const QString &text, const QString &caption)
{
    // A field that reads its texts itself judges them through its entry
    // rule alone.
    if (field.OnSetText)
        return field.EntryRule ? field.EntryRule(text, caption) : QString();
    if (QString problem = TypeProblem(field, text, caption); !problem.isEmpty())
        return problem;
    return field.EntryRule ? field.EntryRule(text, caption) : QString();
}

} // namespace brumeo
