#pragma once

// "Välj period för utskrift" of the discard lists: the first and last
// period, the discard reason and whether every day is listed. Shown
// modally by "Kastutskrift" of both product windows.

#include "platform/ui/forminstance.h"
#include "print/choicedialogs.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;

namespace brumeo {

struct KastChoice {
    bool ok = false;
    QString From, To; // "Fr.o.m", "T.o.m"
    QString Orsak;    // trimmed reason; "alla" for every one
    bool AllaDagar = false;
};

class TKastValForm : public RangeDialog {
    Q_OBJECT
public:
    explicit TKastValForm(QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;       // the list's name, set through Choose
    QComboBox *ComboBox3 = nullptr; // "Kassationsorsak"
    QCheckBox *CheckBox1 = nullptr; // "Alla dagar"

    // Fr.o.m starts at CurrentPeriod (the current row of the calling
    // window), T.o.m seven periods later held to the time axis; the step
    // buttons carry the plan's first and last period and the reason is
    // "alla". The box "Alla dagar" keeps its last state.
    KastChoice Choose(const QString &title, const QString &CurrentPeriod);

    // A step button exchanges its caption with its box's text, cut to
    // eight characters.
    void Button3Click();
    void Button4Click();

protected:
    void FormActivate() override { SetLanguage(); }

private:
    void SetLanguage();
    QLabel *fromLabel_ = nullptr;
    QLabel *toLabel_ = nullptr;
    QLabel *reasonLabel_ = nullptr;
};

// The default "T.o.m" of the discard dialog: seven periods after From on
// the time axis, at most the axis's last period; a From that is not on the
// axis counts from before its first period. Empty without an axis.
QString KastDefaultTo(const QString &From);

extern FormInstance<TKastValForm> KastValForm;

} // namespace brumeo
