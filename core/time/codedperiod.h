#pragma once

// A time point of the plan ("YYYY-PPP") held as its period code: four
// bytes where a text of its own takes some fifty, compared and looked up on
// the time axis without reading characters. The batch lists, batch rows
// and price rows keep their time points so. It reads as the text it was
// given, exactly: a text that is not the plain form of a period (blanks,
// another separator, no period at all) is kept as it is, once for all the
// places that hold it. Assigned from a text and read as one, it takes the
// place of a text member without its readers changing.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>

namespace brumeo {

class CodedPeriod {
public:
    CodedPeriod() = default;
    CodedPeriod(const QString &Text) { Assign(Text); }
    CodedPeriod &operator=(const QString &Text)
    {
        Assign(Text);
        return *this;
    }
    // Text as it stands (Null: the null text whatever Text holds).
    void Assign(QStringView Text, bool Null = false);
    // The text of the bytes Plain when they are the plain form of a period
    // (ASCII "YYYY-PPP"); false, and nothing changed, when they are not.
    bool AssignPlain(QByteArrayView Plain);

    // The text.
    const QString &Text() const;
    // The text, written into Buffer when it is the plain form of a period
    // (no text of the code is made and kept); the view holds while Buffer
    // and the kept texts do.
    QStringView View(char16_t (&Buffer)[8]) const;
    operator const QString &() const { return Text(); }
    operator QStringView() const { return Text(); }

    // The period code (year shl 16 + number), 0 for a text that is not the
    // plain form of a period.
    int Code() const { return value_ > 0 ? value_ : 0; }
    // The period of Code, a code that Code() gave.
    static CodedPeriod OfCode(int Code)
    {
        CodedPeriod period;
        period.value_ = Code;
        return period;
    }

    bool isNull() const { return value_ == 0; }
    bool isEmpty() const { return value_ == 0 || (value_ < 0 && Text().isEmpty()); }
    qsizetype size() const { return value_ > 0 ? 8 : Text().size(); }
    QString trimmed() const { return value_ > 0 ? Text() : Text().trimmed(); }
    QString left(qsizetype n) const { return Text().left(n); }
    QString mid(qsizetype from, qsizetype n = -1) const { return Text().mid(from, n); }
    QString toString() const { return Text(); }

    friend bool operator==(const CodedPeriod &a, const CodedPeriod &b)
    {
        return a.value_ == b.value_ || ((a.value_ <= 0 || b.value_ <= 0) && a.Text() == b.Text());
    }
    friend std::strong_ordering operator<=>(const CodedPeriod &a, const CodedPeriod &b)
    {
        // Plain period texts are in code order.
        if (a.value_ > 0 && b.value_ > 0)
            return a.value_ <=> b.value_;
        return QStringView(a.Text()).compare(b.Text()) <=> 0;
    }
    friend bool operator==(const CodedPeriod &a, const QString &b) { return a.Text() == b; }
    friend std::strong_ordering operator<=>(const CodedPeriod &a, const QString &b)
    {
        return QStringView(a.Text()).compare(b) <=> 0;
    }

private:
    // > 0: a period code; 0: the null text; < 0: kept text number -value_ - 1.
    std::int32_t value_ = 0;
};

// The slot of the period on the time axis, 0 when it is none of the axis
// (for a period text only: a text still takes PeriodTextToIndex of
// core/time/periods.h).
int PeriodSlot(const CodedPeriod &Period);
template <class T>
requires std::same_as<T, CodedPeriod>
int PeriodTextToIndex(const T &Period)
{
    return PeriodSlot(Period);
}

} // namespace brumeo
