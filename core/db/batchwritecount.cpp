#include "core/db/batchwritecount.h"

#include "platform/db/changewatch.h"

namespace brumeo {

namespace {

std::uint64_t Counted = 0;

} // namespace

std::unique_ptr<ChangeWatch> CountBatchWrites(Connection &Conn)
{
    const auto text = [](const char *Column) { return WatchedColumn::Text(Column); };
    std::vector<WatchedColumn> columns{text("HGrupp"), text("IDK"), text("IDP"), {"OmgNr"},
                                       {"Rnum"}, {"Antal"}, {"UAntal"}, {"Utfall"},
                                       {"MarknMin"}, {"MarknMax"}, text("HVal")};
    for (const char *time : {"TmSStart", "TmSSlut", "TmSUtv0", "TmSUtv9", "TmSDel1", "TmSDel2",
                             "TmSDel3", "TmSDel4", "TmSDel5", "TmSBel1b", "TmSBel1s",
                             "TmSBel2b", "TmSBel2s", "TmSBel3b", "TmSBel3s", "HusVal0",
                             "HusVal1", "HusVal2"})
        columns.push_back(text(time));
    return std::make_unique<ChangeWatch>(Conn, QStringLiteral("batchwrites"),
                                         std::vector<WatchedTable>{{QStringLiteral("Omg"), columns}},
                                         [] { ++Counted; });
}

std::uint64_t BatchWritesCounted()
{
    return Counted;
}

} // namespace brumeo
