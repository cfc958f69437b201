#pragma once

// The code of a row being posted (a product's or a crop's), as the commands
// that look it up find it: without blanks around it. A code typed with a
// blank in front would name a product no price command finds, and a price
// line made for it would break the link between the tables.

#include <QString>

namespace brumeo {

class Dataset;

// Trims the code in Column of the row Ds is posting; refuses the post with
// the message Missing (the row stays for correction) when no code is left.
void TakeTypedCode(Dataset &Ds, const QString &Column, const QString &Missing);

} // namespace brumeo
