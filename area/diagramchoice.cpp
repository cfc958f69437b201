/*
 * Builds the "Diagram choice" window, a list of the plan's houses in which line a stands for house
 * a+1. FillListBox fills AreaID and the list under a signal blocker, and Choose sets the line the
 * same way, so neither runs the click handler. A choice the user makes runs ListBox1Click, which
 * calls PlotSelected to highlight the band in AllHouses and draw the house in frmPlotBatches, then
 * draws that chart once more itself.
 */
#include "area/diagramchoice.h"

#include "area/allhouses.h"
#include "area/plotbatches.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/text/rounding.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

FormInstance<TDiagramChoice> DiagramChoice;

std::vector<TAreas> HouseAreaList()
{
    std::vector<TAreas> list;
    // The count from the plan header is clamped to 0..MaxHouses, so it never reads past Houses;
    // houses are numbered from 1.
    const int n = std::clamp<int>(Gnd.GN[kGNHouses].N, 0, MaxHouses);
    for (int h = 1; h <= n; ++h) {
        const HouseType &house = Houses[h];
        // The area is rounded and floored at 0 before the unsigned cast, so a negative YtaN gives
        // 0 instead of wrapping round. Typ is always 1.
        list.push_back({house.ID,
                        static_cast<unsigned>(std::max<std::int64_t>(0, Round(house.YtaN))),
                        house.GruppSkala, 1});
    }
    return list;
}

TDiagramChoice::TDiagramChoice(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("DiagramChoice"));
    setWindowTitle(ProgramText("Diagramval", "Diagram choice"));
    resize(153, 293);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Odlingsytor"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Label1->setBuddy(ListBox1);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // It has no action: shown disabled, so that a click is not taken for a
    // command that did nothing.
    Button1->setEnabled(false);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Button1);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
}

void TDiagramChoice::FormShow()
{
    setWindowTitle(ProgramText("Diagramval", "Diagram choice"));
    Label1->setText(ProgramText("Odlingsytor", "Growing areas"));
    FillListBox();
}

void TDiagramChoice::FillListBox()
{
    // Without the blocker, clearing and choosing row 0 would fire currentRowChanged and redraw
    // both charts.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    AreaID = HouseAreaList();
    // The text shows YtaN with no decimals, read straight from Houses, not the rounded Area of
    // AreaID.
    for (size_t a = 0; a < AreaID.size(); ++a)
        ListBox1->addItem(QStringLiteral("Hus ") + AreaID[a].ID + QStringLiteral(": ")
                          + QString::number(Houses[static_cast<int>(a) + 1].YtaN, 'f', 0)
                          + QStringLiteral(" kvm."));
    // An empty plan leaves no row chosen, so ChosenIndex then gives -1.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

int TDiagramChoice::ChosenIndex() const
{
    return ListBox1->currentRow();
}

void TDiagramChoice::Choose(int Index)
{
    const QSignalBlocker blocker(ListBox1);
    ListBox1->setCurrentRow(Index);
}

void TDiagramChoice::ListBox1Click()
{
    const int index = ChosenIndex();
    if (index < 0)
        return;
    PlotSelected();
    if (frmPlotBatches)
        frmPlotBatches->Chart->DrawIt(index + 1);
}

void PlotSelected()
{
    // When DiagramChoice tests false, no house counts as chosen and nothing is drawn.
    const int index = DiagramChoice ? DiagramChoice->ChosenIndex() : -1;
    if (index < 0)
        return;
    // Each window is drawn only when it exists; the chart takes the house number index+1.
    if (AllHouses)
        AllHouses->Diagram->HighLight(index);
    if (frmPlotBatches)
        frmPlotBatches->Chart->DrawIt(index + 1);
}

} // namespace brumeo
