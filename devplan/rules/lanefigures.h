#pragma once

// The LP figures of a line-production crop that the planning form proposes
// and sets with its two "Ändra" buttons:
// - the market minimum of new batches (the template's MarknMin) from the
//   development-time header's SimLPLowBound trays: SimLPLowBound *
//   AntPerBratt / 1000 thousand plants, both read as whole numbers;
// - the maximum increase the LP may give a batch (the crop's StraffPris):
//   a quarter of the template's market minimum in whole trays, rounded
//   down: Trunc(MarknMin * 1000 / AntPerBratt / 4) * AntPerBratt / 1000.
// Each works on the current rows of the module's TbKlt, TbOdl and TbUtvTid.

#include <QString>

#include <optional>

namespace brumeo {

class TDevData;

// The proposed maximum increase; none when the template, its market
// minimum or the crop's plants per tray is missing or 0.
std::optional<double> MaxIncreaseProposal(TDevData &Data);
// The market minimum of new batches from the lower LP bound; none when the
// header is missing, either value is no whole number or the plants per
// tray are 0.
std::optional<double> NewBatchMarketMin(TDevData &Data);

// The proposal texts beside the two fields: "(Förslag: 2,484)" and
// "(Förslag: 0,540 plantor = 10 brätt)" (Prefix replaces "(Förslag: ");
// empty when the value cannot be computed.
QString MaxIncreaseProposalText(TDevData &Data);
QString NewBatchMarketMinText(TDevData &Data, const QString &Prefix);

// "Ändra" of "Markn.min. nya omgångar:": the template's MarknMin becomes
// NewBatchMarketMin and the template row is posted. False, with nothing
// changed, when it cannot be computed or the post is refused.
bool StoreNewBatchMarketMin(TDevData &Data);
// "Ändra" of "Max antalsökning vid LP": the crop's StraffPris becomes
// MaxIncreaseProposal and the crop row is posted; false as above.
bool StoreMaxIncrease(TDevData &Data);

} // namespace brumeo
