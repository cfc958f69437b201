#pragma once

// The inventory list: per product or per crop (the settings row's choice),
// a bar with the crop code, the group's quantity, its unit and name, and
// one line per batch starting in VBeg..VEnd with its identifier, quantity
// and twelve empty boxes for the materials counted by hand.

#include <QString>

namespace brumeo {

class TUtskrifter;

void InventeringsLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, int Mode,
                       bool PrSetup);

} // namespace brumeo
