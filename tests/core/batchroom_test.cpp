// The words of a command refused at the plan's batch limit.
#include "core/rules/batchroom.h"

#include "core/planfile/globsettings.h"

#include <gtest/gtest.h>

namespace brumeo {
namespace {

// The refusal in English, and in the singular forms: one batch, one freed.
TEST(BatchRoomTextTest, NamesTheCommandHowManyDoNotFitAndTheLimitInEitherLanguage)
{
    // Saves the global language switch so the test can put it back at its end, since other tests
    // read the same global.
    const bool english = GlobSettings.EngelskText;
    GlobSettings.EngelskText = true;
    // Freeing one of the 12000 held batches leaves room for one of the 3, so 2 do not fit.
    // BatchRoomRefusal also adds the closing sentence that nothing has been changed.
    EXPECT_EQ(BatchRoomRefusal(QStringLiteral("Copy batches to other lanes"),
                               {.Held = 12000, .Freeing = 1, .Adding = 3}),
              "Copy batches to other lanes: 2 of the 3 batches to be written do not fit in the "
              "plan. The plan holds 12000 batches and can hold at most 12000, the one that would "
              "be removed counted as free. Nothing has been changed.");
    // BatchRoomText gives the same words without that closing sentence. A single batch with no
    // room is called "the batch".
    EXPECT_EQ(BatchRoomText(QStringLiteral("Copy crop"), {.Held = 12000, .Adding = 1}),
              "Copy crop: the batch to be written does not fit in the plan. The plan holds 12000 "
              "batches and can hold at most 12000.");
    // 11998 held leaves 2 places free, so 1 of 3 does not fit, and the verb is singular.
    EXPECT_EQ(BatchRoomText(QStringLiteral("Copy crop"), {.Held = 11998, .Adding = 3}),
              "Copy crop: 1 of the 3 batches to be written does not fit in the plan. The plan "
              "holds 11998 batches and can hold at most 12000.");
    // With no room at all and more than one batch, the text says "none of the 2".
    EXPECT_EQ(BatchRoomText(QStringLiteral("Fetch batches from another lane"),
                            {.Held = 12000, .Adding = 2}),
              "Fetch batches from another lane: none of the 2 batches to be written fits in the "
              "plan. The plan holds 12000 batches and can hold at most 12000.");
    // 11997 plus 3 reaches the 12000 limit exactly. An empty refusal means the batches fit.
    EXPECT_TRUE(
        BatchRoomRefusal(QStringLiteral("Copy crop"), {.Held = 11997, .Adding = 3}).isEmpty());
    GlobSettings.EngelskText = english;
}

} // namespace
} // namespace brumeo
