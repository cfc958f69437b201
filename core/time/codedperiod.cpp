#include "core/time/codedperiod.h"

#include "core/time/periods.h"

#include <unordered_map>
#include <vector>

namespace brumeo {

namespace {

// The texts of the codes read so far, and the other texts kept. Neither
// ever lets go of a text: a period text read refers to it.
struct KeptTexts {
    std::unordered_map<std::int32_t, QString> ofCode;
    std::vector<QString> other;
    std::unordered_map<QString, std::int32_t> otherNumber;
};

KeptTexts &Kept()
{
    static KeptTexts *kept = new KeptTexts; // never destroyed: texts are read at exit
    return *kept;
}

// The code of Text when it is the plain form of a period, "YYYY-PPP" with
// the number above 0; else 0.
template <class Char> std::int32_t PlainCode(const Char *Text, qsizetype Size)
{
    if (Size != 8 || Text[4] != Char('-'))
        return 0;
    int year = 0, number = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        if (i == 4)
            continue;
        const int c = static_cast<int>(Text[i]);
        if (c < '0' || c > '9')
            return 0;
        (i < 4 ? year : number) = (i < 4 ? year : number) * 10 + (c - '0');
    }
    return number > 0 ? (year << 16) + number : 0;
}

} // namespace

void CodedPeriod::Assign(QStringView Text, bool Null)
{
    if (Null || (Text.isNull() && Text.isEmpty())) {
        value_ = 0;
        return;
    }
    if (const std::int32_t code = PlainCode(Text.utf16(), Text.size())) {
        value_ = code;
        return;
    }
    KeptTexts &kept = Kept();
    const QString text = Text.toString();
    const auto [at, added] =
        kept.otherNumber.try_emplace(text, static_cast<std::int32_t>(kept.other.size()));
    if (added)
        kept.other.push_back(text);
    value_ = -at->second - 1;
}

bool CodedPeriod::AssignPlain(QByteArrayView Plain)
{
    const std::int32_t code = PlainCode(Plain.data(), Plain.size());
    if (code)
        value_ = code;
    return code != 0;
}

const QString &CodedPeriod::Text() const
{
    static const QString null;
    if (value_ == 0)
        return null;
    KeptTexts &kept = Kept();
    if (value_ < 0)
        return kept.other[static_cast<std::size_t>(-value_ - 1)];
    const auto [at, added] = kept.ofCode.try_emplace(value_);
    if (added)
        at->second = PeriodCodeToText(value_);
    return at->second;
}

QStringView CodedPeriod::View(char16_t (&Buffer)[8]) const
{
    const int year = value_ >> 16, number = value_ & 0xFFFF;
    // The plain form as PeriodCodeToText writes it.
    if (value_ <= 0 || year > 9999 || number > 999)
        return Text();
    for (int i = 3, v = year; i >= 0; --i, v /= 10)
        Buffer[i] = static_cast<char16_t>(u'0' + v % 10);
    Buffer[4] = u'-';
    for (int i = 7, v = number; i >= 5; --i, v /= 10)
        Buffer[i] = static_cast<char16_t>(u'0' + v % 10);
    return QStringView(Buffer, 8);
}

int PeriodSlot(const CodedPeriod &Period)
{
    return Period.Code() > 0 ? PeriodCodeToIndex(Period.Code())
                             : PeriodTextToIndex(QStringView(Period.Text()));
}

} // namespace brumeo
