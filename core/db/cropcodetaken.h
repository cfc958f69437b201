#pragma once

// Whether a crop code is taken in a house group, compared as every key of
// the plan is compared (ComparedKeyText: blanks around it and case aside,
// the Swedish letters included). The database's own index folds A-Z only,
// so a code it would take ("åros" beside "ÅROS") is refused here before it
// is stored: the check on opening a plan would refuse the pair.

#include <QString>
#include <QVariant>

namespace brumeo {

class Connection;

// True when another crop than the row Recnum (Null: no row excepted) of
// group HGrupp has the code IDK.
bool CropCodeTaken(Connection &Conn, const QString &HGrupp, const QString &IDK,
                   const QVariant &Recnum = {});

} // namespace brumeo
