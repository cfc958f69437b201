/*
 * Shows a horizontal row of tool buttons, one for each entry of kButtons, that move through and
 * edit the dataset behind a data source. The constructor builds the buttons in table order and
 * stores each one in buttons_ at the index of its enum value. A click goes through BtnClick, which
 * runs the dataset action inside RunReported and then refreshes which buttons are enabled. The
 * private Link calls UpdateButtons whenever the dataset opens, changes, scrolls or changes its
 * editing state. ShowHints rebuilds every tooltip from the override hints, the language defaults
 * and the actsOn_ name.
 */
#include "platform/ui/dbnavigator.h"

#include "platform/db/dataset.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace brumeo {

namespace {

struct ButtonLook {
    NavigateBtn button;
    const char16_t *glyph;
    const char *swedishHint;
    const char *englishHint;
};

// Each enum value must appear here exactly once, because the constructor fills buttons_ only from
// this table and UpdateButtons uses every slot.
const ButtonLook kButtons[] = {
    {NavigateBtn::First, u"|\u25C0", "Första raden", "First record"},
    {NavigateBtn::Prior, u"\u25C0", "Föregående rad", "Prior record"},
    {NavigateBtn::Next, u"\u25B6", "Nästa rad", "Next record"},
    {NavigateBtn::Last, u"\u25B6|", "Sista raden", "Last record"},
    {NavigateBtn::Insert, u"+", "Ny rad", "Insert record"},
    {NavigateBtn::Delete, u"\u2212", "Radera raden", "Delete record"},
    {NavigateBtn::Edit, u"\u25B2", "Ändra raden", "Edit record"},
    {NavigateBtn::Post, u"\u2713", "Spara ändringen", "Post edit"},
    {NavigateBtn::Cancel, u"\u2717", "Ångra ändringen", "Cancel edit"},
    {NavigateBtn::Refresh, u"\u21BB", "Läs om", "Refresh data"},
};

// The enum's declared order gives the indexes 0 to 9, for example Last gives 3 and Refresh gives
// 9, which matches the ten entries of buttons_.
size_t slot(NavigateBtn button)
{
    return static_cast<size_t>(button);
}

} // namespace

// Sends every dataset notification it receives to UpdateButtons; the navigator owns it through
// link_, so it never outlives its owner.
class DbNavigator::Link : public DataLink {
public:
    explicit Link(DbNavigator &owner) : owner_(owner) {}
    void ActiveChanged() override { owner_.UpdateButtons(); }
    void DataSetChanged() override { owner_.UpdateButtons(); }
    void DataSetScrolled() override { owner_.UpdateButtons(); }
    void EditingChanged() override { owner_.UpdateButtons(); }

private:
    DbNavigator &owner_;
};

DbNavigator::DbNavigator(QWidget *parent) : QWidget(parent), link_(std::make_unique<Link>(*this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const ButtonLook &look : kButtons) {
        auto *button = new QToolButton(this);
        button->setText(QString::fromUtf16(look.glyph));
        // A click leaves the keyboard focus where it was instead of moving it to the button.
        button->setFocusPolicy(Qt::NoFocus);
        const NavigateBtn which = look.button;
        // which is captured by value, so each lambda keeps its own button after the loop moves on.
        connect(button, &QToolButton::clicked, this, [this, which] { BtnClick(which); });
        layout->addWidget(button);
        buttons_[slot(which)] = button;
        visible_.insert(which);
    }
    ShowHints();
    // With no data source, active is false, so every button starts disabled.
    UpdateButtons();
}

DbNavigator::~DbNavigator() = default;

void DbNavigator::showEvent(QShowEvent *event)
{
    // The program's language may have changed since the last showing.
    ShowHints();
    QWidget::showEvent(event);
}

void DbNavigator::ShowHints()
{
    for (const ButtonLook &look : kButtons) {
        const size_t i = slot(look.button);
        // hints_ may be shorter than the table; a slot past its end, or an empty entry, falls back
        // to the language default, so SetHints({"", "Back"}) overrides only Prior.
        const QString own = i < hints_.size() ? hints_[i] : QString();
        const QString hint =
            own.isEmpty() ? TextInLanguage(look.swedishHint, look.englishHint) : own;
        // With actsOn_ "Pris", the hint "Ny rad" becomes "Ny rad (Pris)".
        buttons_[i]->setToolTip(
            actsOn_.isEmpty() ? hint : hint + QStringLiteral(" (") + actsOn_ + QLatin1Char(')'));
    }
}

