#pragma once

// The directions of the two VAT accounts of a plan's chart of accounts.
// The cash flow of the budget counts an account's payments in when the
// account is marked as paid in (Inbetalning) and out otherwise, and the VAT
// it puts on the accounts named by the plan header is the VAT of the
// payments: output VAT comes in with the sales it is charged on, input VAT
// goes out with the purchases, and the settlement account pays the
// difference. Plans made with an earlier installation got their chart with
// the two marks the other way round (output VAT paid out, input VAT paid
// in), so that their cash flow took the VAT of a sale off twice and added
// that of a purchase.
//
// When a plan is opened, a chart that holds both marks the other way round,
// as that chart had them, is mended once, if the plan can be written: the
// two marks are turned and the budget is marked to be computed again. A
// chart in which only one of them stands so was changed by the grower and
// is left as it is.

#include <QString>

#include <memory>

namespace brumeo {

class Connection;
class OpeningMend;

// Whether the output VAT account of the plan header (Gnd.KontoUtgMoms) is
// marked as paid out and its input VAT account (Gnd.KontoIngMoms) as paid
// in. Only reads.
bool VatDirectionsReversed(Connection &Conn);

// The mend as the plan is opened (core/rules/openingmend.h): finds a chart
// whose two marks stand the other way round; writes the output VAT account
// as paid in, the input VAT account as paid out and the budget as out of
// date; tells the grower that the accounts were mended and the budget is
// computed again, or, when the plan cannot be written, that its cash flow
// counts the VAT wrongly until it can.
std::unique_ptr<OpeningMend> VatDirectionsMend();

} // namespace brumeo
