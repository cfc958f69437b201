/*
 * A window for the settings of the installation. It edits the shared GlobSettings in three tabbed
 * pages: settings for new plans, paper orientation, and read-only facts about the computer.
 * LoadControls fills the controls from GlobSettings when the window is shown. Each edited field
 * then writes back into GlobSettings through TakeField as it is left, and each radio group writes
 * back when clicked. shownSettings_ keeps a formatted snapshot of what the window reflects, which
 * FormActivate compares against. Closing writes the settings file only when saveFlag_ was set by
 * Spara, and only after every field and the place have been taken without error.
 */
#include "shell/systform.h"

#include "core/planfile/fileerror.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/time/climatefiles.h"
#include "platform/text/formatsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/spinedit.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/uilanguage.h"
#include "platform/ui/validateonexit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace brumeo {

// The window's instance, through which the rest of the program reaches it.
FormInstance<TSysForm> SysForm;

namespace {

// Shorthand that picks the Swedish or English caption through ProgramText.
QString Text(const char *swedish, const char *english)
{
    return ProgramText(swedish, english);
}

// A group of radio buttons with their ids, laid out in a box of its own.
QButtonGroup *RadioGroup(QWidget *owner, QLayout *into, const QString &title,
                         std::initializer_list<std::pair<QString, int>> items)
{
    // The box is a child widget of owner, but the QButtonGroup is only a QObject owned by owner:
    // it makes the radios exclusive and maps each one to its id.
    auto *box = new QGroupBox(title, owner);
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    for (const auto &[caption, id] : items) {
        auto *radio = new QRadioButton(caption, box);
        // The id given here is what checkedId later returns, so TakeRadioGroups stores it as it
        // is; choosing "week m²" gives 7.
        group->addButton(radio, id);
        column->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

// An id with no button changes nothing: ComparisonDays of 30 checks no radio in a fresh group, so
// checkedId stays -1 and TakeRadioGroups keeps the 30.
void Check(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id))
        button->setChecked(true);
}

QString SeparatorText(QChar c)
{
    // Shows the character together with its code, so a space or other invisible separator can be
    // told apart: a comma gives "','  (44)".
    return QStringLiteral("'%1'  (%2)").arg(c).arg(c.unicode());
}

} // namespace

