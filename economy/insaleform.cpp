/*
 * Builds and runs the sales-import window over InData's batch view (TbOmgSold through OmgSoldSrc),
 * with one grid, one navigator, view buttons and a red panel of plan updates. Each command that
 * writes the plan follows one order: it reads and checks its input first, settles open edits, ends
 * the grid's edit and closes TbOmgSold, runs the sales library call, and then calls ReopenView on
 * every exit, including a rethrown exception. Only after that does it report in StatusBar1 and
 * call PlanChanged. The error folder follows the plan's folder until Button12 picks another, and
 * it returns to the plan's folder when FormShow finds a different PlanFile.
 */
#include "economy/insaleform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "crops/rules/batchbuilder.h"
#include "economy/felfiler.h"
#include "economy/sales/indata.h"
#include "economy/sales/salesbatches.h"
#include "economy/salesbatchform.h"
#include "platform/db/silentabort.h"
#include "platform/text/boundedfile.h"
#include "platform/text/clock.h"
#include "platform/text/language.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brumeo {

// The single window instance that the rest of the program reaches.
FormInstance<TInSaleForm> InSaleForm;

namespace {

// The fixed width of every button made by the constructor's helper; the buttons of the red panel
// are 20 pixels narrower so they fit inside its frame.
constexpr int kButtonWidth = 210;
// The name of the button property that holds the unwrapped caption, so SetMultiLineButton always
// wraps from the full text rather than from an earlier wrapped one.
const char *const kCaption = "fullCaption";

// One grid column: its field, its Swedish and English titles, and its smallest width in pixels.
struct InSaleColumn {
    const char *field, *swedish, *english;
    int width;
};

// The order here is the grid's column order, and SetLanguage titles the columns by this index, so
// the two must stay in step.
const InSaleColumn kInSaleColumns[] = {
    {"Rnum", "Nr", "No", 40},
    {"IDK", "Kultur", "Crop", 110},
    {"ID", "Omgång", "Batch", 110},
    {"Antal", "Antal", "Number", 80},
    {"ResR4", "Odling", "Grown", 80},
    {"ResR5", "Order", "Order", 80},
    {"ResStr1", "Status", "Status", 80},
};

// Empty when no plan is open; otherwise it is the absolute folder of the plan file, which serves
// as the default error folder and as the start folder of the sales-file dialog.
QString PlanFolder()
{
    return PlanFile.isEmpty() ? QString() : QFileInfo(PlanFile).absolutePath();
}

// Stores the full caption for later wrapping and shows it at once; an empty Hint clears any
// earlier tooltip.
void SetCaption(QPushButton *Button, const QString &Caption, const QString &Hint = QString())
{
    Button->setProperty(kCaption, Caption);
    Button->setText(Caption);
    Button->setToolTip(Hint);
}

} // namespace

// Wraps greedily, word by word: a word joins the current line while the text, without its "&",
// fits the button's width less 16 pixels. For example, "Acceptera all &försäljning" becomes
// "Acceptera all" and "&försäljning" when only the first two words fit.
void SetMultiLineButton(QWidget *AParent)
{
    for (QPushButton *button :
         AParent->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString caption = button->property(kCaption).toString();
        // Buttons set without SetCaption, such as Button12, keep their text unwrapped.
        if (caption.isEmpty())
            continue;
        const QFontMetrics metrics(button->font());
        const int room = button->width() - 16;
        QStringList lines;
        QString line;
        for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // The accelerator's "&" takes no room on the button.
            const QString shown = QString(longer).remove(QLatin1Char('&'));
            // The first word of a line is taken even when it alone is wider than the room, so a
            // long word gets a line to itself and is never dropped.
            if (!line.isEmpty() && metrics.horizontalAdvance(shown) > room) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty())
            lines << line;
        button->setText(lines.join(QLatin1Char('\n')));
        // The height grows with the line count: two lines at a font height of 15 give a minimum of
        // 42 pixels, where 12 is the frame and margin.
        button->setMinimumHeight(metrics.height() * static_cast<int>(lines.size()) + 12);
    }
}

