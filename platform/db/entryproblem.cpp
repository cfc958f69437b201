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

QString NumberEntryProblem(const QString &text, const QString &caption, bool whole)
{
    const QString t = text.trimmed();
    if (whole) {
        std::int64_t n = 0;
        return TryStrToInt64(t, n)
                   ? QString()
                   : TextInLanguage("%1 måste vara ett heltal", "%1 must be a whole number")
                         .arg(caption);
    }
    double d = 0;
    if (ParseEnteredFloat(t, d))
        return {};
    return TextInLanguage("%1 måste vara ett tal", "%1 must be a number").arg(caption)
           + DecimalSignHint(t);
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
            return NumberEntryProblem(t, caption, true);
        if (const IntegerRange range = IntegerRangeOf(field.DataType()); !range.Holds(n))
            return TextInLanguage("%1 måste vara ett heltal från %2 till %3",
                                  "%1 must be a whole number from %2 to %3")
                .arg(caption)
                .arg(range.low)
                .arg(range.high);
        return {};
    }
    case FieldType::Float: {
        return t.isEmpty() ? QString() : NumberEntryProblem(t, caption, false);
    }
    case FieldType::Boolean: {
        bool ok = false;
        ParseEnteredBool(t, &ok);
        if (t.isEmpty() || ok)
            return {};
        return TextInLanguage("%1 måste vara Ja eller Nej", "%1 must be Yes or No").arg(caption);
    }
    case FieldType::String: {
        // Judged as it would be stored: without its trailing blanks, an
        // empty period mask as no period.
        qsizetype length = text.size();
        while (length > 0 && text.at(length - 1) == QLatin1Char(' '))
            --length;
        const QStringView kept = QStringView(text).first(length);
        if (IsEmptyPeriodEntry(kept, field.TextRule()))
            return {};
        return StoredTextProblem(kept, field.TextRule(), caption);
    }
    case FieldType::Memo:
        return StoredTextProblem(text, field.TextRule(), caption);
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
