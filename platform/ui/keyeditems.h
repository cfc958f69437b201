#pragma once

// Box items that carry a key beside the text they show: the choice is read
// from the item chosen, not found again by its text.

#include <QString>
#include <QStringList>

class QComboBox;

namespace brumeo {

// Fills Box with items showing Texts and carrying Keys (of one length).
void SetKeyedItems(QComboBox &Box, const QStringList &Texts, const QStringList &Keys);
// The key of the box's current item (an item added without one: its
// text); in an editable box whose text was typed over, the trimmed text
// typed (a key typed is a key); empty when nothing is chosen.
QString ChosenKey(const QComboBox &Box);
// Makes the item carrying Key current; false, and no item current (an
// editable box shows Key), when none carries it.
bool ChooseKey(QComboBox &Box, const QString &Key);

} // namespace brumeo
