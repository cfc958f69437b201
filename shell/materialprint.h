#pragma once

// What the material windows' "Utskrift" does before and around the
// material plans: the article's stocktaking checks, the area question, the
// offer to make all houses current so that the whole plan counts, the
// period dialog, then the printout on the print form.

namespace brumeo {

// The article at the material window's current row.
void PrintMaterialArticle();
// The group at the material-group window's current row.
void PrintMaterialGroup();

} // namespace brumeo
