// Feeds arbitrary bytes to the sales file reader, for a plan of weeks and
// one of days: it must read the file whole or refuse it at a line, never
// crash. Every line read must hold a crop code that fits a crop code and
// period numbers of the plan's year, and give a batch identifier of the
// stored form and a grown quantity.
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
    for (const int perYear : {53, 366}) {
        const SalesFileContent content = ParseSalesFile(bytes, perYear);
        if (content.BadLine != 0 && (!content.Lines.empty() || content.Problem.isEmpty()))
            std::abort();
        for (const SalesLine &line : content.Lines)
            if (line.IDK.size() > 16 || line.EndPeriod < 1 || line.EndPeriod > perYear
                || line.StartPeriod < 1 || line.StartPeriod > perYear)
                std::abort();
    }
    for (const SalesLine &line : ParseSalesFile(bytes, 366).Lines) {
        for (const QDate today : {QDate(2011, 3, 9), QDate(2026, 1, 1), QDate(2099, 12, 31)})
            if (SalesBatchID(line, today, 366).size() != 11)
                std::abort();
        const GrownQuantity grown = GrownQuantityOf(line);
        if (grown.Status.isEmpty())
            std::abort();
    }
    return 0;
}