// Lays out the window, with the grid column stretching on the left and the command buttons on the
// right, then sets the texts and the starting view.
TInSaleForm::TInSaleForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("InSaleForm"));
    // Creates a fixed-width button under owner and calls the given member function on each click.
    const auto button = [this](QPushButton *&b, const char *name, QWidget *owner,
                               void (TInSaleForm::*click)()) {
        b = new QPushButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedWidth(kButtonWidth);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    };

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    outer->addLayout(left, 1);
    outer->addLayout(right);

    auto *top = new QHBoxLayout;
    button(Button6, "Button6", this, &TInSaleForm::Button6Click);
    top->addWidget(Button6);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    auto *folderLabel = new QLabel(this);
    // SetLanguage finds this label by the name "Label5" to set its text, so the name must stay
    // unique among the window's labels.
    folderLabel->setObjectName(QStringLiteral("Label5"));
    folderLabel->setBuddy(Edit1);
    top->addWidget(folderLabel);
    top->addWidget(Edit1, 1);
    // Made without the helper, Button12 has no fixed width and no stored caption, so the wrapping
    // leaves it alone.
    Button12 = new QPushButton(this);
    Button12->setObjectName(QStringLiteral("Button12"));
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    top->addWidget(Button12);
    left->addLayout(top);

    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // Only moving and Post are offered; Post stores a typed Antal, and the navigator has no insert
    // or delete.
    DBNavigator1->SetVisibleButtons({NavigateBtn::First, NavigateBtn::Prior, NavigateBtn::Next,
                                     NavigateBtn::Last, NavigateBtn::Post});
    // The navigator and the grid share OmgSoldSrc, so moving in either moves the other.
    DBNavigator1->SetDataSource(&InData->OmgSoldSrc);
    left->addWidget(DBNavigator1);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    std::vector<DbGridColumn> columns;
    for (const InSaleColumn &c : kInSaleColumns) {
        DbGridColumn column;
        column.FieldName = QString::fromLatin1(c.field);
        column.Width = c.width;
        // The quantities ("#0.000", thousands) keep their whole figure up
        // to the largest count a sales line can hold (2147483,647).
        if (column.FieldName.startsWith(QStringLiteral("ResR"))
            || column.FieldName == QStringLiteral("Antal"))
            column.Width = std::max(c.width, fontMetrics().horizontalAdvance(QStringLiteral(
                                                 "0000000,000"))
                                                 + 16);
        // Antal is the only column the user may change; the sales columns come from the import.
        column.ReadOnly = column.FieldName != QStringLiteral("Antal");
        columns.push_back(column);
    }
    DBGrid1->SetColumns(std::move(columns));
    DBGrid1->SetDataSource(&InData->OmgSoldSrc);
    // The view deletes no batch: Ctrl+Delete asks nothing and does nothing.
    DBGrid1->ConfirmDelete = false;
    // Only Antal is edited: entering the grid or another column goes back
    // to it once the grid has finished its own move, and Tab leaves the
    // grid instead of stepping through its columns.
    DBGrid1->setTabKeyNavigation(false);
    const auto backToAntal = [this](DbGrid &) {
        // A delay of zero runs the move after the grid has finished handling its own enter or
        // column change; a direct call would be overridden by that handling.
        QTimer::singleShot(0, this, [this] { SelectAntal(); });
    };
    DBGrid1->OnEnter = backToAntal;
    DBGrid1->OnColEnter = backToAntal;
    // The selection colours are shown only when the view has rows, so an empty grid shows no
    // highlighted cell.
    DBGrid1->OnCellColors = [](DbGrid &grid, int, int, bool selected, DbGridCellColors &colors) {
        if (selected && !InData->TbOmgSold.IsEmpty()) {
            colors.background = grid.palette().color(QPalette::Highlight);
            colors.foreground = grid.palette().color(QPalette::HighlightedText);
        }
    };
    left->addWidget(DBGrid1, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    left->addWidget(StatusBar1);

    button(Button2, "Button2", this, &TInSaleForm::Button2Click);
    button(Button4, "Button4", this, &TInSaleForm::Button4Click);
    button(Button5, "Button5", this, &TInSaleForm::Button5Click);
    button(Button3, "Button3", this, &TInSaleForm::Button3Click);
    for (QPushButton *b : {Button2, Button4, Button5, Button3})
        right->addWidget(b);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Without autofill, the red Window colour of the palette would not be painted behind the
    // labels.
    Panel1->setAutoFillBackground(true);
    QPalette red = Panel1->palette();
    red.setColor(QPalette::Window, QColor(Qt::red));
    red.setColor(QPalette::WindowText, QColor(Qt::white));
    Panel1->setPalette(red);
    auto *panel = new QVBoxLayout(Panel1);
    // Four bold warning lines are stored in warnings_ in order; SetLanguage fills them by index 0
    // to 3.
    for (int i = 1; i <= 4; ++i) {
        auto *label = new QLabel(Panel1);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        warnings_ << label;
        panel->addWidget(label);
    }
    button(Button1, "Button1", Panel1, &TInSaleForm::Button1Click);
    button(Button7, "Button7", Panel1, &TInSaleForm::Button7Click);
    button(Button8, "Button8", Panel1, &TInSaleForm::Button8Click);
    button(Button9, "Button9", Panel1, &TInSaleForm::Button9Click);
    for (QPushButton *b : {Button1, Button7, Button8, Button9}) {
        b->setFixedWidth(kButtonWidth - 20);
        b->setAutoFillBackground(true);
        // The panel's red and white palette would pass to its buttons, so each button gets the
        // application's own palette back.
        b->setPalette(QApplication::palette(b));
        panel->addWidget(b);
    }
    right->addWidget(Panel1);
    button(Button10, "Button10", this, &TInSaleForm::Button10Click);
    button(Button11, "Button11", this, &TInSaleForm::Button11Click);
    right->addWidget(Button10);
    right->addWidget(Button11);
    right->addStretch(1);

    // The tab order runs down the left column and then through the right column's buttons, in the
    // order they appear on screen.
    setTabOrder(Button6, Button12);
    setTabOrder(Button12, DBNavigator1);
    setTabOrder(DBNavigator1, DBGrid1);
    setTabOrder(DBGrid1, Button2);
    QWidget *previous = Button2;
    for (QWidget *next : std::initializer_list<QWidget *>{
             Button4, Button5, Button3, Button1, Button7, Button8, Button9, Button10, Button11}) {
        setTabOrder(previous, next);
        previous = next;
    }
    // SetView is called while the window is hidden, so it only records the view in InData;
    // FormShow opens it.
    SetLanguage();
    SetView(SalesView::AllNew);
    resize(1000, 720);
}

