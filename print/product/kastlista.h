#pragma once

// The discard list ("Kastlista") of one product: per period of VBeg..VEnd
// the planned and the produced (or sold) quantity, the pots discarded by
// place (growing, store, market, not stated), that number in boxes and the
// reason, then a totals line. KastLista reads table Pris (line
// production), KastListaQuorvel table Utfall; each first refreshes the
// product's planned columns as the follow-up printouts do. Portrait, 57
// rows read a page. The list writes nothing of what it reads: a discard
// without place is read as one without place.
//
// Orsak: "alla" (every place) or the place to list, compared exactly;
// AllaDagar lists every period of the range.

#include <QString>

namespace brumeo {

class TUtskrifter;

void KastLista(TUtskrifter &form, const QString &VBeg, const QString &VEnd, const QString &Orsak,
               const QString &ProdKod, int nr, bool AllaDagar, int Mode, bool PrSetup);
void KastListaQuorvel(TUtskrifter &form, const QString &VBeg, const QString &VEnd,
                      const QString &Orsak, const QString &ProdKod, int nr, bool AllaDagar,
                      int Mode, bool PrSetup);

// Whether a period's row is listed.
bool DiscardRowListed(const QString &Orsak, bool AllaDagar, const QString &KastPlats,
                      double KastAntal);

} // namespace brumeo
