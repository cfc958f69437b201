#pragma once

// "Radera början av tabell": the week up to which a crop's
// development-time rows are deleted, from a list of the crop's weeks. "OK"
// asks the caller's question with the week chosen; anything but Yes keeps
// the dialog open.

#include "platform/ui/dialog.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace brumeo {

struct UtvTidDelAnswer {
    bool ok = false;
    QString Week;
};

class TUtvTidDelForm : public Dialog {
    Q_OBJECT
public:
    explicit TUtvTidDelForm(QWidget *parent = nullptr);

    QComboBox *DBComboBox2 = nullptr; // "Radera t.o.m "
    QPushButton *Button1 = nullptr;   // "OK"
    QPushButton *Button2 = nullptr;   // "Avbryt"

    // Weeks listed, Preset shown; Question is the start of the question
    // asked on OK (the week follows it).
    UtvTidDelAnswer Ask(const QStringList &Weeks, const QString &Preset, const QString &Question);

protected:
    bool FormCloseQuery() override;

private:
    QLabel *label_;
    QString question_;
};

extern TUtvTidDelForm *UtvTidDelForm;

} // namespace brumeo
