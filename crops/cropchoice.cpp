#include "crops/cropchoice.h"

#include "core/model/cropnames.h"
#include "core/model/planloader.h"

#include <QComboBox>
#include <QListWidget>

namespace brumeo {

namespace {

QVariant CropData(const CropKey &Crop)
{
    return QStringList{Crop.HGrupp.trimmed(), Crop.IDK.trimmed()};
}

CropKey CropFromData(const QVariant &Data)
{
    const QStringList key = Data.toStringList();
    return key.size() == 2 ? CropKey{key[0], key[1]} : CropKey{};
}

} // namespace

QStringList CropItemTexts(const std::vector<CropKey> &Crops, LaneNaming Naming)
{
    QStringList texts;
    if (Naming == LaneNaming::Always) {
        for (const CropKey &c : Crops)
            texts << CodeWithLane(c.HGrupp, c.IDK);
        return texts;
    }
    std::vector<std::pair<QString, QString>> keys;
    keys.reserve(Crops.size());
    for (const CropKey &c : Crops)
        keys.emplace_back(c.HGrupp, c.IDK);
    return CropChoiceNames(keys);
}

void SetCropItems(QComboBox &Box, const std::vector<CropKey> &Crops, LaneNaming Naming)
{
    Box.clear();
    const QStringList texts = CropItemTexts(Crops, Naming);
    for (std::size_t i = 0; i < Crops.size(); ++i)
        Box.addItem(texts[static_cast<qsizetype>(i)], CropData(Crops[i]));
    Box.setCurrentIndex(-1);
}

CropKey ChosenCrop(const QComboBox &Box)
{
    return Box.currentIndex() < 0 ? CropKey{} : CropFromData(Box.currentData());
}

bool ChooseCrop(QComboBox &Box, const CropKey &Crop)
{
    const QString wanted = CropKeyText(Crop.HGrupp, Crop.IDK);
    for (int i = 0; i < Box.count(); ++i) {
        const CropKey k = CropFromData(Box.itemData(i));
        if (CropKeyText(k.HGrupp, k.IDK) == wanted) {
            Box.setCurrentIndex(i);
            return true;
        }
    }
    Box.setCurrentIndex(-1);
    return false;
}

QListWidgetItem *AddCropItem(QListWidget &List, const CropKey &Crop, const QString &Text)
{
    auto *item = new QListWidgetItem(Text, &List);
    item->setData(Qt::UserRole, CropData(Crop));
    return item;
}

CropKey CropOfItem(const QListWidgetItem &Item)
{
    return CropFromData(Item.data(Qt::UserRole));
}

} // namespace brumeo
