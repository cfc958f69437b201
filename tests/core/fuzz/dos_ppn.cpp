// Feeds arbitrary bytes to the reader of "PRODUKT.PPN" of an old DOS plan.
// Seeds: seeds/dos_ppn (the file of a small DOS plan).
#include "tests/core/fuzz/dosfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    return fuzz::RunDosReader(data, size, "PRODUKT.PPN",
                              [](Connection &conn, const DosFolder &folder, QStringList &skipped) {
                                  (void)skipped;
                                  ConvPris(conn, folder);
                              });
}
