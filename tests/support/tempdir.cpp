#include "tests/support/tempdir.h"

#include <stdexcept>

namespace brumeo::test {

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString sourceDataDir()
{
    return QStringLiteral(BRUMEO_SOURCE_DIR "/data");
}

} // namespace brumeo::test