TSysForm::TSysForm(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("SysForm"));
    // The settings of the installation are not a window of the plan.
    SetInWindowList(false);
    SetPlanBound(false);
    // The captions take the language of the settings at start; a change of
    // the language shows at the next start.
    setWindowTitle(Text("Systeminställningar", "System settings"));
    // Below the heading, the page control takes all spare height (stretch 1), and the button row
    // sits at the bottom.
    auto *layout = new QVBoxLayout(this);
    auto *heading =
        new QLabel(Text("Inställningar för nya planer", "Settings for new plans"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    PageControl1 = new PageControl(this);
    layout->addWidget(PageControl1, 1);
    // The pages are built in tab order; each build fills the member pointers that the rest of the
    // constructor wires up.
    BuildNewPlansPage();
    BuildPaperPage();
    BuildComputerPage();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SaveButton = new QPushButton(Text("&Spara", "&Save"), this);
    CancelButton = new QPushButton(Text("&Avbryt", "E&xit"), this);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(SaveButton, &QPushButton::clicked, this, Reported([this] { SaveClick(); }));
    connect(CancelButton, &QPushButton::clicked, this, Reported([this] { CancelClick(); }));
    // Avbryt gives up a refused text, as Escape does: it is not checked on
    // the way to the button.
    MarkAsCancelling(CancelButton);

    typed_ = new TypedFields(this);
    // Every plain line edit is checked when left: its text goes through TakeField into
    // GlobSettings. Only an accepted text is reported to typed_ as taken, so a refused one still
    // counts as typed.
    for (const auto &[edit, field] : edits_) {
        typed_->Watch({edit});
        // The init-captures are needed because structured bindings cannot be captured directly
        // before C++20; each lambda keeps its own edit and field.
        ExitValidator::Attach(edit, [this, edit = edit, field = field] {
            const bool taken = TakeField(edit, field, edit->text());
            if (taken)
                typed_->Taken(edit);
            return taken;
        });
    }
    // The combo box is watched like the line edits, but it is not in edits_ because its text comes
    // from currentText.
    typed_->Watch({Temperaturfil});
    ExitValidator::Attach(Temperaturfil, [this] {
        // The combo box's edit is never left on its own: its width is
        // checked with the combo box.
        const bool taken = TextWidthKept(*Temperaturfil->lineEdit())
                           && TakeField(Temperaturfil, GlobSettingField::Temperaturfil,
                                        Temperaturfil->currentText());
        if (taken)
            typed_->Taken(Temperaturfil);
        return taken;
    });
    // The spin box's number is turned into text, so the time zone passes the same TakeGlobSetting
    // check as the typed fields. It is not watched by typed_.
    ExitValidator::Attach(TidZon, [this] {
        return TakeField(TidZon, GlobSettingField::TidZon, QString::number(TidZon->Value()));
    });
    // The language box is written to GlobSettings at once, without any exit check. The note shows
    // whenever the choice differs from the language the program runs in now, e.g. unchecked while
    // running in English.
    connect(EngelskText, &QCheckBox::toggled, this, Reported([this](bool on) {
                GlobSettings.EngelskText = on;
                shownSettings_ = FormatGlobSettings(GlobSettings);
                LanguageNote->setVisible(on != UiEnglish());
            }));
    // A click in any of the six groups re-reads all of them, not just the one clicked.
    for (QButtonGroup *group : {MallTypGroup, ComparisonGroup, ArealplanGroup, VeckoplanGroup,
                                FyraVeckorGroup, PlanteringGroup})
        connect(group, &QButtonGroup::idClicked, this,
                Reported([this](int) { TakeRadioGroups(); }));
    resize(640, 720);
}

void TSysForm::BuildNewPlansPage()
{
    TabNewPlans = new QWidget;
    PageControl1->addTab(TabNewPlans, Text("&Nya planer", "&New plans"));
    auto *page = new QVBoxLayout(TabNewPlans);
    auto *form = new QFormLayout;
    page->addLayout(form);
    // Each edit gets a width limit and is recorded in edits_ in the form's order, which is the
    // order that the exit checks and TakeAllFields use.
    const auto edit = [&](const char *sw, const char *en, QLineEdit *&control,
                          GlobSettingField field, int maxLength) {
        control = new QLineEdit(TabNewPlans);
        LimitTextWidth(*control, maxLength);
        edits_.emplace_back(control, field);
        form->addRow(Text(sw, en), control);
    };
    edit("&Tidsaxelns startpunkt", "Start of &time axis", AxisStart, GlobSettingField::AxisStart,
         8);
    edit("Tidsaxelns &längd", "&Length of time axis", AxisLength, GlobSettingField::AxisLength, 5);
    edit("Nya planers sta&rtpunkt", "Sta&rt of new plans", NewPlanStart,
         GlobSettingField::NewPlanStart, 8);
    edit("N&ya planers längd", "Length of ne&w plans", NewPlanLength,
         GlobSettingField::NewPlanLength, 9);
    edit("&Valutabeteckning", "C&urrency", Valuta, GlobSettingField::Valuta, 3);
    // NoInsert keeps typed names out of the item list. The list holds only the climate files found
    // by LoadControls, while any other typed name stays as the edit text.
    Temperaturfil = new QComboBox(TabNewPlans);
    Temperaturfil->setEditable(true);
    Temperaturfil->setInsertPolicy(QComboBox::NoInsert);
    LimitTextWidth(*Temperaturfil->lineEdit(), 64);
    form->addRow(Text("Te&mperaturfil", "Time and cli&mate file"), Temperaturfil);
    edit("&Backupställe", "&Backup directory", BackupDir, GlobSettingField::BackupDir, 64);
    EngelskText = new QCheckBox(Text("&Engelsk text", "&English text"), TabNewPlans);
    form->addRow(QString(), EngelskText);
    // The windows take their texts when they are made, at start: a change of
    // language says when it shows.
    LanguageNote = new QLabel(UiText("Språkbytet gäller från nästa start av programmet.",
                                     "The change of language takes effect at the next start of "
                                     "the program."),
                              TabNewPlans);
    LanguageNote->setObjectName(QStringLiteral("LanguageNote"));
    LanguageNote->setWordWrap(true);
    // Hidden until LoadControls or the language box decides whether it applies.
    LanguageNote->hide();
    form->addRow(QString(), LanguageNote);
    edit("&Ort:", "Pl&ace:", Ort, GlobSettingField::Ort, 20);
    TidZon = new SpinEdit(TabNewPlans);
    // Whole hours from -12 to 12, the same values that TakeField passes on as text.
    TidZon->SetRange(-12, 12);
    form->addRow(Text("Tids&zon (tidsdifferans i timmar från nollmeridianen)",
                      "Time &zone (hours from the prime meridian)"),
                 TidZon);
    form->addRow(QString(), new QLabel(Text("(+ = Öster, - Väster, Sverige = +1)",
                                            "(+ = east, - west, Sweden = +1)"),
                                       TabNewPlans));
    edit("Planeringsperioder per &år", "Planning periods per &year", PeriodsPerYear,
         GlobSettingField::PeriodsPerYear, 9);
    form->addRow(QString(), new QLabel(Text("(53 = veckoplanering, 12= månad, 366=dag)",
                                            "(53 = weeks, 12 = months, 366 = days)"),
                                       TabNewPlans));
    edit("Lat&itud", "Lat&itude", Latitud, GlobSettingField::Latitud, 20);
    edit("Lon&gitud", "Lon&gitude", Longitud, GlobSettingField::Longitud, 20);

    auto *groups = new QHBoxLayout;
    page->addLayout(groups);
    // The ids 0 to 2 become MallTyp. The comparison ids are day counts (1, 7, 365) and are stored
    // directly as ComparisonDays.
    MallTypGroup = RadioGroup(TabNewPlans, groups,
                              Text("Odlingsmallar när omgångar skapas", "Growing patterns"),
                              {{Text("används ej", "Not used"), 0},
                               {Text("slutvecka anges", "Choose harvest week"), 1},
                               {Text("startvecka anges", "Choose start week"), 2}});
    ComparisonGroup = RadioGroup(TabNewPlans, groups, Text("Jämförelseperiod", "Comparison period"),
                                 {{Text("dygns m²", "day m²"), 1},
                                  {Text("vecko m²", "week m²"), 7},
                                  {Text("års m²", "year m²"), 365}});
    page->addStretch();
}

void TSysForm::BuildPaperPage()
{
    TabPaper = new QWidget;
    PageControl1->addTab(TabPaper, Text("&Pappersorientering", "&Paper orientation"));
    auto *page = new QVBoxLayout(TabPaper);
    const auto group = [&](const char *sw, const char *en) {
        // Portrait is id 1 and landscape id 0, matching Check(…, Portrait ? 1 : 0) in LoadControls
        // and checkedId() == 1 in TakeRadioGroups.
        return RadioGroup(TabPaper, page, Text(sw, en),
                          {{Text("Stående", "Portrait"), 1}, {Text("Liggande", "Landscape"), 0}});
    };
    ArealplanGroup = group("Arealplan", "Area plan");
    VeckoplanGroup = group("Försäljn.plan per vecka", "Sales plan per week");
    FyraVeckorGroup = group("Försälnj.plan 4 veckors", "Sales plan per 4 weeks");
    PlanteringGroup = group("Planteringslista", "Planting list");
    page->addStretch();
}

void TSysForm::BuildComputerPage()
{
    TabComputer = new QWidget;
    PageControl1->addTab(TabComputer, Text("&Datorns inställningar", "&Computer settings"));
    auto *grid = new QGridLayout(TabComputer);
    const auto row = [&](int r, const char *sw, const char *en, QLabel *&value) {
        grid->addWidget(new QLabel(Text(sw, en), TabComputer), r, 0);
        value = new QLabel(TabComputer);
        // The values are selectable so the grower can copy them; they are filled by
        // ShowComputerFacts.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addWidget(value, r, 1);
    };
    row(0, "Decimalseparator.....:", "Decimal separator.....:", DecimalSeparator);
    row(1, "Tusentalsseparator..:", "Thousands separator..:", ThousandSeparator);
    row(2, "Windowsversion", "Windows version", WindowsVersion);
    row(3, "Operativsystem", "Operating system", OperatingSystem);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
}

// ---- Showing -----------------------------------------------------------------

void TSysForm::FormShow()
{
    // After loading, every field is marked as taken, so none counts as typed until the grower
    // changes it.
    LoadControls();
    typed_->AllTaken();
    PageControl1->SetActivePage(TabNewPlans);
    AxisStart->setFocus();
}

void TSysForm::FormActivate()
{
    // Coming back to the window shows what changed elsewhere meanwhile (a
    // plan opened writes the recent list), but for the fields typed into and
    // not yet left: they keep what the grower typed. A return from one of
    // its own message boxes leaves what is typed as it is.
    GlobSettingsType settings = GlobSettings;
    // A filled copy is compared because LoadControls fills GlobSettings before taking its
    // snapshot. Comparing the unfilled settings would report a change on every activation.
    FillEmptySettings(settings);
    if (FormatGlobSettings(settings) != shownSettings_)
        typed_->Refill([this] { LoadControls(); });
}

void TSysForm::LoadControls()
{
    // Empty settings are filled in GlobSettings itself, not only in the controls.
    FillEmptySettings(GlobSettings);
    for (const auto &[edit, field] : edits_)
        edit->setText(GlobSettingText(GlobSettings, field));
    Temperaturfil->clear();
    // The list is rebuilt from the files under StartDir on every load. The edit text is set
    // afterwards, so it shows the setting even when that file is not in the list.
    Temperaturfil->addItems(ClimateFileNames(StartDir));
    Temperaturfil->setEditText(GlobSettingText(GlobSettings, GlobSettingField::Temperaturfil));
    TidZon->SetValue(GlobSettings.TidZon);
    EngelskText->setChecked(GlobSettings.EngelskText);
    LanguageNote->setVisible(GlobSettings.EngelskText != UiEnglish());
    Check(MallTypGroup, GlobSettings.MallTyp);
    Check(ComparisonGroup, GlobSettings.ComparisonDays);
    for (const auto &[group, which] : OrientationGroups())
        Check(group, Portrait(GlobSettings, which) ? 1 : 0);
    ShowComputerFacts();
    // The snapshot that FormActivate compares against on the next activation.
    shownSettings_ = FormatGlobSettings(GlobSettings);
}

std::array<std::pair<QButtonGroup *, PortraitSetting>, 4> TSysForm::OrientationGroups() const
{
    // The single mapping of orientation groups to settings, shared by loading and taking so both
    // treat the same four groups alike.
    return {{{ArealplanGroup, PortraitSetting::Arealplan},
             {VeckoplanGroup, PortraitSetting::Veckoplan},
             {FyraVeckorGroup, PortraitSetting::FyraVeckor},
             {PlanteringGroup, PortraitSetting::Plantering}}};
}

void TSysForm::ShowComputerFacts()
{
    const FormatSettings &fs = CurrentFormatSettings();
    DecimalSeparator->setText(SeparatorText(fs.DecimalSeparator));
    ThousandSeparator->setText(SeparatorText(fs.ThousandSeparator));
    // A fixed text: there is no Windows version to show on this platform.
    WindowsVersion->setText(
        Text("finns inte här: programmet körs på Linux", "none here: the program runs on Linux"));
    OperatingSystem->setText(
        QStringLiteral("%1 (%2 %3)")
            .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion()));
}

