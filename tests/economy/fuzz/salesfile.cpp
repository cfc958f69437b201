// Feeds arbitrary bytes to the sales file reader: it must read the file
// whole or refuse it at a line, never crash. Every line read must give a
// batch identifier of the stored form and a grown quantity.
// Seeds: seeds/salesfile.
#include "economy/sales/salesfile.h"

#include <QByteArray>
#include <QDate>

#include <cstdint>
#include <cstdlib>

using namespace brumeo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const SalesFileContent content = ParseSalesFile(bytes);
    if (content.BadLine != 0 && (!content.Lines.empty() || content.Problem.isEmpty()))
        std::abort();
    for (const SalesLine &line : content.Lines) {
        for (const QDate today : {QDate(2011, 3, 9), QDate(2026, 1, 1), QDate(2099, 12, 31)})
            if (SalesBatchID(line, today).size() != 11)
                std::abort();
        const GrownQuantity grown = GrownQuantityOf(line);
        if (grown.Status.isEmpty())
            std::abort();
    }
    return 0;
}
