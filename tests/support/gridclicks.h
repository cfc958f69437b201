#pragma once

// Mouse clicks a grower makes in a table view.

class QAbstractItemView;
class QModelIndex;

namespace brumeo::test {

// A left click on the check box drawn in the cell at index.
void ClickCheckBox(QAbstractItemView &view, const QModelIndex &index);

} // namespace brumeo::test