// ---- Taking the settings -------------------------------------------------------

bool TSysForm::TakeField(QWidget *control, GlobSettingField field, const QString &text)
{
    // An empty error means the text was accepted. The snapshot is refreshed either way, so it
    // follows whatever GlobSettings now holds.
    const QString error = TakeGlobSetting(GlobSettings, field, text);
    shownSettings_ = FormatGlobSettings(GlobSettings);
    if (error.isEmpty())
        return true;
    // Switches to the page that holds the refused control, so the message and the focus land where
    // the grower can see them.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(control))
            PageControl1->SetActivePage(PageControl1->widget(i));
    SystemMessageBox(error, QApplication::applicationName(), {ModalResult::Ok}, MsgDlgType::Error);
    control->setFocus();
    // The combo box is no QLineEdit, so for it the cast gives null and nothing is selected.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    return false;
}

bool TSysForm::TakeAllFields()
{
    // Latitude and longitude are checked by the save itself, with its own
    // messages. The kind of plan is taken first: the start points are
    // periods of the kind chosen.
    if (!TextWidthKept(*PeriodsPerYear)
        || !TakeField(PeriodsPerYear, GlobSettingField::PeriodsPerYear, PeriodsPerYear->text()))
        return false;
    for (const auto &[edit, field] : edits_)
        if (!TextWidthKept(*edit)
            || (edit != Latitud && edit != Longitud && !TakeField(edit, field, edit->text())))
            return false;
    return TextWidthKept(*Temperaturfil->lineEdit())
           && TakeField(Temperaturfil, GlobSettingField::Temperaturfil, Temperaturfil->currentText())
           && TakeField(TidZon, GlobSettingField::TidZon, QString::number(TidZon->Value()));
}

