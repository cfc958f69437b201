/*
 * Judges a text that the user entered before anything is stored. EntryProblem sends a field that
 * has OnSetText to its EntryRule alone. For other fields, TypeProblem first checks the text
 * against the field's type, and the EntryRule is asked only when that check passes.
 * ParseEnteredBool is also what Field::SetText uses to read a yes or no once the text has been
 * judged.
 */
#include "platform/db/entryproblem.h"

#include "platform/db/field.h"
#include "platform/text/language.h"
#include "platform/text/typednumber.h"

#include <cstdint>

namespace brumeo {

bool ParseEnteredBool(const QString &text, bool *ok)
{
    // Trimmed and lowercased, so "JA" and " Nej " are both read.
    const QString t = text.trimmed().toLower();
    *ok = true;
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1")
        || t == QLatin1String("yes") || t == QLatin1String("ja"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")
        || t == QLatin1String("nej"))
        return false;
    *ok = false;
    // Reached only for a text outside both lists, with ok already set to false.
    return false;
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
        // An empty entry clears the field, so it is never a problem.
        if (t.isEmpty())
            return {};
        if (!ReadTypedWhole(t, n))
            return TypedNumberProblem(t, caption, TypedNumberKind::Whole);
        // The bounds come from the field's type. The message names them, so the user sees the
        // range that applies.
        if (const IntegerRange range = IntegerRangeOf(field.DataType()); !range.Holds(n))
            return TextInLanguage("%1 måste vara ett heltal från %2 till %3",
                                  "%1 must be a whole number from %2 to %3")
                .arg(caption)
                .arg(range.low)
                .arg(range.high);
        return {};
    }
    case FieldType::Float: {
        return t.isEmpty() ? QString() : TypedNumberProblem(t, caption, TypedNumberKind::Decimal);
    }
    case FieldType::Boolean: {
        bool ok = false;
        ParseEnteredBool(t, &ok);
        // ParseEnteredBool leaves ok false for an empty text, so the empty case has to be taken on
        // its own.
        if (t.isEmpty() || ok)
            return {};
        return TextInLanguage("%1 måste vara Ja eller Nej", "%1 must be Yes or No").arg(caption);
    }
    case FieldType::String: {
        // Judged as it would be stored: without its trailing blanks, an
        // empty period mask as no period.
        qsizetype length = text.size();
        // Only trailing spaces are dropped. Leading blanks and trailing tabs stay, so "Ab  " is
        // judged as "Ab".
        while (length > 0 && text.at(length - 1) == QLatin1Char(' '))
            --length;
        const QStringView kept = QStringView(text).first(length);
        if (IsEmptyPeriodEntry(kept, field.TextRule()))
            return {};
        return StoredTextProblem(kept, field.TextRule(), caption);
    }
    case FieldType::Memo:
        // A memo is judged as entered: nothing is cut off, and there is no check for an empty
        // period.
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
