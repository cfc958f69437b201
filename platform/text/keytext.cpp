#include "platform/text/keytext.h"

namespace brumeo {

QString ComparedKeyText(QStringView Text)
{
    return Text.trimmed().toString().toCaseFolded();
}

} // namespace brumeo
