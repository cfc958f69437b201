#pragma once

// What the three dialogs of the copies to other lanes share ("Lägg samma
// antal på andra banor", "Kopiera omgångar till andra banor", "Kopiera
// Mall till andra banor"): the crop copied from and its holes per gutter,
// the range of time points (first and last), the lane crops of its family
// to copy to, checked or not by what they hold at the current row, a hint
// and a status line. Each opening reads the lists and check marks again;
// OK runs the dialog's command on what is shown and closes, or, when the
// command or the database refuses, shows why and stays open with the plan
// unchanged. Before it runs, OK refuses a range that cannot be copied
// (LaneCopyRefusal) and asks, naming them, about the batches or lanes the
// command would pass over; only Yes runs it.

#include "crops/rules/croprows.h" // CropKey
#include "devplan/rules/lanefamily.h"
#include "platform/ui/dialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace brumeo {

struct LaneCopyOpening {
    CropKey Crop;          // AktKlt
    QString HalPerRanna{}; // as the planning form shows it
    QString AktTmS{};      // the time point of the row stood on
    int Batches = 0;       // the crop's batches, for the status line
};

class LaneCopyDialog : public Dialog {
    Q_OBJECT
public:
    QLabel *Label1 = nullptr, *Label2 = nullptr; // caption, crop code
    QLabel *Label3 = nullptr, *Label4 = nullptr; // "Hål per ränna..:", HalPerRanna
    QLabel *Label5 = nullptr, *Label6 = nullptr; // range captions
    QComboBox *FromOmg = nullptr, *TomOmg = nullptr;
    QLabel *Label10 = nullptr; // "Kopiera till"
    QListWidget *CopyTo = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr; // the hint
    QLabel *StatusBar1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

    // Sets the dialog up for the crop and shows it; whether it ran (OK).
    bool Ask(const LaneCopyOpening &Opening);
    void Button1Click();

protected:
    LaneCopyDialog(LaneCommand Command, QWidget *parent);

    struct Texts {
        const char *caption[2];
        const char *label1[2];
        const char *from[2];
        const char *to[2];
        const char *hint7[2];
        const char *hint8[2];
    };
    virtual Texts DialogTexts() const = 0;
    // What the command would pass over on Request, as a question to the
    // grower ending "Fortsätta?"; empty when it passes over nothing.
    virtual QString PassedOverQuestion(Connection &Conn, const LaneCopyRequest &Request);
    // Whether the command ran; a command refused (nothing changed, its
    // message said why) keeps the dialog open.
    virtual bool Run(Connection &Conn, const LaneCopyRequest &Request) = 0;
    // "<Heading>\n\n<lines, the first of them>\n\nFortsätta?"
    static QString PassedOverText(const QString &Heading, const QStringList &Lines);

private:
    // Fills the dialog for the opening: once per opening, never when a box
    // shown by OK gives the window back, so that the range and the check
    // marks stay as the grower left them.
    void SetUpOpening();

    LaneCommand command_;
    LaneCopyOpening opening_;
};

} // namespace brumeo
