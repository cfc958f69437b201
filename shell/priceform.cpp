/*
 * The products-and-prices window: the product fields and price grid of PriceWindow, plus buttons
 * that make, copy and delete price lines in bulk through the price commands. Each button settles
 * typed but unstored edits (SettleOpenEdits, then PostPending) and runs one command on MastData's
 * connection. It then requeries or reopens TbPris so the grid shows the database again, with the
 * cursor placed where the work ended. Texts follow GlobSettings.EngelskText and are set again on
 * every activation.
 */
#include "shell/priceform.h"

#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/openedits.h"
#include "platform/ui/waitcursor.h"
#include "shell/pricecommands.h"
#include "shell/pricecopyform.h"
#include "shell/pricedeleteform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace brumeo {

FormInstance<TPrisForm> PrisForm;

namespace {

// These value columns follow the product code and period columns that PriceWindow builds, so they
// are grid columns 2 and 3 in SetLanguage.
std::vector<DbGridColumn> PriceColumns()
{
    DbGridColumn p1, p2;
    p1.FieldName = QStringLiteral("Pris1");
    p1.Title = QStringLiteral("Pris1");
    p2.FieldName = QStringLiteral("Pris2");
    p2.Title = QStringLiteral("Pris2");
    return {p1, p2};
}

} // namespace

// The true asks PriceWindow for a grid that allows multiple selection.
TPrisForm::TPrisForm(QWidget *parent) : PriceWindow(parent, PriceColumns(), true)
{
    setObjectName(QStringLiteral("PrisForm"));
    PerBoxEdit = new DbEdit(this);
    PerBoxEdit->setObjectName(QStringLiteral("PerBoxEdit"));
    PerBoxEdit->SetDataSource(&MastData->ProdSrc);
    PerBoxEdit->SetDataField(QStringLiteral("AntPerLada"));
    codeLabel_ = new QLabel(this);
    nameLabel_ = new QLabel(this);
    unitLabel_ = new QLabel(this);
    descriptionLabel_ = new QLabel(this);
    perBoxLabel_ = new QLabel(this);
    // Rows are laid out as code, unit, name, per box, description. setTabOrder below puts
    // PerBoxEdit between NameEdit and DescriptionMemo for Tab.
    const std::pair<QLabel *, QWidget *> rows[] = {{codeLabel_, CodeEdit},
                                                   {unitLabel_, UnitEdit},
                                                   {nameLabel_, NameEdit},
                                                   {perBoxLabel_, PerBoxEdit},
                                                   {descriptionLabel_, DescriptionMemo}};
    int row = 0;
    for (const auto &[label, edit] : rows) {
        label->setBuddy(edit);
        FieldsLayout->addWidget(label, row, 0);
        FieldsLayout->addWidget(edit, row, 1);
        ++row;
    }
    // An empty hint leaves the tooltip unset. SetLanguage later resets DelButton's tooltip, while
    // the two create buttons keep none.
    auto button = [this](const char *name, const char *caption, const char *hint) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (*hint)
            b->setToolTip(QString::fromUtf8(hint));
        ButtonRow->addWidget(b);
        return b;
    };
    DelButton = button("DelButton", "Del", "Radera flera prisrader");
    CopyButton = button("CopyButton", "Kop", "Kopiera priser");
    CreateAllButton = button("CreateAllButton", "Skapa alla", "");
    CreateThisButton = button("CreateThisButton", "Skapa denna", "");
    ButtonRow->addStretch();
    connect(DelButton, &QPushButton::clicked, this, Reported([this] { DelClick(); }));
    connect(CopyButton, &QPushButton::clicked, this, Reported([this] { CopyClick(); }));
    connect(CreateAllButton, &QPushButton::clicked, this, Reported([this] { CreateAllClick(); }));
    connect(CreateThisButton, &QPushButton::clicked, this, Reported([this] { CreateThisClick(); }));
    setTabOrder(NameEdit, PerBoxEdit);
    setTabOrder(PerBoxEdit, DescriptionMemo);
    // The texts are set here and again in FormActivate, so a language change shows at the next
    // activation.
    SetLanguage();
    resize(460, 560);
}