// Sets every caption, hint, warning line and column title in the chosen language, and then rewraps
// the buttons of the window and of Panel1. It runs on each show, so a language change takes effect
// the next time the window opens.
void TInSaleForm::SetLanguage()
{
    setWindowTitle(ProgramText("Inläsning av försäljningsdata", "Import of sales data"));
    SetCaption(Button6, ProgramText("&Läs in från försäljning", "&Import from sales"),
               ProgramText("Nollställer kolumnerna Odling och Order och läser in nya "
                           "försäljningsdata från fil",
                           "Clears the columns Grown and Order and reads new sales data from a "
                           "file"));
    findChild<QLabel *>(QStringLiteral("Label5"))
        ->setText(ProgramText("Felfiler i mappen:", "Error files in the folder:"));
    Button12->setText(ProgramText("Välj &mapp ...", "Choose &folder ..."));
    Button12->setToolTip(
        ProgramText("Mappen där felfilerna och rapporten skrivs",
                    "The folder where the error files and the report are written"));
    SetCaption(Button2, ProgramText("Visa &alla nya", "Show &all new"));
    SetCaption(Button4, ProgramText("Visa sa&knade", "Show &missing"));
    SetCaption(Button5, ProgramText("Visa a&vvikande", "Show &deviating"));
    SetCaption(Button3, ProgramText("&Skapa nya omgångar", "&Create new batches"),
               ProgramText("Skapa omgångar som saknas i planen. Data hämas från försäljningsfil "
                           "och odlingsmallar",
                           "Creates the batches missing in the plan. The data come from the "
                           "sales file and the growing templates"));
    // These two arrays are matched by index with warnings_ and with each other.
    const char *const swedish[] = {"Dessa kommandon", "kan ej ångars!", "Ta kopia på planen",
                                   "före ändring"};
    const char *const english[] = {"These commands", "cannot be undone!", "Copy the plan",
                                   "before changing it"};
    for (int i = 0; i < 4; ++i)
        warnings_[i]->setText(ProgramText(swedish[i], english[i]));
    SetCaption(
        Button1,
        ProgramText("Acceptera försäljning på &denna rad.", "Accept the sales on this &row."),
        ProgramText("Siffran i Odlingskolumnen på aktuell rad förs över till "
                    "Antalskolumnen",
                    "The figure of the Grown column on the current row goes to the "
                    "Number column"));
    SetCaption(Button7, ProgramText("Acceptera all &försäljning", "Accept a&ll sales"),
               ProgramText("Antalskolumnen sätts lika med Odlingskolumnen",
                           "The Number column is set equal to the Grown column"));
    SetCaption(Button8, ProgramText("&Nollställ saknade", "&Zero the missing"),
               ProgramText("Skriver in Anal=0 på alla omgångar som ej finns med i "
                           "försäljningsfilen",
                           "Writes Number=0 in every batch that the sales file does not have"));
    SetCaption(
        Button9,
        ProgramText("S&ynkronisera plan med försäljning", "&Synchronise the plan with sales"),
        ProgramText("Planantal sätts till sålt antal. Omgångar som saknas i "
                    "försäljingsfilen nollställs. Denna knapp gör allt som ovanstående "
                    "knappar gör delar av.",
                    "The plan numbers are set to the numbers sold. Batches missing in the "
                    "sales file are set to 0. This button does all that the buttons above "
                    "do parts of."));
    SetCaption(Button10, ProgramText("Nollställ &inläsningsdata", "Cl&ear the imported data"),
               ProgramText("Nollställer indata från försäljning i kolumnerna Odling och Order",
                           "Clears the sales data in the columns Grown and Order"));
    SetCaption(Button11, ProgramText("Fel&rapporter", "Error re&ports"));
    // Picks each column's title by its index in kInSaleColumns, which is also its position in the
    // grid.
    const bool english_ = GlobSettings.EngelskText;
    for (int i = 0; i < static_cast<int>(std::size(kInSaleColumns)); ++i)
        DBGrid1->SetColumnTitle(
            i, QString::fromUtf8(english_ ? kInSaleColumns[i].english : kInSaleColumns[i].swedish));
    SetMultiLineButton(this);
    SetMultiLineButton(Panel1);
}

