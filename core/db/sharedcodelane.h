#pragma once

// Tables of crops where the grower picks among every lane's crops, and of
// batches of every lane: a crop (or a crop's batch) whose code another
// lane's crop has (compared as keys are) shows its lane beside the code,
// "ROS (bana 02)", so that the rows can be told apart.

#include <QSet>
#include <QString>

namespace brumeo {

class Connection;
class Dataset;

// The codes that crops of more than one lane have, each as ComparedKeyText
// gives it.
QSet<QString> CodesOfSeveralLanes(Connection &Conn);

// Shows the lane beside the code in the display text of Crops' IDK; the
// dataset reads Recnum, HGrupp and IDK of table Klt.
void ShowLaneOfSharedCode(Dataset &Crops);

// Shows the lane beside the code in the display text of Batches' IDK where
// crops of several lanes have the code; the dataset reads HGrupp and IDK of
// table Omg. The shared codes are read each time the dataset is opened
// (after what its AfterOpen did before).
void ShowLaneOfSharedBatchCode(Dataset &Batches);

} // namespace brumeo
