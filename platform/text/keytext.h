#pragma once

// How the program compares the texts of keys (crop codes, house groups,
// product codes ...): without the blanks around them and without regard to
// case, the Swedish letters included ("ÅROS" and " åros" are one key). The
// plan loader finds rows by it and the check on opening a plan refuses two
// rows that it takes for one, so both must fold alike.

#include <QString>
#include <QStringView>

namespace brumeo {

// Text as the program compares keys: trimmed and case-folded.
QString ComparedKeyText(QStringView Text);

} // namespace brumeo