// Refreshes the texts, the folder field and the view each time the window opens, and clears the
// last status.
void TInSaleForm::FormShow()
{
    SetLanguage();
    // The error folder is reset only when the plan has changed since it was last set, so a folder
    // chosen with Button12 lasts for as long as the same plan stays open.
    if (folderOfPlan_ != PlanFile) {
        folderOfPlan_ = PlanFile;
        errorFolder_ = PlanFolder();
    }
    Edit1->setText(QDir::toNativeSeparators(errorFolder_));
    StatusBar1->clear();
    // Reopens the view InData last chose, including one chosen by SetView while the window was
    // hidden.
    ReopenView();
    DBGrid1->setFocus();
}

// Refuses to close when ending the grid's edit raises SilentAbort; any other exception passes to
// the caller.
bool TInSaleForm::FormCloseQuery()
{
    try {
        InData->TbOmgSold.CheckBrowseMode();
    } catch (const SilentAbort &) {
        return false;
    }
    return true;
}

// A quantity typed in the window's grid and not yet stored is asked about
// with the other windows' edits before a command writes the plan: Cancel
// stores nothing.
std::vector<Dataset *> TInSaleForm::EditedDatasets()
{
    if (!InData)
        return {};
    return {&InData->TbOmgSold};
}

// TbOmgSold stays closed while the window is hidden; FormShow reopens it through ReopenView.
void TInSaleForm::FormClose()
{
    InData->TbOmgSold.Close();
}

// Moves the grid to the Antal column, and only when it is present and not already selected.
void TInSaleForm::SelectAntal()
{
    const int antal = DBGrid1->ColumnOf(QStringLiteral("Antal"));
    if (antal >= 0 && DBGrid1->SelectedIndex() != antal)
        DBGrid1->SetSelectedIndex(antal);
}

// Reopens TbOmgSold with the view InData holds and puts the cursor on Antal; every command that
// closed the dataset ends here.
void TInSaleForm::ReopenView()
{
    InData->ShowView(InData->View());
    SelectAntal();
}

// Shows the chosen view's button in bold. When the window is visible, it ends the grid's edit and
// shows the view at once; when hidden, it only records the choice.
void TInSaleForm::SetView(SalesView View)
{
    const std::pair<QPushButton *, SalesView> buttons[] = {{Button2, SalesView::AllNew},
                                                           {Button4, SalesView::Missing},
                                                           {Button5, SalesView::Deviating}};
    for (const auto &[b, view] : buttons) {
        QFont font = b->font();
        font.setBold(view == View);
        b->setFont(font);
    }
    if (isVisible()) {
        InData->TbOmgSold.CheckBrowseMode();
        InData->ShowView(View);
        SelectAntal();
    } else {
        InData->ChooseView(View);
    }
}

