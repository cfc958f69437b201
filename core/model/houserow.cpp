/*
 * Checks one house area against 0..kLargestHouseArea and, when it is outside, words a refusal
 * naming the text read, in the program's language.
 */
#include "core/model/houserow.h"

#include "platform/text/language.h"
#include "platform/text/textexcerpt.h"

namespace brumeo {

QString HouseAreaProblem(double Area, const QString &Text)
{
    if (Area >= 0 && Area <= kLargestHouseArea)
        return {};
    return TextInLanguage("ytan %1 m² ryms inte (0..%2)", "the area %1 m² does not fit (0..%2)")
        .arg(TextExcerpt(Text))
        .arg(kLargestHouseArea, 0, 'f', 0);
}

} // namespace brumeo
