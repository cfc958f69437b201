#pragma once

// "Kopiera utvecklingstidsrader": the range of a crop's development-time
// rows to copy ("Fr.o.m", "T.o.m") and the week the first of them is
// copied to ("Kopiera till"). Three lists of week texts that also take a
// typed week; the planning form copies.

#include "platform/ui/dialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace brumeo {

struct UtvCopyAnswer {
    bool ok = false;
    QString From, To, Dest;
};

class TUtvCopyForm : public Dialog {
    Q_OBJECT
public:
    explicit TUtvCopyForm(QWidget *parent = nullptr);

    QComboBox *ComboBox1 = nullptr; // "Fr.o.m"
    QComboBox *ComboBox2 = nullptr; // "T.o.m"
    QComboBox *ComboBox3 = nullptr; // "Kopiera till"
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Avbryt"

    // Weeks: the crop's weeks ("Fr.o.m" shows the first, "T.o.m" the last);
    // Destinations: the weeks a copy may go to, showing the one after the
    // last week.
    UtvCopyAnswer Ask(const QStringList &Weeks, const QStringList &Destinations);

private:
    QLabel *fromLabel_, *toLabel_, *destLabel_;
};

extern TUtvCopyForm *UtvCopyForm;

} // namespace brumeo
