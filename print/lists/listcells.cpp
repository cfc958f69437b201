#include "print/lists/listcells.h"

#include "core/time/periods.h"

namespace brumeo {

bool FitsBoxLine(TVPEngine &e, const QString &Text, double Width)
{
    e.RenderPrint(0, 0, Text.trimmed());
    return e.nRenderWidth() + 2 * BoxInsetX <= Width;
}

void WriteLowerLineBox(TVPEngine &e, double Left, double Top, double Width, double Height,
                       const QString &Text)
{
    const QString text = Text.trimmed();
    e.WriteBox(Left, Top, -Width, Height,
               FitsBoxLine(e, text, Width) ? QStringLiteral("\n") + text : text);
}

QString WeekdayText(const QString &DayText)
{
    static const char16_t *const kListWeekdays[] = {u"mån", u"tis", u"ons", u"tor",
                                                    u"fre", u"lör", u"sön"};
    int d = -1;
    try {
        d = DayTextToWeekday(DayText.trimmed());
    } catch (...) {
        return QString();
    }
    return d >= 0 && d <= 6 ? QString::fromUtf16(kListWeekdays[d]) : QString();
}

} // namespace brumeo