void TInSaleForm::Button2Click()
{
    SetView(SalesView::AllNew);
}

void TInSaleForm::Button4Click()
{
    SetView(SalesView::Missing);
}

void TInSaleForm::Button5Click()
{
    SetView(SalesView::Deviating);
}

// Returns no value in three cases: the dialog is cancelled, the file cannot be read within
// kSalesFileLimit, or a line fails to parse. The last two cases are told to the user, and nothing
// has been written by then.
std::optional<std::vector<SalesLine>> TInSaleForm::ChooseSalesFile()
{
    const QString path =
        RunFileDialog({.kind = FileDialogRequest::Kind::Open,
                       .title = ProgramText("Välj försäljningsfil", "Choose the sales file"),
                       .startDir = PlanFolder(),
                       .filter = FileFilter(ProgramText("Försäljningsfiler", "Sales files"),
                                            QStringLiteral("txt")),
                       .defaultSuffix = QStringLiteral("txt")},
                      this);
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    QString problem;
    if (!ReadBoundedFile(path, kSalesFileLimit, bytes, problem)) {
        ShowInfoText(ProgramText("Filen kan inte läsas: ", "The file cannot be read: ") + path
                     + QStringLiteral("\n") + problem);
        return std::nullopt;
    }
    // A BadLine of 0 means every line parsed; otherwise it is the line number that failed, for
    // example 5, and Problem says why.
    SalesFileContent content = ParseSalesFile(bytes, Gnd.PeriodsPerYear);
    if (content.BadLine != 0) {
        ShowInfoText(ProgramText("Filen %1 kan inte läsas in.\nRad %2: %3\nIngenting har ändrats.",
                                 "The file %1 cannot be imported.\nLine %2: %3\nNothing has "
                                 "been changed.")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(content.BadLine)
                         .arg(content.Problem));
        return std::nullopt;
    }
    return std::move(content.Lines);
}

// Reads and checks the file before it asks about open edits, so a bad file or a cancelled dialog
// leaves the plan and the grid untouched.
void TInSaleForm::Button6Click()
{
    const std::optional<std::vector<SalesLine>> lines = ChooseSalesFile();
    if (!lines)
        return;
    if (!SettleOpenEdits())
        return;
    // The grid's pending edit is ended and the dataset closed before ImportSales writes the
    // batches.
    InData->TbOmgSold.CheckBrowseMode();
    InData->TbOmgSold.Close();
    SalesImportResult result;
    try {
        WaitCursor wait;
        result = ImportSales(MastData->ADOConn, *lines, Today(), errorFolder_);
    } catch (const FileError &e) {
        ShowStatus(QString());
        ReopenView();
        ShowInfoText(e.message() + QStringLiteral("\n")
                     + ProgramText("Ingenting har lästs in.", "Nothing has been imported."));
        return;
    } catch (...) {
        ShowStatus(QString());
        ReopenView();
        throw;
    }
    ReopenView();
    // A plan without crops has nothing to match, so only that is reported.
    if (!result.HadCrops) {
        StatusBar1->setText(ProgramText("Planen har inga kulturer.", "The plan has no crops."));
        return;
    }
    // Each CountTexts gives the singular and plural forms in both languages; the overwrite
    // sentence is added only when at least one line overwrote another.
    StatusBar1->setText(
        CountTexts{"%1 omgång fick försäljningsdata", "%1 batch got sales data",
                   "%1 omgångar fick försäljningsdata", "%1 batches got sales data"}
            .Of(result.Updated)
        + QStringLiteral("; ")
        + CountTexts{"%1 rad utan träff (se Felrapporter).",
                     "%1 line without a match (see Error reports).",
                     "%1 rader utan träff (se Felrapporter).",
                     "%1 lines without a match (see Error reports)."}
              .Of(result.Unmatched)
        + (result.Overwritten > 0
               ? CountTexts{" %1 rad skrev över en tidigare rad för samma omgång.",
                            " %1 line overwrote an earlier line for the same batch.",
                            " %1 rader skrev över en tidigare rad för samma omgång.",
                            " %1 lines overwrote an earlier line for the same batch."}
                     .Of(result.Overwritten)
               : QString()));
    if (!result.SharedBatches.isEmpty() || !result.RepeatedBatches.isEmpty())
        TellSharedBatches(result.SharedBatches, result.RepeatedBatches);
    if (!result.OffAxis.isEmpty())
        TellOffAxisLines(result.OffAxis);
}