void TPrisForm::SetLanguage()
{
    const bool english = GlobSettings.EngelskText;
    setWindowTitle(english ? QStringLiteral("Products and prices")
                           : QStringLiteral("Produkter och Priser"));
    codeLabel_->setText(english ? QStringLiteral("Product code") : QStringLiteral("ProduktKod"));
    nameLabel_->setText(english ? QStringLiteral("Name") : QStringLiteral("Namn"));
    unitLabel_->setText(english ? QStringLiteral("Sales unit") : QStringLiteral("Enhet"));
    descriptionLabel_->setText(english ? QStringLiteral("Description")
                                       : QStringLiteral("Beskrivning"));
    perBoxLabel_->setText(english ? QStringLiteral("No / box") : QStringLiteral("Antal per låda"));
    // Column 1, the period, keeps the title PriceWindow gave it.
    PriceGrid->SetColumnTitle(0, english ? QStringLiteral("Product code")
                                         : QStringLiteral("ProduktKod"));
    PriceGrid->SetColumnTitle(2, english ? QStringLiteral("Price 1") : QStringLiteral("Pris1"));
    PriceGrid->SetColumnTitle(3, english ? QStringLiteral("Price 2") : QStringLiteral("Pris2"));
    PickButton->setToolTip(english ? QStringLiteral("Choose product")
                                   : QStringLiteral("Välj produkt"));
    DelButton->setToolTip(english ? QStringLiteral("Delete multiple price lines")
                                  : QStringLiteral("Radera flera prisrader"));
    SlowFastButton->setToolTip(english
                                   ? QStringLiteral("Alternative when new price lines are created")
                                   : QStringLiteral("Alternativ när nya prisrader skapas"));
}

void TPrisForm::FormShow()
{
    PriceWindow::FormShow();
    // The create buttons are shown only when Gnd.Linjeproduktion is set. This is read on each
    // show, not on activation.
    CreateAllButton->setVisible(Gnd.Linjeproduktion);
    CreateThisButton->setVisible(Gnd.Linjeproduktion);
}

void TPrisForm::FormActivate()
{
    PriceWindow::FormActivate();
    SetLanguage();
}

bool TPrisForm::FormCloseQuery()
{
    // The close is never stopped here. An untouched new line or product is dropped, and any other
    // pending edit is posted.
    PostPending();
    return true;
}

int TPrisForm::ProduktPrisRader(const QString &IDP)
{
    // The status names the product being worked on, so CreateAllClick's long loop shows its
    // progress.
    SetStatus(QStringLiteral("Vänta ....... ") + IDP.trimmed());
    return brumeo::ProduktPrisRader(MastData->ADOConn, IDP);
}

void TPrisForm::CreateAllClick()
{
    // A product or price line typed and not yet stored is asked about
    // first: Cancel makes nothing and stores nothing.
    if (!SettleOpenEdits())
        return;
    WaitCursor wait;
    PostPending();
    SetStatus(QStringLiteral("Vänta ......."));
    // The codes are collected and the statement closed before the per-product commands run on the
    // same connection.
    std::vector<QString> products;
    {
        Statement s = MastData->ADOConn.prepare(
            QStringLiteral("SELECT ProduktKod FROM Produkter ORDER BY ProduktKod"));
        while (s.step())
            products.push_back(s.columnText(0));
    }
    int made = 0;
    // made sums the lines over all products. For example, products short of 2, 0 and 5 lines give
    // 7, and only a total of 0 brings the message.
    for (const QString &p : products)
        made += ProduktPrisRader(p);
    // Requery brings the new lines into the grid, and Last moves to the end.
    MastData->TbPris.Requery();
    MastData->TbPris.Last();
    SetStatus(QString());
    if (made == 0)
        ShowInfo(0, ProgramText("Alla produkter har redan prisrader för alla perioder.",
                                "Every product already has price lines for every period."));
}

