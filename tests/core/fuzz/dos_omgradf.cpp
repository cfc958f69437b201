// Feeds arbitrary bytes to the reader of "OmgRadF.TXT" of an old DOS plan.
// Seeds: seeds/dos_omgradf (the file of a small DOS plan).
#include "tests/core/fuzz/dosfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    return fuzz::RunDosReader(data, size, "OmgRadF.TXT",
                              [](Connection &conn, const DosFolder &folder, QStringList &skipped) {
                                  WriteOmgRad(conn, folder, skipped);
                              });
}