namespace {

// The first lines of a long list; the rest counted.
QStringList ShownLines(const QStringList &Lines)
{
    // Shows at most twelve lines: with 15 lines, the first 12 are shown followed by "... and 3
    // more."
    constexpr qsizetype kShown = 12;
    QStringList shown = Lines.mid(0, kShown);
    if (Lines.size() > kShown)
        shown << ProgramText("... och %1 till.", "... and %1 more.").arg(Lines.size() - kShown);
    return shown;
}

} // namespace

void TInSaleForm::TellOffAxisLines(const QStringList &Lines)
{
    ShowInfoText(ProgramText("Dessa rader anger omgångar utanför planens tidsaxel och har inte "
                             "lästs in (se Felrapporter):",
                             "These lines name batches outside the plan's time axis and were not "
                             "imported (see Error reports):")
                 + QStringLiteral("\n\n") + ShownLines(Lines).join(QLatin1Char('\n'))
                 + QStringLiteral("\n\n")
                 + ProgramText("Omgångar av samma kultur och perioder ett annat år har status "
                               "\"%1\": de behåller sitt antal och sätts inte till 0.",
                               "Batches of the same crop and periods in another year have the "
                               "status \"%1\": they keep their number and are not set to 0.")
                       .arg(QString::fromUtf8(kYearUnsureStatus)));
}

// Gnd.Linjeproduktion chooses between lane wording and house-group wording; each of the two lists
// gets its own paragraph only when it is not empty.
void TInSaleForm::TellSharedBatches(const QStringList &Shared, const QStringList &Repeated)
{
    // A long list is cut: the grid shows every such batch with its status.
    const bool lanes = Gnd.Linjeproduktion;
    QStringList paragraphs;
    const auto list = [&paragraphs](const QString &Heading, const QStringList &Lines) {
        paragraphs << Heading + QStringLiteral("\n\n") + ShownLines(Lines).join(QLatin1Char('\n'));
    };
    if (!Shared.isEmpty())
        list(lanes ? ProgramText("Försäljningsfilen anger ingen bana, och dessa omgångar finns i "
                                 "flera banor. Raderna gick i första hand till den aktuella banan, "
                                 "sedan i banornas ordning:",
                                 "The sales file names no lane, and these batches are in several "
                                 "lanes. The lines went to the current lane first, then in the "
                                 "order of the lanes:")
                   : ProgramText("Försäljningsfilen anger ingen husgrupp, och dessa omgångar "
                                 "finns i flera husgrupper. Raderna gick i första hand till den "
                                 "aktuella husgruppen, sedan i husgruppernas ordning:",
                                 "The sales file names no house group, and these batches are in "
                                 "several house groups. The lines went to the current house "
                                 "group first, then in the order of the groups:"),
             Shared);
    if (!Repeated.isEmpty())
        list(lanes ? ProgramText("Dessa omgångar har samma ID två gånger eller fler i en bana. "
                                 "Raderna gick till dem i planens ordning:",
                                 "These batches have the same ID twice or more in one lane. The "
                                 "lines went to them in the order of the plan:")
                   : ProgramText("Dessa omgångar har samma ID två gånger eller fler i en "
                                 "husgrupp. Raderna gick till dem i planens ordning:",
                                 "These batches have the same ID twice or more in one house "
                                 "group. The lines went to them in the order of the plan:"),
             Repeated);
    // The status paragraph is always added, since the function is only called when one of the
    // lists has entries.
    paragraphs << ProgramText("En omgång som inte fick någon rad har status \"%1\": den behåller "
                              "sitt antal och sätts inte till 0.",
                              "A batch that took no line has the status \"%1\": it keeps its "
                              "number and is not set to 0.")
                      .arg(QString::fromLatin1(kSharedBatchStatus));
    ShowInfoText(paragraphs.join(QStringLiteral("\n\n")));
}

