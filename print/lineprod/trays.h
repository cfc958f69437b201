#pragma once

// Trays of a line-production batch, and the crops whose batches have none
// because the crop does not say how many plants a tray holds.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace brumeo {

// Antal (thousands of plants) x 1000 / plants per tray, unrounded; 0 when
// Antal is empty or the crop has no plants per tray.
double BatchTrays(const QVariant &Antal, const QVariant &AntPerBratt);
// True when a crop's AntPerBratt gives trays.
bool HasTraySize(const QVariant &AntPerBratt);

// The crops named once each, in the order met.
class CropsWithoutTraySize {
public:
    void Add(const QString &crop);
    bool IsEmpty() const { return crops_.isEmpty(); }
    // One message naming them all; nothing when there are none. Shown
    // before the printout opens its document.
    void Tell() const;

private:
    QStringList crops_;
};

} // namespace brumeo
