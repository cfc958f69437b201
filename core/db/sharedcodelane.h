#pragma once

// Tables of crops where the grower picks among every lane's crops: a crop
// whose code another lane's crop has (compared as keys are) shows its lane
// beside the code, "ROS (bana 02)", so that the rows can be told apart.

namespace brumeo {

class Dataset;

// Shows the lane beside the code in the display text of Crops' IDK; the
// dataset reads Recnum, HGrupp and IDK of table Klt.
void ShowLaneOfSharedCode(Dataset &Crops);

} // namespace brumeo
