// Feeds arbitrary bytes to the crop data file reader, with the layout of
// the plans this program makes and a plan of one year of weeks and three
// houses. A file is read whole or refused at a line with a short message;
// what is read holds one value for each column of each row, of the
// column's kind and within its width or range, texts their columns hold
// (platform/db/storedtext.h), time points of the plan's axis (blank when
// unused), lighting and development-time values their rules take, the crop's
// code and at most the plan's batch limit. Seeds: seeds/cropfile.
#include "core/model/planmodel.h"
#include "devplan/rules/cropfilereader.h"
#include "tests/support/fuzzcheck.h"

#include <cmath>
#include <cstdint>

using brumeo::fuzz::Check;

namespace {

bool RowFits(const brumeo::CropFileRow &Row, const brumeo::CropFileTable &Columns,
             const brumeo::CropFilePlan &Plan)
{
    using K = brumeo::CropFileColumn::Kind;
    using U = brumeo::CropFileColumn::Use;
    if (Row.size() != Columns.size())
        return false;
    for (std::size_t i = 0; i < Row.size(); ++i) {
        const QVariant &v = Row[i];
        if (v.isNull())
            continue;
        if (Columns[i].Width > 0 && v.toString().size() > Columns[i].Width)
            return false;
        // What its column holds, as the check on opening the plan judges it.
        if (brumeo::StoredTextFault(v.toString(), Columns[i].Stored))
            return false;
        const QString point = v.toString().trimmed();
        if (Columns[i].use == U::TimePoint && !point.isEmpty() && !Plan.Periods.contains(point))
            return false;
        // Lighting and development-time rows as their own files must hold them.
        if (Columns[i].use == U::LightingRow
            && !brumeo::LightingValueProblem(Columns[i].Lighting, v.toDouble(), v.toString())
                    .isEmpty())
            return false;
        if (Columns[i].use == U::DevTimeRow
            && !(Columns[i].DevTime == brumeo::DevTimeValue::Week
                     ? brumeo::DevTimeWeekProblem(v.toString())
                     : brumeo::DevTimeValueProblem(Columns[i].DevTime, v.toLongLong()))
                    .isEmpty())
            return false;
        switch (Columns[i].kind) {
        case K::Real:
            if (!std::isfinite(v.toDouble()))
                return false;
            break;
        case K::Bool:
            if (v.typeId() != QMetaType::Bool)
                return false;
            break;
        case K::Integer:
            if (v.typeId() != QMetaType::LongLong || v.toLongLong() < Columns[i].Low
                || v.toLongLong() > Columns[i].High)
                return false;
            break;
        case K::Text:
            break;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace brumeo;
    static const CropFileLayout layout = PlanCropFileLayout();
    static const CropFilePlan plan = [] {
        CropFilePlan p;
        for (int week = 1; week <= 52; ++week) {
            const QString period = QStringLiteral("2011-%1").arg(week, 3, 10, QLatin1Char('0'));
            p.Periods.insert(period);
            p.ShortPeriods.insert(QStringLiteral("11%1").arg(week, 3, 10, QLatin1Char('0')));
        }
        p.Houses = 3;
        return p;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const CropFileContent c = ParseCropFile(bytes, layout, plan);
    if (!c.Ok()) {
        Check(c.BadLine >= 1 && !c.Problem.isEmpty() && c.Problem.size() < 200 && c.Crop.empty()
              && c.Batches.empty());
        return 0;
    }
    Check(!c.IDK.isEmpty() && RowFits(c.Crop, layout.Klt, plan));
    for (const auto &[rows, columns] :
         {std::pair{&c.ArbRad, &layout.ArbRad}, std::pair{&c.Belysn, &layout.Belysn},
          std::pair{&c.Odl, &layout.Odl}, std::pair{&c.OdlRad, &layout.OdlRad},
          std::pair{&c.UtvTid, &layout.UtvTid}, std::pair{&c.UtvTidRad, &layout.UtvTidRad}})
        for (const CropFileRow &r : *rows)
            Check(RowFits(r, *columns, plan));
    Check(c.Batches.size() <= std::size_t(BatchLimit));
    for (const CropFileBatch &b : c.Batches) {
        Check(RowFits(b.Batch, layout.Omg, plan));
        for (const CropFileRow &r : b.Rows)
            Check(RowFits(r, layout.OmgRad, plan));
    }
    return 0;
}
