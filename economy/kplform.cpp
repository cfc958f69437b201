/*
 * Shows and edits the budget form's chart-of-accounts dataset through a navigator and a grid, both
 * bound to the budget's KplSrc. Five data-aware check boxes on the same source show the current
 * account's receipt and budget choices. The grid's columns come from the kAccountColumns table,
 * whose order also pairs each grid column with its title in SetLanguage. Showing the window asks
 * the budget form to open its datasets, and hiding it lets the budget form close them when unused.
 * A close is allowed only once the account dataset has left editing.
 */
#include "economy/kplform.h"

#include "core/planfile/globsettings.h"
#include "economy/budform.h"
#include "platform/db/silentabort.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <iterator>

namespace brumeo {

FormInstance<TKplForm> KplForm;

namespace {

// One grid column: the dataset field, its Swedish and English titles and its width.
struct AccountColumn {
    const char *field, *swedish, *english;
    int width;
};

const AccountColumn kAccountColumns[] = {
    {"Konto", "Konto", "Account", 70},     {"Namn", "Namn", "Name", 200},
    {"RadNr", "Rad", "Row", 40},           {"MomsRegel", "Moms", "VAT", 45},
    {"Inbetalning", "Inbet.", "Rec.", 50}, {"Sarkost", "Sark.", "Spec.", 50},
    {"MedILbud", "ILbud", "In CF", 50},    {"MedIRbud", "IRbud", "In OB", 50},
};

} // namespace

// Keeps a reference to the budget form whose sources and tables it binds, so that form must
// outlive this window.
TKplForm::TKplForm(TBudForm &Budget, QWidget *parent) : Form(parent), budget_(Budget)
{
    setObjectName(QStringLiteral("KplForm"));
    auto *outer = new QVBoxLayout(this);
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                     NavigateBtn::Post});
    DBNavigator1->SetDataSource(&Budget.KplSrc);
    outer->addWidget(DBNavigator1);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    std::vector<DbGridColumn> columns;
    for (const AccountColumn &c : kAccountColumns) {
        DbGridColumn column;
        column.FieldName = QString::fromLatin1(c.field);
        column.Width = c.width;
        // Receipt, special cost and the fields beginning with "Med" are shown as check boxes.
        // MedILbud and MedIRbud pass the prefix test, while Konto and RadNr stay plain text.
        column.CheckBox = column.FieldName == QStringLiteral("Inbetalning")
                          || column.FieldName == QStringLiteral("Sarkost")
                          || column.FieldName.startsWith(u"Med");
        columns.push_back(column);
    }
    // The column order sent here is the table's order, which SetLanguage relies on when it titles
    // column i.
    DBGrid1->SetColumns(std::move(columns));
    DBGrid1->SetDataSource(&Budget.KplSrc);
    outer->addWidget(DBGrid1, 1);

    auto *boxes = new QGridLayout;
    // Makes one check box bound to the named field of KplSrc and stores it through the reference.
    // This way each named member exists before SetLanguage sets its caption.
    const auto box = [&](DbCheckBox *&control, const char *field, int row, int column) {
        control = new DbCheckBox(this);
        control->setObjectName(QString::fromLatin1(field));
        control->SetDataSource(&Budget.KplSrc);
        control->SetDataField(QString::fromLatin1(field));
        boxes->addWidget(control, row, column);
    };
    box(Inbetalning, "Inbetalning", 0, 0);
    box(MedILbud, "MedILbud", 0, 1);
    box(MedIRbud, "MedIRbud", 1, 1);
    box(VisaILbud, "VisaILbud", 0, 2);
    box(VisaIRbud, "VisaIRbud", 1, 2);
    outer->addLayout(boxes);
    SetLanguage();
    resize(700, 560);
}

void TKplForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(ProgramText("Kontoplan", "Chart of accounts"));
    // Title i goes to column i because the columns were created in table order. Reordering the
    // table moves a field and its titles together.
    for (int i = 0; i < static_cast<int>(std::size(kAccountColumns)); ++i)
        DBGrid1->SetColumnTitle(i, QString::fromUtf8(english ? kAccountColumns[i].english
                                                             : kAccountColumns[i].swedish));
    Inbetalning->setText(ProgramText("Inbetalning", "Receipt"));
    MedILbud->setText(ProgramText("Med i likviditestbudget", "In the cash flow budget"));
    MedIRbud->setText(ProgramText("Med i resultatbudget", "In the operating budget"));
    VisaILbud->setText(ProgramText("Visa i likviditetsbudget", "Show in the cash flow budget"));
    VisaIRbud->setText(ProgramText("Visa i resultatbudget", "Show in the operating budget"));
}

void TKplForm::FormShow()
{
    budget_.OpenDatasets();
    DBGrid1->setFocus();
}

// Reports the account table as the one this window edits.
std::vector<Dataset *> TKplForm::EditedDatasets()
{
    return {&budget_.TbKpl};
}

void TKplForm::FormHide()
{
    budget_.CloseDatasetsWhenUnused();
}

void TKplForm::FormActivate()
{
    SetLanguage();
}

bool TKplForm::FormCloseQuery()
{
    try {
        // Posts a pending edit. A SilentAbort from a refused post is swallowed here and left to
        // the state test below.
        budget_.TbKpl.CheckBrowseMode();
    } catch (const SilentAbort &) {}
    // Closing is allowed only in Browse or Inactive. After a refused post the table is still in
    // Edit or Insert, so the window stays open.
    return budget_.TbKpl.State() == DatasetState::Browse
           || budget_.TbKpl.State() == DatasetState::Inactive;
}

} // namespace brumeo
