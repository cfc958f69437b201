#include "shell/calcheadingsform.h"

#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "core/rules/calcheadingrules.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TRubForm> RubForm;

namespace {

enum Column { RowNr, Rad, Namn, Konto, Del1, Del2, Alltid, OmFinns, ISumma, ColumnCount };

QString *Cell(HeadingCells &c, int column)
{
    switch (column) {
    case Rad:
        return &c.Rad;
    case Namn:
        return &c.Namn;
    case Konto:
        return &c.Konto;
    case Del1:
        return &c.Del1;
    case Del2:
        return &c.Del2;
    case Alltid:
        return &c.Alltid;
    case OmFinns:
        return &c.OmFinns;
    case ISumma:
        return &c.ISumma;
    default:
        return nullptr;
    }
}

} // namespace

TRubForm::TRubForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("RubForm"));
    SetInWindowList(false);
    auto *outer = new QVBoxLayout(this);
    StringGrid1 = new QTableWidget(kHeadingRows, ColumnCount, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setTabKeyNavigation(false);
    outer->addWidget(StringGrid1, 1);
    auto *buttons = new QHBoxLayout;
    SaveButton = new QPushButton(this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    outer->addLayout(buttons);
    connect(SaveButton, &QPushButton::clicked, this, Reported([this] { SaveClick(); }));
    connect(StringGrid1, &QTableWidget::itemChanged, this, [this] {
        if (!filling_)
            edited_ = true;
    });
    SetLanguage();
    resize(900, 760);
}

void TRubForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Headings") : QStringLiteral("Rubriker"));
    SaveButton->setText(english ? QStringLiteral("&Save") : QStringLiteral("&Spara"));
    StringGrid1->setHorizontalHeaderLabels(
        english ? QStringList{QString(), QStringLiteral("Row"), QStringLiteral("Name"),
                              QStringLiteral("Account no"), QStringLiteral("Part1"),
                              QStringLiteral("Part2"), QStringLiteral("Always"),
                              QStringLiteral("If present"), QStringLiteral("In sum")}
                : QStringList{QString(), QStringLiteral("Rad"), QStringLiteral("Namn"),
                              QStringLiteral("Kontonr"), QStringLiteral("Del1"),
                              QStringLiteral("Del2"), QStringLiteral("Alltid"),
                              QStringLiteral("Om finns"), QStringLiteral("I summa")});
}

void TRubForm::FormShow()
{
    ShowHeadings();
}

// Escape in the grid undoes the open cell (the cell editor takes it) and
// goes no further: closing the window would drop every heading typed and
// not saved.
bool TRubForm::FormKeyDown(QKeyEvent &event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == StringGrid1 || StringGrid1->isAncestorOf(focus));
}

bool TRubForm::FormCloseQuery()
{
    // A cell still being typed in gives its text to the grid first.
    if (QWidget *editor = QApplication::focusWidget();
        editor && editor != StringGrid1 && StringGrid1->isAncestorOf(editor))
        StringGrid1->itemDelegate()->setModelData(editor, StringGrid1->model(),
                                                  StringGrid1->currentIndex());
    if (!edited_)
        return true;
    switch (MessageDlg(WindowCloseQuestion(), MsgDlgType::Confirmation,
                       {ModalResult::Yes, ModalResult::No, ModalResult::Cancel})) {
    case ModalResult::Yes:
        SaveClick();
        return !edited_; // a heading the header cannot hold keeps the window open
    case ModalResult::No:
        edited_ = false; // the next showing fills the grid from the header
        return true;
    default:
        return false;
    }
}

void TRubForm::FormActivate()
{
    SetLanguage();
    if (!edited_)
        ShowHeadings();
}

void TRubForm::ShowHeadings()
{
    const QScopedValueRollback filling(filling_, true);
    edited_ = false;
    HeadingTable cells = ReadHeadings(Gnd);
    for (int r = 1; r <= kHeadingRows; ++r) {
        auto *number = new QTableWidgetItem(QString::number(r));
        number->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(r - 1, RowNr, number);
        for (int column = Rad; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(*Cell(cells[static_cast<std::size_t>(r)], column));
            if (column == Rad)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StringGrid1->setItem(r - 1, column, item);
        }
    }
    StringGrid1->resizeColumnsToContents();
}

void TRubForm::SaveClick()
{
    HeadingTable cells = ReadHeadings(Gnd);
    for (int r = 1; r <= kHeadingRows; ++r) {
        for (int column = Namn; column < ColumnCount; ++column) {
            QTableWidgetItem *item = StringGrid1->item(r - 1, column);
            const QString text = item ? item->text() : QString();
            // The headings live in the plan header: a cell holding a tab or
            // a line break is refused, and nothing is stored.
            const QString caption = TextInLanguage("%1 på rad %2", "%1 of row %2")
                                        .arg(StringGrid1->horizontalHeaderItem(column)->text())
                                        .arg(r);
            if (const QString problem = HeaderTextProblem(caption, text); !problem.isEmpty()) {
                StringGrid1->setCurrentCell(r - 1, column);
                ShowWarning(problem);
                return;
            }
            *Cell(cells[static_cast<std::size_t>(r)], column) = text;
        }
    }
    const GndType before = Gnd;
    StoreHeadings(Gnd, cells);
    // The budget books each heading on its account: one whose account
    // changed makes the budget stored of an earlier run no budget of the
    // plan, to be computed again before it is printed.
    if (HeadingAccountsChanged(before, Gnd))
        SetCalcFlag(kBudgetMatrixDue);
    WritePlanHeader();
    ShowHeadings();
}

} // namespace brumeo