void TSysForm::TakeRadioGroups()
{
    // With none chosen a setting keeps its value.
    if (MallTypGroup->checkedId() >= 0)
        GlobSettings.MallTyp = static_cast<std::uint8_t>(MallTypGroup->checkedId());
    if (ComparisonGroup->checkedId() >= 0)
        GlobSettings.ComparisonDays = ComparisonGroup->checkedId();
    for (const auto &[group, which] : OrientationGroups())
        if (group->checkedId() >= 0)
            SetPortrait(GlobSettings, which, group->checkedId() == 1);
    shownSettings_ = FormatGlobSettings(GlobSettings);
}

// ---- Closing -------------------------------------------------------------------

void TSysForm::SaveClick()
{
    // The flag is read by FormCloseQuery, which decides whether the file is written.
    saveFlag_ = true;
    CloseForm();
}

void TSysForm::CancelClick()
{
    saveFlag_ = false;
    CloseForm();
}

bool TSysForm::FormKeyDown(QKeyEvent &event)
{
    // Returning false leaves every other key to the window's usual handling.
    if (event.key() != Qt::Key_Escape)
        return false;
    CancelClick();
    return true;
}

bool TSysForm::FormCloseQuery()
{
    // The window's own close button acts as the last button pressed.
    if (!saveFlag_)
        return true;
    // What is typed into the field that has the focus counts, as if it had
    // been left, whether "Spara" or the close button closes: the file is
    // written with what the window shows.
    if (isVisible() && !TakeAllFields())
        return false;
    // Latitude, longitude and time zone are checked together and stored in GlobSettings. An error
    // keeps the window open.
    const QString error = TakePlaceForSave(GlobSettings, Latitud->text(), Longitud->text(),
                                           QString::number(TidZon->Value()));
    if (!error.isEmpty()) {
        SystemMessageBox(error, QApplication::applicationName());
        return false;
    }
    try {
        // A failed write is shown and the window stays open, so the grower can try again or
        // cancel.
        WriteGlobSettings();
    } catch (const FileError &e) {
        SystemMessageBox(e.message(), QApplication::applicationName(), {ModalResult::Ok},
                         MsgDlgType::Error);
        return false;
    }
    return true;
}

} // namespace brumeo
