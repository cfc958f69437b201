#include "core/planfile/fileerror.h"

namespace brumeo {

FileError::FileError(const QString &fileName, const QString &message)
    : std::runtime_error(message.toStdString()), fileName_(fileName), message_(message)
{}

} // namespace brumeo