void DbNavigator::SetActsOn(const QString &What)
{
    if (What == actsOn_)
        return;
    actsOn_ = What;
    ShowHints();
}

void DbNavigator::SetDataSource(DataSource *source)
{
    link_->SetDataSource(source);
    // Re-enables the buttons for the new dataset, or disables them all when the source is null.
    UpdateButtons();
}

DataSource *DbNavigator::GetDataSource() const
{
    return link_->GetDataSource();
}

void DbNavigator::SetVisibleButtons(const std::set<NavigateBtn> &buttons)
{
    // Buttons left out of the set are only hidden; BtnClick still runs their actions.
    visible_ = buttons;
    for (const ButtonLook &look : kButtons)
        buttons_[slot(look.button)]->setVisible(visible_.count(look.button) > 0);
}

void DbNavigator::SetHints(const QStringList &hints)
{
    hints_.assign(hints.begin(), hints.end());
    ShowHints();
}

bool DbNavigator::ConfirmDeletion()
{
    // Only Ok counts as yes; Cancel or any other result keeps the row.
    return MessageDlg(TextInLanguage("Radera raden?", "Delete record?"), MsgDlgType::Confirmation,
                      {ModalResult::Ok, ModalResult::Cancel})
           == ModalResult::Ok;
}

QToolButton *DbNavigator::Button(NavigateBtn button) const
{
    return buttons_[slot(button)];
}

void DbNavigator::UpdateButtons()
{
    Dataset *ds = link_->DataSet();
    const bool active = ds && ds->Active();
    const bool editing =
        active && (ds->State() == DatasetState::Edit || ds->State() == DatasetState::Insert);
    const bool canModify = active && ds->CanModify();
    // For example, RecNo 1 of 5 disables First and Prior, and RecNo 5 of 5 makes atEnd true, which
    // disables Next and Last.
    const bool atStart = !active || ds->Bof() || ds->RecNo() <= 1;
    const bool atEnd = !active || ds->Eof() || ds->RecNo() >= ds->RecordCount();
    const bool browsing = active && !editing;
    auto enable = [this](NavigateBtn button, bool on) { buttons_[slot(button)]->setEnabled(on); };
    enable(NavigateBtn::First, active && !atStart);
    enable(NavigateBtn::Prior, active && !atStart);
    enable(NavigateBtn::Next, active && !atEnd);
    enable(NavigateBtn::Last, active && !atEnd);
    enable(NavigateBtn::Insert, canModify);
    // ds is read only after canModify is true, which needs an active and so non-null dataset.
    enable(NavigateBtn::Delete, canModify && !ds->IsEmpty());
    // On a writable dataset, Edit is enabled only while browsing, and Post and Cancel only while
    // editing.
    enable(NavigateBtn::Edit, canModify && browsing);
    enable(NavigateBtn::Post, canModify && editing);
    enable(NavigateBtn::Cancel, canModify && editing);
    enable(NavigateBtn::Refresh, active);
}

bool DbNavigator::BtnClick(NavigateBtn button)
{
    Dataset *ds = link_->DataSet();
    // With no open dataset, neither BeforeAction nor OnClick runs and the buttons stay as they
    // are.
    if (!ds || !ds->Active())
        return false;
    // A throw from BeforeAction, the action or OnClick skips the remaining steps; done is what
    // RunReported reports.
    const bool done = RunReported([&] {
        if (BeforeAction)
            BeforeAction(*this, button);
        switch (button) {
        case NavigateBtn::First:
            ds->First();
            break;
        case NavigateBtn::Prior:
            ds->Prior();
            break;
        case NavigateBtn::Next:
            ds->Next();
            break;
        case NavigateBtn::Last:
            ds->Last();
            break;
        case NavigateBtn::Insert:
            ds->Insert();
            break;
        case NavigateBtn::Edit:
            ds->Edit();
            break;
        case NavigateBtn::Post:
            ds->Post();
            break;
        case NavigateBtn::Cancel:
            ds->Cancel();
            break;
        case NavigateBtn::Refresh:
            ds->Refresh();
            break;
        case NavigateBtn::Delete:
            // Declining the question throws SilentAbort before Delete and OnClick run; with
            // ConfirmDelete false, no question is asked.
            if (ConfirmDelete && !ConfirmDeletion())
                throw SilentAbort{};
            ds->Delete();
            break;
        }
        if (OnClick)
            OnClick(*this, button);
    });
    // Runs after success and failure alike, since a failed action may still have moved or changed
    // the dataset.
    UpdateButtons();
    return done;
}

} // namespace brumeo
