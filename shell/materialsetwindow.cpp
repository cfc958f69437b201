/*
 * Edits material sets and their rows in one window. It has edits for the set's code and name over
 * MatSatsSrc, a read-only memo showing the current article's comment, and a grid over TbMatRad.
 * ActiveSource and rowsActive_ switch together when the grid gains or loses focus, so the single
 * navigator and the mode label follow whichever table is being worked on. FormShow opens the three
 * tables and starts on the set, FormActivate refreshes the texts and the article pick list, and
 * FormCloseQuery stores what was typed.
 */
#include "shell/materialsetwindow.h"

#include "core/db/maindatamodule.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/modeindicator.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/uppercasecode.h"
#include "shell/materialsetpicker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace brumeo {

FormInstance<TMatSatsForm> MatSatsForm;

namespace {

// Index of the ArtKod column in the grid; column 0 holds the read-only set code.
constexpr int kArticleColumn = 1;

} // namespace

TMatSatsForm::TMatSatsForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("MatSatsForm"));
    TMastData &m = *MastData;
    // Starts on the sets; DBGrid1Enter and DBGrid1Exit move it between the sets and the rows.
    ActiveSource.SetDataSet(&m.TbMatSats);
    RowSrc.SetDataSet(&m.TbMatRad);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Insert, NavigateBtn::Delete,
                                     NavigateBtn::Post, NavigateBtn::Cancel});
    DBNavigator1->SetDataSource(&ActiveSource);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    ModeLabel = new QLabel(this);
    ModeLabel->setObjectName(QStringLiteral("ModeLabel"));
    top->addWidget(DBNavigator1);
    top->addWidget(SpeedButton1);
    top->addWidget(ModeLabel);
    top->addStretch();
    outer->addLayout(top);

    const auto edit = [this, &m](const char *name, const char *field) {
        auto *e = new DbEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetDataSource(&m.MatSatsSrc);
        e->SetDataField(QString::fromLatin1(field));
        return e;
    };
    DBEdit1 = edit("DBEdit1", "Kod");
    // Set codes typed here pass through UpperCaseCode.
    DBEdit1->setValidator(new UpperCaseCode(DBEdit1));
    DBEdit2 = edit("DBEdit2", "Namn");
    DBMemo1 = new DbMemo(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    // Bound to the article source, not the set source, and read-only: it shows the comment of
    // whichever article is current in the register.
    DBMemo1->SetDataSource(&m.MatArtSrc);
    DBMemo1->SetDataField(QStringLiteral("Kommentar"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setMaximumHeight(60);

    auto *fields = new QGridLayout;
    codeLabel_ = new QLabel(this);
    codeNote_ = new QLabel(this);
    nameLabel_ = new QLabel(this);
    commentLabel_ = new QLabel(this);
    // Buddies let each label's & shortcut move the focus to its field.
    codeLabel_->setBuddy(DBEdit1);
    nameLabel_->setBuddy(DBEdit2);
    commentLabel_->setBuddy(DBMemo1);
    fields->addWidget(codeLabel_, 0, 0);
    fields->addWidget(DBEdit1, 0, 1);
    fields->addWidget(codeNote_, 0, 2);
    fields->addWidget(nameLabel_, 1, 0);
    fields->addWidget(DBEdit2, 1, 1, 1, 2);
    fields->addWidget(commentLabel_, 2, 0);
    fields->addWidget(DBMemo1, 2, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    outer->addLayout(fields);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&RowSrc);
    // Four columns: set code, article code, article name and quantity. The set code and article
    // name are read-only, so only the article code and the quantity are typed.
    std::vector<DbGridColumn> columns(4);
    columns[0].FieldName = QStringLiteral("SatsKod");
    columns[0].ReadOnly = true;
    columns[kArticleColumn].FieldName = QStringLiteral("ArtKod");
    columns[kArticleColumn].Width = 130;
    columns[2].FieldName = QStringLiteral("ArtNamn");
    columns[2].ReadOnly = true;
    columns[2].Width = 220;
    columns[3].FieldName = QStringLiteral("ArtAntal");
    DBGrid1->SetColumns(std::move(columns));
    // A row left in edit stays so until it is posted or the window closes.
    DBGrid1->CancelOnExit = false;
    outer->addWidget(DBGrid1, 1);
    guidance_ = new QLabel(this);
    guidance_->setWordWrap(true);
    outer->addWidget(guidance_);

    // A new set is typed from its code: the keys after the "+" go there,
    // not into the field that had the focus before.
    DBNavigator1->OnClick = [this](DbNavigator &, NavigateBtn button) {
        // Only an insert on the set itself moves the focus; while the grid is active the new row
        // stays in the grid.
        if (button == NavigateBtn::Insert && !rowsActive_
            && MastData->TbMatSats.State() == DatasetState::Insert && NewRecordTakesFocus())
            DBEdit1->setFocus(Qt::OtherFocusReason);
    };
    DBGrid1->OnEnter = [this](DbGrid &) { DBGrid1Enter(); };
    DBGrid1->OnExit = [this](DbGrid &) { DBGrid1Exit(); };
    DBGrid1->OnColEnter = [this](DbGrid &) { DBGrid1ColEnter(); };
    // Each state change of whichever table is active refreshes the mode label.
    ActiveSource.OnStateChange = [this](DataSource &) { ShowModeText(); };
    connect(SpeedButton1, &QToolButton::clicked, this, Reported([this] { SpeedButton1Click(); }));
    SetLanguage();
    resize(620, 640);
}

void TMatSatsForm::FormShow()
{
    TMastData &m = *MastData;
    // The article table is opened too, since the memo shows its comment.
    for (Dataset *ds : {&m.TbMatArt, &m.TbMatSats, &m.TbMatRad}) {
        if (!ds->Active())
            ds->Open();
    }
    // Every show restarts on the set, whatever was active when the window was last left.
    rowsActive_ = false;
    ActiveSource.SetDataSet(&m.TbMatSats);
    ShowModeText();
    DBEdit1->setFocus();
}

void TMatSatsForm::FormActivate()
{
    SetLanguage();
    // Refilled on each activation so that articles added since the last activation appear in the
    // list.
    FillArticleCodes();
}

void TMatSatsForm::FillArticleCodes()
{
    QStringList codes;
    Connection &conn = MastData->ADOConn;
    // With the connection closed, the list is set empty rather than left as it was.
    if (conn.isOpen()) {
        Statement q = conn.prepare(QStringLiteral("SELECT Kod FROM MaterialArt ORDER BY Kod"));
        // Codes come sorted and trimmed, one per article row.
        while (q.step())
            codes << q.columnText(0).trimmed();
    }
    DBGrid1->SetColumnPickList(kArticleColumn, codes);
}

bool TMatSatsForm::FormCloseQuery()
{
    // What was typed is stored: the row first, then the set. A new row or
    // set nothing was typed into goes with the window.
    for (Dataset *ds : {&MastData->TbMatRad, &MastData->TbMatSats}) {
        if (ds->State() == DatasetState::Insert && !ds->NewRowTyped())
            ds->Cancel();
        if (ds->Editing())
            ds->Post();
    }
    // The close is never refused.
    return true;
}

void TMatSatsForm::DBGrid1Enter()
{
    Dataset &sats = MastData->TbMatSats;
    // A pending set edit is posted before the rows take over, so it is not left in edit while the
    // navigator acts on the rows.
    if (sats.Editing())
        sats.Post();
    rowsActive_ = true;
    ActiveSource.SetDataSet(&MastData->TbMatRad);
    // The cursor starts in the article code, the first typed column.
    DBGrid1->SetSelectedIndex(kArticleColumn);
    ShowModeText();
}

void TMatSatsForm::DBGrid1Exit()
{
    rowsActive_ = false;
    // Leaving the grid hands the navigator back to the sets.
    ActiveSource.SetDataSet(&MastData->TbMatSats);
    ShowModeText();
}

void TMatSatsForm::DBGrid1ColEnter()
{
    // The set code column is only shown; the article code takes its place.
    if (DBGrid1->SelectedIndex() == 0)
        DBGrid1->SetSelectedIndex(kArticleColumn);
}

void TMatSatsForm::ShowModeText()
{
    Dataset *ds = ActiveSource.DataSet();
    // The label names "Rad" or "Sats" with the active table's state; with no dataset the state
    // reads as Inactive.
    ShowMode(*ModeLabel, rowsActive_ ? QStringLiteral("Rad") : QStringLiteral("Sats"),
             ds ? ds->State() : DatasetState::Inactive, DBNavigator1);
}

void TMatSatsForm::SpeedButton1Click()
{
    // raise and activateWindow bring an already open picker to the front as well.
    ValjSats->show();
    ValjSats->raise();
    ValjSats->activateWindow();
}

void TMatSatsForm::SetLanguage()
{
    setWindowTitle(TextInLanguage("MaterialSatser", "Material sets"));
    SpeedButton1->setToolTip(TextInLanguage("Välj materialsats", "Choose material set"));
    codeLabel_->setText(TextInLanguage("&SatsKod", "&Set code"));
    codeNote_->setText(TextInLanguage("(max 12 tecken)", "(max 12 characters)"));
    nameLabel_->setText(TextInLanguage("&Benämning", "&Name"));
    commentLabel_->setText(TextInLanguage("K&ommentar", "C&omment"));
    const QString titles[] = {
        TextInLanguage("SatsKod", "Set code"), TextInLanguage("Materialkod", "Material code"),
        TextInLanguage("Materialnamn", "Material name"), TextInLanguage("Mängd", "Quantity")};
    // Four titles for the four grid columns, in their order.
    for (int i = 0; i < 4; ++i)
        DBGrid1->SetColumnTitle(i, titles[i]);
    // The guidance text depends only on the language and is reset on each activation along with
    // the labels.
    guidance_->setText(TextInLanguage(
        "En materialsats är en lista över material med den mängd av varje som en planeringsenhet "
        "av en kultur "
        "förbrukar (för krukväxter per 1000 plantor). Ange satsens kod och benämning överst och "
        "dess material "
        "i tabellen: välj materialkoden i listan och skriv mängden. Satserna anges sedan per "
        "kostnadspost "
        "på flikarna för odlingsbundna och försäljningsbundna kostnader under kulturdata.",
        "A material set is a list of materials with the quantity of each that one planning unit of "
        "a crop "
        "uses (for pot plants per 1000 plants). Enter the set's code and name at the top and its "
        "materials "
        "in the table: choose the material code in the list and type the quantity. The sets are "
        "then entered "
        "per cost item on the tabs of production-bound and sales-bound costs under crop data."));
}

} // namespace brumeo