void TPrisForm::CreateThisClick()
{
    const QString product = CurrentProduct();
    // Unlike CopyClick, the product is read first, so with no product nothing is asked about the
    // open edits.
    if (product.isEmpty() || !SettleOpenEdits())
        return;
    WaitCursor wait;
    PostPending();
    SetStatus(QStringLiteral("Vänta ......."));
    const int made = ProduktPrisRader(product);
    MastData->TbPris.Requery();
    MastData->TbPris.Last();
    SetStatus(QString());
    if (made == 0)
        ShowInfo(0, ProgramText("Produkten %1 har redan prisrader för alla perioder.",
                                "Product %1 already has price lines for every period.")
                        .arg(product));
}

void TPrisForm::CopyClick()
{
    if (!SettleOpenEdits())
        return;
    const QString product = CurrentProduct();
    if (product.isEmpty())
        return;
    // Edits are posted before the dialog, so it lists the stored lines.
    PostPending();
    const std::optional<PriceCopyChoice> choice =
        PrisCopyForm->Choose(MastData->ADOConn, product, CurrentPricePeriod());
    if (!choice)
        return;
    // The dialog refused what cannot be copied; the product's lines may
    // still have changed meanwhile.
    int copied = 0;
    // CopyPriceRows checks again itself, and a refusal shows the same text the dialog would have
    // shown.
    const PriceCopyOutcome outcome = CopyPriceRows(MastData->ADOConn, product, choice->From,
                                                   choice->To, choice->Target, &copied);
    if (outcome != PriceCopyOutcome::Copied) {
        ShowWarning(PriceCopyRefusal(outcome));
        return;
    }
    // Copied with zero lines means From..To held none of the product's lines; the grid is left as
    // it was.
    if (copied == 0) {
        ShowInfo(0, ProgramText("Produkten %1 har inga prisrader från %2 till %3: inget har "
                                "kopierats.",
                                "Product %1 has no price lines from %2 to %3: nothing was "
                                "copied.")
                        .arg(product, choice->From, choice->To));
        return;
    }
    // The grid is requeried and placed on the target, the first copied period.
    RequeryPricesAt(choice->Target);
}

void TPrisForm::DelClick()
{
    const QString product = CurrentProduct();
    if (product.isEmpty() || !SettleOpenEdits())
        return;
    PostPending();
    // With no price lines at all, the range dialog is skipped.
    if (!MastData->ADOConn
             .queryValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Pris WHERE ProduktKod = ?)"),
                         {product})
             .toBool()) {
        ShowInfo(0, ProgramText("Produkten %1 har inga prisrader att ta bort.",
                                "Product %1 has no price lines to delete.")
                        .arg(product));
        return;
    }
    const std::optional<PeriodRange> range =
        PrisDelForm->Choose(MastData->ADOConn, product, CurrentPricePeriod());
    if (!range)
        return;
    // The cursor goes back to the line before the range, as far as there
    // is one.
    Dataset &pris = MastData->TbPris;
    // The cursor moves to the range's first line and one back, and keep takes that line's period.
    // For example, lines P1..P5 and the range P3..P4 give keep P2.
    pris.Locate(QStringLiteral("TmSPeriod"), range->From);
    pris.Prior();
    const QString keep = CurrentPricePeriod();
    const int deleted = DeletePriceRows(MastData->ADOConn, product, range->From, range->To);
    // Close and Open reload TbPris so the deleted lines leave the grid. The cursor then returns to
    // keep when it is set.
    pris.Close();
    pris.Open();
    if (!keep.isEmpty())
        pris.Locate(QStringLiteral("TmSPeriod"), keep);
    // Zero deleted means the range held none of the product's lines; the message names the range
    // as typed.
    if (deleted == 0)
        ShowInfo(0, ProgramText("Produkten %1 har inga prisrader från %2 till %3: inget har "
                                "tagits bort.",
                                "Product %1 has no price lines from %2 to %3: nothing was "
                                "deleted.")
                        .arg(product, range->From, range->To));
}

} // namespace brumeo
