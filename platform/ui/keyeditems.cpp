/*
 * Combo items carry a key as item data: SetKeyedItems fills a box with nothing chosen, ChooseKey
 * selects by key, and ChosenKey reads the key back.
 */
#include "platform/ui/keyeditems.h"

#include <QComboBox>

namespace brumeo {

void SetKeyedItems(QComboBox &Box, const QStringList &Texts, const QStringList &Keys)
{
    Box.clear();
    // Pairs stop at the shorter list.
    for (qsizetype i = 0; i < Texts.size() && i < Keys.size(); ++i)
        Box.addItem(Texts[i], Keys[i]);
    Box.setCurrentIndex(-1);
}

QString ChosenKey(const QComboBox &Box)
{
    const int at = Box.currentIndex();
    // An editable box whose text was typed over no longer matches the item, so the typed text is
    // read instead.
    if (at >= 0 && (!Box.isEditable() || Box.currentText() == Box.itemText(at))) {
        // An item added without a key is its own text.
        const QVariant key = Box.itemData(at);
        return key.isValid() ? key.toString() : Box.itemText(at).trimmed();
    }
    return Box.isEditable() ? Box.currentText().trimmed() : QString();
}

bool ChooseKey(QComboBox &Box, const QString &Key)
{
    const int at = Box.findData(Key);
    Box.setCurrentIndex(at);
    if (at < 0 && Box.isEditable())
        Box.setEditText(Key);
    return at >= 0;
}

} // namespace brumeo
