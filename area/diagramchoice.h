#pragma once

// The window "Diagram choice": the list of houses ("Odlingsytor") that
// chooses the house shown in "Alla omgångar" and highlighted in "All
// areas". One line per house: "Hus " + ID + ": " + net area + " kvm.".

#include "platform/ui/form.h"
#include "platform/ui/forminstance.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace brumeo {

// One house of the list.
struct TAreas {
    QString ID;
    unsigned Area = 0;       // net area, rounded
    std::uint16_t Skala = 0; // the house's scale in the current house group
    int Typ = 1;             // kind of area: square metres
};

// The houses of the plan in house order, as the list shows them.
std::vector<TAreas> HouseAreaList();

class TDiagramChoice : public Form {
public:
    explicit TDiagramChoice(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    std::vector<TAreas> AreaID;

    // Builds AreaID and the list, and chooses its first line.
    void FillListBox();
    // The chosen line (house number less 1), -1 when none.
    int ChosenIndex() const;
    // Chooses a line without running the click handler.
    void Choose(int Index);
    // Shows the chosen house in the other two windows.
    void ListBox1Click();

protected:
    void FormShow() override;
};

// Shows the house chosen in "Diagram choice": its band highlighted in "All
// areas" and its batches drawn in "Alla omgångar" (what the area planning
// does after each step). Nothing when no house is chosen.
void PlotSelected();

extern FormInstance<TDiagramChoice> DiagramChoice;

} // namespace brumeo