// Asks in turn for the sales file, then for the choices of the batch dialog, then about open
// edits; a cancel at any step changes nothing.
void TInSaleForm::Button3Click()
{
    const std::optional<std::vector<SalesLine>> lines = ChooseSalesFile();
    if (!lines)
        return;
    const std::optional<NewSalesBatches> choice = SalesBatchForm->Choose();
    if (!choice)
        return;
    if (!SettleOpenEdits())
        return;
    InData->TbOmgSold.CheckBrowseMode();
    InData->TbOmgSold.Close();
    SalesBatchResult result;
    try {
        WaitCursor wait;
        // AskBatchPlace is passed through for the library to call when it needs a new crop's place
        // in the batch order.
        result = MakeMissingBatches(*MastData, *KData, *lines, Today(), *choice, AskBatchPlace,
                                    errorFolder_);
    } catch (const FileError &e) {
        ReopenView();
        ShowInfoText(e.message() + QStringLiteral("\n")
                     + ProgramText("Inga omgångar har skapats.", "No batch has been created."));
        return;
    } catch (...) {
        ReopenView();
        throw;
    }
    ReopenView();
    // Done is false when the library was abandoned; no batch has been made then.
    if (!result.Done) {
        StatusBar1->setText(ProgramText("Avbrutet: inga omgångar har skapats.",
                                        "Abandoned: no batch has been created."));
        return;
    }
    StatusBar1->setText(SalesBatchStatus(result, *choice));
    // The main window is told only when at least one batch was made and a handler is set.
    if (result.Made > 0 && PlanChanged)
        PlanChanged();
}

// Runs one of the four panel updates after the user has settled open edits.
void TInSaleForm::PlanUpdate(SalesPlanUpdate Update)
{
    if (!SettleOpenEdits())
        return;
    // The batches an update sets to 0, and those it passes over, are
    // counted before it runs: only Yes goes on.
    InData->TbOmgSold.CheckBrowseMode();
    // Counts the batches the update would set to 0 or pass over, while the dataset is still open;
    // an empty question means there is nothing to confirm, and any answer other than Yes stops the
    // update before anything is written.
    if (const QString question =
            SalesZeroQuestion(Update, CountSalesPlanUpdate(MastData->ADOConn, Update));
        !question.isEmpty() && !AskYes(question))
        return;
    InData->TbOmgSold.Close();
    SalesUpdateCounts counts;
    try {
        counts = RunSalesPlanUpdate(MastData->ADOConn, Update);
    } catch (...) {
        ReopenView();
        throw;
    }
    ReopenView();
    StatusBar1->setText(SalesUpdateStatus(Update, counts));
    // ClearImport clears only the imported sales columns, not the plan quantities, so it does not
    // call PlanChanged.
    if (Update != SalesPlanUpdate::ClearImport && PlanChanged)
        PlanChanged();
}

// Works on the current row of the open TbOmgSold without closing it; AcceptSalesOnRow returns the
// status text that is shown.
void TInSaleForm::Button1Click()
{
    if (!SettleOpenEdits())
        return;
    StatusBar1->setText(AcceptSalesOnRow(InData->TbOmgSold));
    if (PlanChanged)
        PlanChanged();
}

void TInSaleForm::Button7Click()
{
    PlanUpdate(SalesPlanUpdate::AcceptAll);
}

void TInSaleForm::Button8Click()
{
    PlanUpdate(SalesPlanUpdate::ZeroMissing);
}

void TInSaleForm::Button9Click()
{
    PlanUpdate(SalesPlanUpdate::Synchronise);
}

void TInSaleForm::Button10Click()
{
    PlanUpdate(SalesPlanUpdate::ClearImport);
}

// Opens an error file from the error folder in the Felfiler window; a cancelled dialog does
// nothing.
void TInSaleForm::Button11Click()
{
    const QString path = RunFileDialog(
        {.kind = FileDialogRequest::Kind::Open,
         .title = ProgramText("Felrapporter", "Error reports"),
         .startDir = errorFolder_,
         .filter = FileFilter(ProgramText("Felfiler", "Error files"), QStringLiteral("fel")),
         .defaultSuffix = QStringLiteral("txt")},
        this);
    if (!path.isEmpty())
        Felfiler->ShowFile(path);
}

// A cancelled dialog keeps the current folder; a chosen folder lasts until FormShow sees a
// different PlanFile.
void TInSaleForm::Button12Click()
{
    const QString folder =
        RunFileDialog({.kind = FileDialogRequest::Kind::Folder,
                       .title = ProgramText("Mapp för felfiler", "Folder of the error files"),
                       .startDir = errorFolder_},
                      this);
    if (folder.isEmpty())
        return;
    errorFolder_ = folder;
    Edit1->setText(QDir::toNativeSeparators(errorFolder_));
}

} // namespace brumeo
