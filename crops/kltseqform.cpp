/*
 * Runs the crop-order dialog. FillList loads every Klt row in Rnum order and adds a final "Sist"
 * row. Ask selects the row after the proposed place and shows the dialog through OrderDialog.
 * LastPlace and SelectedPlace turn the list rows into the place number that OrderDialog hands
 * back. The list is rebuilt on each Ask, so it shows the plan's order as it is at that moment.
 */
#include "crops/kltseqform.h"

#include "core/db/maindatamodule.h"
#include "core/planfile/globsettings.h"
#include "platform/ui/application.h"

#include <QLabel>
#include <QTreeWidget>

namespace brumeo {

FormInstance<TKltSeqForm> KltSeqForm;

TKltSeqForm::TKltSeqForm(QWidget *parent) : OrderDialog(parent)
{
    setObjectName(QStringLiteral("KltSeqForm"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setColumnCount(5);
    PlaceList(ListView1);
    // Both a double click and activation (Enter) run Button1Click, so picking a row answers the
    // same way as OK.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, Reported([this] { Button1Click(); }));
    connect(ListView1, &QTreeWidget::itemActivated, this, Reported([this] { Button1Click(); }));
    // Sets the captions at once using the Insert question; each Ask rewrites them for its own mode
    // and crop code.
    ApplyLanguage(OrderMode::Insert, QString());
}

void TKltSeqForm::ApplyLanguage(OrderMode Mode, const QString &Code)
{
    setWindowTitle(ProgramText("Kulturordning", "Crop order"));
    const QString code = Code.trimmed();
    switch (Mode) {
    case OrderMode::Move:
        Label1->setText(ProgramText("Vart ska kulturen ", "Where shall the crop ") + code
                        + ProgramText(" flyttas?", " be moved?"));
        break;
    case OrderMode::Copy:
        Label1->setText(ProgramText("Var ska kulturen ", "Where shall the crop ") + code
                        + ProgramText(" placeras?", " be placed?"));
        break;
    case OrderMode::Insert:
        Label1->setText(ProgramText("Var ska den nya kulturen placeras ?",
                                    "Where shall the new crop be placed?"));
        break;
    }
    ApplyButtonTexts(ProgramText("eller klicka på den kultur som den nya ska placeras FÖRE!",
                                 "or click on the crop that the new crop shall be placed BEFORE"));
    ListView1->setHeaderLabels({ProgramText("Nr", "No"), QStringLiteral("Hg"),
                                ProgramText("Kod", "Code"), ProgramText("Kultur", "Crop"),
                                ProgramText("Omg", "Batch")});
}

void TKltSeqForm::FillList()
{
    ListView1->clear();
    QList<QTreeWidgetItem *> rows;
    // With no open database the list holds only the "Sist" row, numbered 1.
    if (MastData && MastData->ADOConn.isOpen()) {
        Statement s = MastData->ADOConn.prepare(
            QStringLiteral("SELECT Rnum, HGrupp, IDK, Namn, SistaOmg FROM Klt ORDER BY Rnum"));
        while (s.step()) {
            rows << new QTreeWidgetItem(QStringList{s.columnText(0), s.columnText(1).trimmed(),
                                                    s.columnText(2).trimmed(),
                                                    s.columnText(3).trimmed(), s.columnText(4)});
        }
    }
    // The end row is numbered one past the crops. With 4 crops it reads 5 with "Sist" in the code
    // column, so choosing it places the crop last.
    rows << new QTreeWidgetItem(
        QStringList{QString::number(rows.size() + 1), QString(), ProgramText("Sist", "Last")});
    ListView1->addTopLevelItems(rows);
}

OrderAnswer TKltSeqForm::Ask(OrderMode Mode, int Proposal, const QString &Code)
{
    ApplyLanguage(Mode, Code);
    FillList();
    // at is 1-based and topLevelItem is 0-based, so index at is the row after the proposed crop.
    // For example, Proposal 3 makes row 4 current and scrolls to row 3. Past the end topLevelItem
    // gives null and no row becomes current.
    const int at = Proposal < 1 ? 1 : Proposal;
    // The row after the crop at the place asked about: row number at + 1.
    ListView1->clearSelection();
    ListView1->setCurrentItem(ListView1->topLevelItem(at));
    if (QTreeWidgetItem *own = ListView1->topLevelItem(at - 1))
        ListView1->scrollToItem(own);
    ListView1->setFocus();
    return ShowAndAnswer();
}

int TKltSeqForm::LastPlace() const
{
    // The "Sist" row is counted too, so this is the number of crops plus one.
    return ListView1->topLevelItemCount();
}

int TKltSeqForm::SelectedPlace() const
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    // With no selection the answer is the last place, n + 1.
    if (selected.isEmpty())
        return LastPlace();
    return ListView1->indexOfTopLevelItem(selected.first()) + 1;
}

} // namespace brumeo
