/*
 * Edits Gnd, the plan header of the open plan, in a four-page window covering the planning period,
 * settings, economy and folders. Showing the window loads every control from Gnd and marks all
 * fields taken. Leaving a field runs its check, which stores into Gnd; WriteStored then writes the
 * header at once and undoes Gnd if the write throws. TypedFields tracks which fields hold untaken
 * typing, so that Escape, reactivation and number display keep or give up that typing. Closing
 * runs every check with its message boxes held back, writes the header once, and, if a field was
 * refused, shows one combined box that lets the user mend it or close without it.
 */
#include "shell/settingsform.h"

#include "core/messages.h"
#include "core/model/plancaption.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/installfile.h"
#include "core/planfile/planheader.h"
#include "core/time/budgetperiods.h"
#include "core/time/climatefiles.h"
#include "core/time/periods.h"
#include "core/time/periodwords.h"
#include "core/time/timeaxis.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"
#include "platform/ui/application.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/textwidth.h"
#include "platform/ui/typedfields.h"
#include "platform/ui/validateonexit.h"
#include "shell/mainform.h"
#include "shell/planperiodchecks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>

namespace brumeo {

// This is the single instance; TMainForm::Grunddata1Click shows it only when it exists.
FormInstance<TSettingsForm> SettingsForm;

namespace {

const QString kNumberMask = QStringLiteral("!999999;0; ");

// Builds an editable period combo whose typed text never becomes a list item: with NoInsert,
// Return does not add the typed period to the list.
QComboBox *PeriodCombo(QWidget *parent, int rows)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // No completion: Return on a period shown selected (the field entered
    // by Tab, or given back by Escape) would replace it by the completion of
    // an empty prefix, the time axis's first period, which the window then
    // took as the field was left or the window closed.
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(rows);
    return combo;
}

MaskEdit *NumberEdit(QWidget *parent)
{
    auto *edit = new MaskEdit(parent);
    edit->SetEditMask(kNumberMask);
    return edit;
}

// Returns the text of every time-axis period in axis order. The axis is indexed from 1 to
// TimeAxisCount(), so the loop starts at 1; an empty axis gives an empty list.
QStringList AxisPeriodTexts()
{
    QStringList texts;
    const int count = TimeAxisCount();
    texts.reserve(count);
    for (int i = 1; i <= count; ++i)
        texts.append(PeriodCodeToText(TimeAxis[i].W));
    return texts;
}

// Filling an empty list makes its first item current, so the wanted text is set last. That text
// does not have to be one of the items.
void FillPeriodCombo(QComboBox *combo, const QStringList &items, const QString &text)
{
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

// Gives the fixed-point text of a number with the given decimals. LoadControls shows this form,
// and StoreReal compares against it to tell an untouched field from a typed one.
QString RealText(double value, int digits)
{
    return FloatToStrF(value, FloatFormat::Fixed, 7, digits);
}

// The plan header holds the x-scale in one byte.
constexpr int kLargestXScale = 255;

// Gives the largest x-scale the plan length allows: 405 divided by the length, kept between 1 and
// one byte. A plan of 53 periods gives 405/53 = 7; a zero length counts as 1, which gives 405,
// clamped to 255.
int MaxXScale()
{
    return std::clamp(405 / std::max<int>(Gnd.PlanLength, 1), 1, kLargestXScale);
}

// Gives the largest crop length the current x-scale allows: 260 divided by the scale, never above
// 320. A scale of 1 gives 260 and a scale of 2 gives 130; a zero scale counts as 1.
int MaxCropLength()
{
    return std::min(320, 260 / std::max<int>(Gnd.XSkala, 1));
}

} // namespace

// The pages are built in tab order (plan, settings, economy, folders), and SetEnglishCaptions
// renames them by tab indexes 0 to 3. FormCreate runs last because it wires up the controls the
// pages create.
TSettingsForm::TSettingsForm(QWidget *parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("Inställningar för aktuell plan"));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new PageControl(this);
    layout->addWidget(PageControl1);
    BuildPlanPage();
    BuildSettingsPage();
    BuildEconomyPage();
    BuildDirsPage();
    FormCreate();
}

void TSettingsForm::BuildPlanPage()
{
    TabPlan = new QWidget;
    PageControl1->addTab(TabPlan, QStringLiteral("Planeringsperiod"));
    auto *form = new QFormLayout(TabPlan);
    Edit10 = new QLineEdit(TabPlan);
    LimitTextWidth(*Edit10, 40);
    ComboBox3 = new QComboBox(TabPlan);
    // The index of the chosen item is stored as Gnd.Produktionstyp, so the order of these eight
    // items is the stored code. SetEnglishCaptions renames them by the same indexes.
    ComboBox3->addItems({QStringLiteral("Blandad"), QStringLiteral("Krukväxter"),
                         QStringLiteral("Växthusgrönsaker"), QStringLiteral("Snittblommor"),
                         QStringLiteral("Frilandsgrönsaker"), QStringLiteral("Skogspl. täckrot"),
                         QStringLiteral("Skogspl. barrot"), QStringLiteral("Stickl. från mpl.")});
    CheckBox1 = new QCheckBox(QStringLiteral("Linjeproduktion"), TabPlan);
    ComboBox1 = PeriodCombo(TabPlan, 20);
    MaskEdit1 = NumberEdit(TabPlan);
    // The last planning period is only shown: CalcSista computes it from the start and the length.
    Edit2 = new QLineEdit(TabPlan);
    Edit2->setEnabled(false);
    ComboBox2 = PeriodCombo(TabPlan, 10);
    MaskEdit2 = NumberEdit(TabPlan);
    MaskEdit3 = NumberEdit(TabPlan);
    MaskEdit4 = NumberEdit(TabPlan);
    auto *xRow = new QHBoxLayout;
    xRow->addWidget(MaskEdit3);
    xRow->addWidget(new QLabel(QStringLiteral("pixel"), TabPlan));
    Label6 = new QLabel(TabPlan);
    Label7 = new QLabel(TabPlan);
    Label8 = new QLabel(TabPlan);
    Label9 = new QLabel(TabPlan);
    Label10 = new QLabel(TabPlan);
    // Labels 9 and 10 carry the broken start-month and end-month warnings that ShowBudgetPeriods
    // sets.
    for (QLabel *l : {Label9, Label10})
        l->setStyleSheet(QStringLiteral("color: red"));
    Label29 = new QLabel(TabPlan);
    form->addRow(QStringLiteral("Företagsnamn"), Edit10);
    form->addRow(QStringLiteral("Produktionstyp"), ComboBox3);
    form->addRow(QString(), CheckBox1);
    form->addRow(QStringLiteral("Första planeringsperiod"), ComboBox1);
    form->addRow(QStringLiteral("Antal perioder i planen"), MaskEdit1);
    form->addRow(QStringLiteral("Sista planeringsperiod"), Edit2);
    form->addRow(QStringLiteral("Bränsle till tomma ytor fr.o.m"), ComboBox2);
    form->addRow(QStringLiteral("Antal perioder på bildskärmen"), MaskEdit2);
    // This row's field is a layout, not a widget, so labelForField cannot find its caption;
    // SetEnglishCaptions finds it by its Swedish text instead.
    form->addRow(QStringLiteral("X-skala "), xRow);
    form->addRow(QStringLiteral("Maximal kulturlängd"), MaskEdit4);
    // These rows have no caption and hold the three budget lines (6 to 8), the month warnings (9,
    // 10) and the planning type (29).
    for (QLabel *l : {Label6, Label7, Label8, Label9, Label10, Label29})
        form->addRow(l);
}

void TSettingsForm::BuildSettingsPage()
{
    TabSettings = new QWidget;
    PageControl1->addTab(TabSettings, QStringLiteral("Inställningar"));
    auto *box = new QVBoxLayout(TabSettings);
    auto *form = new QFormLayout;
    // The climate file combo is editable, so a stored name that is not among the files found can
    // still be shown and kept; NoInsert keeps the list to the files found.
    ComboBox6 = new QComboBox(TabSettings);
    ComboBox6->setEditable(true);
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    Latitud = new QLineEdit(TabSettings);
    Longitud = new QLineEdit(TabSettings);
    form->addRow(QStringLiteral("Temperaturfil"), ComboBox6);
    for (const char16_t *line :
         {u"Ändring av temperaturfil här påverkar", u"endast nya veckor som görs på tidsaxeln.",
          u"Ska redan upplagda veckor ändras måste",
          u"temperaturfil ändras under Systeminställningar."})
        form->addRow(new QLabel(QString::fromUtf16(line), TabSettings));
    form->addRow(QStringLiteral("Latitud"), Latitud);
    form->addRow(QStringLiteral("Longitud"), Longitud);
    box->addLayout(form);
    // Builds one titled group of radio buttons whose ids are the values stored in Gnd.
    // StoreRadioGroups therefore reads checkedId() directly, and LoadControls checks
    // button(value). Every click runs RadioGroupClick.
    auto group = [&](const QString &title, QButtonGroup *&buttons,
                     std::initializer_list<std::pair<const char16_t *, int>> items) {
        auto *g = new QGroupBox(title, TabSettings);
        auto *v = new QVBoxLayout(g);
        buttons = new QButtonGroup(this);
        for (const auto &[caption, id] : items) {
            auto *radio = new QRadioButton(QString::fromUtf16(caption), g);
            buttons->addButton(radio, id);
            v->addWidget(radio);
        }
        connect(buttons, &QButtonGroup::idClicked, this,
                Reported([this](int) { RadioGroupClick(); }));
        box->addWidget(g);
    };
    group(QStringLiteral("Odlingsmallar när omgångar skapas"), MallTypGroup,
          {{u"används ej", 0},
           {u"slutvecka anges", 1},
           {u"startvecka anges", 2},
           {u"slutvecka/sista rad kulturtid", 3},
           {u"Marvo, utvecklingstid", 4}});
    // The ids are the days of the comparison period (1, 7 or 365) and are stored as
    // Gnd.ComparisonDays.
    group(QStringLiteral("Jämförelseperiod"), ComparisonGroup,
          {{u"dygns m²", 1}, {u"vecko m²", 7}, {u"års m²", 365}});
    // Id 1 stands for linear and id 0 for circular; LoadControls maps Gnd.Linjar onto these ids.
    group(QStringLiteral("Planeringsmodell"), ModelGroup, {{u"Linjär", 1}, {u"Cirkulär", 0}});
}

void TSettingsForm::BuildEconomyPage()
{
    TabEconomy = new QWidget;
    PageControl1->addTab(TabEconomy, QStringLiteral("Ekonomi"));
    auto *grid = new QGridLayout(TabEconomy);
    grid->addWidget(
        new QLabel(QStringLiteral("Täckningsbidragskrav  (används vid prisanalys)"), TabEconomy), 0,
        0, 1, 3);
    int row = 1;
    // Adds one grid row: a caption that is the edit's buddy, the edit, and a unit label. The unit
    // label is either a given one, whose text ShowUnitLabels keeps current, or a fixed one made
    // from unitText.
    auto add = [&](const QString &caption, QLineEdit *&edit, QLabel *unit,
                   const QString &unitText) {
        edit = new QLineEdit(TabEconomy);
        auto *label = new QLabel(caption, TabEconomy);
        label->setBuddy(edit); // names the field in its messages
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        QLabel *u = unit ? unit : new QLabel(unitText, TabEconomy);
        grid->addWidget(u, row, 2);
        ++row;
    };
    Label33 = new QLabel(TabEconomy);
    Label34 = new QLabel(TabEconomy);
    Label35 = new QLabel(TabEconomy);
    Label36 = new QLabel(TabEconomy);
    Label37 = new QLabel(TabEconomy);
    // The rows follow display order, not TBKrav order: greenhouse vegetables are element 2 and
    // field vegetables element 1, the same mapping FormCreate, LoadControls and StoreEconomy use.
    add(QStringLiteral("för krukväxter och snittblommor"), Edit3, Label33, {});
    add(QStringLiteral("för växthusgrönsaker"), Edit4, Label34, {});
    add(QStringLiteral("för frilandsgrönsaker"), Edit5, Label35, {});
    add(QStringLiteral("för skogsplantor täckrot"), Edit6, Label36, {});
    add(QStringLiteral("för skogsplantor barrot"), Edit7, Label37, {});
    add(QStringLiteral("Ränta på driftskapital\ni bidragskalkyler"), Edit8, nullptr,
        QStringLiteral("%"));
    add(QStringLiteral("Valutabeteckning"), Edit9, nullptr, {});
    LimitTextWidth(*Edit9, 3);
    add(QStringLiteral("Normal kulturbeläggning"), Edit11, nullptr, QStringLiteral("dagar per år"));
}

void TSettingsForm::BuildDirsPage()
{
    TabDirs = new QWidget;
    PageControl1->addTab(TabDirs, QStringLiteral("Sökvägar"));
    auto *box = new QVBoxLayout(TabDirs);
    auto *g = new QGroupBox(QStringLiteral("BildMapp"), TabDirs);
    auto *v = new QVBoxLayout(g);
    // The model lists directories only, without . and .., and the view keeps only the name column
    // visible.
    dirModel_ = new QFileSystemModel(this);
    dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    DirectoryListBox2 = new QTreeView(g);
    DirectoryListBox2->setModel(dirModel_);
    for (int c = 1; c < dirModel_->columnCount(); ++c)
        DirectoryListBox2->hideColumn(c);
    Edit1 = new QLineEdit(g);
    Edit1->setAccessibleName(g->title()); // names the field in its messages
    LimitTextWidth(*Edit1, 80);
    v->addWidget(DirectoryListBox2);
    v->addWidget(Edit1);
    box->addWidget(g);
    // Clicking a folder puts its path into Edit1; the path is stored only when Edit1 is left or
    // the window closes.
    connect(
        DirectoryListBox2, &QTreeView::clicked, this,
        Reported([this](const QModelIndex &index) { Edit1->setText(dirModel_->filePath(index)); }));
    auto *form = new QFormLayout;
    ComboBox4 = PeriodCombo(TabDirs, 10);
    ComboBox5 = PeriodCombo(TabDirs, 10);
    form->addRow(QStringLiteral("Tid på knapp 1"), ComboBox4);
    form->addRow(QStringLiteral("Tid på knapp 2"), ComboBox5);
    box->addLayout(form);
}

void TSettingsForm::FormCreate()
{
    // The language is read once, at creation: the captions and every text built from english_ keep
    // it for the life of the window.
    english_ = GlobSettings.EngelskText;
    if (english_)
        SetEnglishCaptions();
    typed_ = new TypedFields(this);
    // Every control the grower can type into or change is watched, so the window knows which
    // fields hold input that is not yet taken.
    typed_->Watch({Edit10,    ComboBox3, CheckBox1, ComboBox1, MaskEdit1, ComboBox2,
                   MaskEdit2, MaskEdit3, MaskEdit4, ComboBox6, Latitud,   Longitud,
                   Edit3,     Edit4,     Edit5,     Edit6,     Edit7,     Edit8,
                   Edit9,     Edit11,    Edit1,     ComboBox4, ComboBox5});
    // A number field undoes its own entry on Escape, which would leave the
    // window holding it as typed and take a third Escape to close: the
    // window sees the key first and gives up every typed entry itself.
    for (MaskEdit *edit : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4})
        edit->installEventFilter(this);
    // A field left and stored is no longer typed, and what it stored is
    // written at once: every setting the window shows as taken is the one
    // the header holds, whatever reads the header meanwhile.
    auto check = [this](QWidget *w, std::function<bool()> f) {
        // Each check keeps a copy of Gnd from before it runs. Only a check that passes writes the
        // header, and WriteStored gets the copy to restore if the write throws. A refused check
        // leaves its field marked as typed.
        ExitValidator::Attach(w, [this, w, f = std::move(f)] {
            const GndType before = Gnd;
            if (!f())
                return false;
            WriteStored(before);
            typed_->Taken(w);
            return true;
        });
    };
    check(Edit10, [this] { return Edit10Exit(); });
    check(ComboBox3, [this] { return ComboBox3Exit(); });
    check(CheckBox1, [this] { return CheckBox1Exit(); });
    check(ComboBox1, [this] { return ComboBox1Exit(); });
    // The quick-button periods share the plan start's handlers: leaving
    // them checks the plan start again; then their own period is stored.
    check(ComboBox4, [this] {
        return ComboBox1Exit()
               && StoreText(ComboBox4, "Tid på knapp 1", "Time on button 1",
                            ComboBox4->currentText(), Gnd.TidKnapp1);
    });
    check(ComboBox5, [this] {
        return ComboBox1Exit()
               && StoreText(ComboBox5, "Tid på knapp 2", "Time on button 2",
                            ComboBox5->currentText(), Gnd.TidKnapp2);
    });
    // The period of fuel for empty areas is checked as it is left when it
    // was typed or chosen: a plan stored without one can be passed through
    // (its close says what is missing).
    check(ComboBox2, [this] {
        if (!typed_->Typed(ComboBox2))
            return true;
        const bool ok = CheckTomYtaFrom();
        RememberGnd();
        return ok;
    });
    check(Latitud, [this] {
        return StoreReal(Latitud, Gnd.Latitud, -kLargestLatitude, kLargestLatitude);
    });
    check(Longitud, [this] {
        return StoreReal(Longitud, Gnd.Longitud, -kLargestLongitude, kLargestLongitude);
    });
    check(MaskEdit1, [this] { return MaskEdit1Exit(); });
    check(MaskEdit2, [this] { return MaskEdit2Exit(); });
    check(MaskEdit3, [this] { return MaskEdit3Exit(); });
    check(MaskEdit4, [this] { return MaskEdit4Exit(); });
    check(ComboBox6, [this] { return ComboBox6Exit(); });
    check(Edit1, [this] { return Edit1Exit(); });
    check(Edit9, [this] { return Edit9Exit(); });
    // Maps each contribution field to its TBKrav element. The order 0, 2, 1, 3, 4 must match
    // LoadControls and StoreEconomy, or a field would store into another crop type's demand.
    const std::pair<QLineEdit *, int> economy[] = {
        {Edit3, 0}, {Edit4, 2}, {Edit5, 1}, {Edit6, 3}, {Edit7, 4}};
    for (const auto &[edit, element] : economy)
        check(edit, [this, edit = edit, element = element] {
            const bool ok = StoreReal(edit, Gnd.TBKrav[element]);
            RememberGnd();
            return ok;
        });
    // The interest rate and normal crop occupancy are read with StoreReal's default range.
    check(Edit8, [this] { return StoreReal(Edit8, Gnd.Ranta); });
    check(Edit11, [this] { return StoreReal(Edit11, Gnd.NormBelaggning); });
}

void TSettingsForm::SetEnglishCaptions()
{
    setWindowTitle(QStringLiteral("Settings for the current plan"));
    // These are the same eight types in the same index order as in BuildPlanPage, so the stored
    // code keeps its meaning.
    const QStringList types = {"Mixed crops",     "Potplants",       "Greenhouse vegetables",
                               "Cutflowers",      "Field crops",     "Woody potplants",
                               "Woody bare root", "Cuttings from mp"};
    for (int i = 0; i < types.size(); ++i)
        ComboBox3->setItemText(i, types[i]);
    PageControl1->setTabText(0, QStringLiteral("Planning period"));
    PageControl1->setTabText(1, QStringLiteral("Settings"));
    PageControl1->setTabText(2, QStringLiteral("Economy"));
    PageControl1->setTabText(3, QStringLiteral("Directories"));
    // The cast relies on BuildPlanPage having given the plan page a QFormLayout as its top layout.
    auto *form = static_cast<QFormLayout *>(TabPlan->layout());
    const std::pair<QWidget *, const char *> labels[] = {
        {Edit10, "Firm name"},
        {ComboBox3, "Production type"},
        {ComboBox1, "First planning period"},
        {MaskEdit1, "No of periods in plan"},
        {Edit2, "Last planning period"},
        {ComboBox2, "Fuel to empty areas"},
        {MaskEdit2, "No of periods on the screen"},
        {MaskEdit4, "Maximum crop length"},
    };
    for (const auto &[field, text] : labels)
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
            label->setText(QString::fromLatin1(text));
    // Scans every label in the form for the x-scale caption, because that row's field is a layout
    // and labelForField cannot reach its label.
    for (int r = 0; r < form->rowCount(); ++r)
        if (auto *item = form->itemAt(r, QFormLayout::LabelRole))
            if (auto *label = qobject_cast<QLabel *>(item->widget());
                label && label->text() == QStringLiteral("X-skala "))
                label->setText(QStringLiteral("X-scale"));
    CheckBox1->setText(QStringLiteral("Line production"));
}

// Names the planning type from the number of periods per year: 12, 53 and 366 give monthly, weekly
// and daily planning. Zero has its own text, and any other count is shown as a wrong planning
// period.
QString TSettingsForm::PlanningTypeText(int periodsPerYear, bool english)
{
    switch (periodsPerYear) {
    case 12:
        return english ? QStringLiteral("Monthly planning") : QStringLiteral("Månadsplanering");
    case 53:
        return english ? QStringLiteral("Weekly planning") : QStringLiteral("Veckoplanering");
    case 366:
        return english ? QStringLiteral("Daily planning") : QStringLiteral("Dagsplanering");
    case 0:
        return english ? QStringLiteral("Wrong planning period - 0")
                       : QStringLiteral("Felaktig planeringsperiod - 0");
    default:
        return english ? QStringLiteral("Wrong Felaktig planeringsperiod")
                       : QStringLiteral("Felaktig planeringsperiod");
    }
}

// ---- Showing -------------------------------------------------------------

void TSettingsForm::FormShow()
{
    // The controls are loaded first and all fields are then marked taken, so nothing the loading
    // put in counts as typed. The window always opens on the planning page.
    LoadControls();
    typed_->AllTaken();
    PageControl1->SetActivePage(TabPlan);
}

void TSettingsForm::FormHide()
{}

bool TSettingsForm::FormKeyDown(QKeyEvent &Event)
{
    // Escape gives up what is typed and not yet taken: the fields show the
    // header again, and the close that a second Escape makes stores
    // nothing of it.
    return typed_->GiveUpOnEscape(
        Event, [this] { LoadControls(); }, [this](QWidget *focus) { FocusField(focus); });
}

void TSettingsForm::FormActivate()
{
    // Coming back to the window reloads it when the header or the time axis
    // changed elsewhere meanwhile, but for the fields typed into and not yet
    // left: they keep what the grower typed. A return from one of its own
    // message boxes leaves the controls as they are.
    if (EncodePlanHeader(Gnd) != loadedGnd_ || TimeAxisCount() != loadedAxisCount_)
        typed_->Refill([this] { LoadControls(); });
}

// Records the encoded header and the axis length as this window now knows them; FormActivate
// compares against both.
void TSettingsForm::RememberGnd()
{
    loadedGnd_ = EncodePlanHeader(Gnd);
    loadedAxisCount_ = TimeAxisCount();
}

void TSettingsForm::WriteStored(const GndType &Before)
{
    // The close writes the header once after all its checks.
    if (closing_ || PlanFile.isEmpty() || EncodePlanHeader(Gnd) == writtenGnd_)
        return;
    // A header that cannot be written keeps what it held, and so does Gnd:
    // the field stays as typed, with the error's message.
    try {
        WritePlanHeader();
    } catch (...) {
        Gnd = Before;
        RememberGnd();
        throw;
    }
    // writtenGnd_ is the encoding the file holds, so a later field whose store changed nothing
    // writes nothing.
    writtenGnd_ = EncodePlanHeader(Gnd);
}

void TSettingsForm::FillClimateFiles()
{
    // The climate files of the program folder, wherever the current
    // folder has gone since the start.
    ComboBox6->clear();
    ComboBox6->addItems(ClimateFileNames(StartDir));
}

// Fills every control from Gnd and the time axis. It then records the header as both loaded and
// written, since what is shown is what the file holds.
void TSettingsForm::LoadControls()
{
    // A stored type outside the list shows no item (-1) rather than a wrong one.
    ComboBox3->setCurrentIndex(Gnd.Produktionstyp >= 0 && Gnd.Produktionstyp < ComboBox3->count()
                                   ? Gnd.Produktionstyp
                                   : -1);
    const QStringList periods = AxisPeriodTexts();
    FillPeriodCombo(ComboBox1, periods, PeriodCodeToText(Gnd.PlanStart));
    // The plan start as shown is kept, so CheckPlanStart can put it back over an unreadable
    // period.
    comboBox1EnterText_ = ComboBox1->currentText();
    FillClimateFiles();
    ComboBox6->setEditText(Gnd.Temperaturfil.shown());
    MaskEdit1->SetValue(QString::number(Gnd.PlanLength));
    // Edit2 is computed from the start and the length just filled in; the result is not used here.
    CalcSista();
    FillPeriodCombo(ComboBox2, periods, PeriodCodeToText(Gnd.TomYtaFrom));
    FillPeriodCombo(ComboBox4, periods, Gnd.TidKnapp1.str());
    FillPeriodCombo(ComboBox5, periods, Gnd.TidKnapp2.str());
    ShowStoredBudgetPeriods();
    Edit10->setText(Gnd.Foretagsnamn.shown());
    CheckBox1->setChecked(Gnd.Linjeproduktion);
    MaskEdit2->SetValue(QString::number(Gnd.ScreenPeriods));
    MaskEdit3->SetValue(QString::number(Gnd.XSkala));
    MaskEdit4->SetValue(QString::number(Gnd.MaxKulturLangd));
    // The decimals of each field come from ShownDecimals, the same form StoreReal compares
    // against, so an untouched field keeps its exact stored number.
    Latitud->setText(RealText(Gnd.Latitud, ShownDecimals(Latitud)));
    Longitud->setText(RealText(Gnd.Longitud, ShownDecimals(Longitud)));
    // A stored value with no matching button leaves the group's check as it was.
    if (QAbstractButton *b = MallTypGroup->button(Gnd.MallTyp))
        b->setChecked(true);
    if (QAbstractButton *b = ComparisonGroup->button(Gnd.ComparisonDays))
        b->setChecked(true);
    // ModelGroup has buttons with both ids, 0 and 1, so this lookup always finds a button.
    ModelGroup->button(Gnd.Linjar ? 1 : 0)->setChecked(true);
    const std::pair<QLineEdit *, double> economy[] = {
        {Edit3, Gnd.TBKrav[0]}, {Edit4, Gnd.TBKrav[2]}, {Edit5, Gnd.TBKrav[1]},
        {Edit6, Gnd.TBKrav[3]}, {Edit7, Gnd.TBKrav[4]}, {Edit8, Gnd.Ranta},
        {Edit11, Gnd.NormBelaggning}};
    for (const auto &[edit, value] : economy)
        edit->setText(RealText(value, ShownDecimals(edit)));
    Edit9->setText(Gnd.Valuta.shown());
    Edit1->setText(Gnd.BildMapp.shown());
    // The folder tree is moved only to a path that is not empty and names an existing folder.
    if (QDir(Edit1->text()).exists() && !Edit1->text().isEmpty()) {
        dirModel_->setRootPath(Edit1->text());
        DirectoryListBox2->setCurrentIndex(dirModel_->index(Edit1->text()));
    }
    ShowUnitLabels();
    Label29->setText(PlanningTypeText(Gnd.PeriodsPerYear, english_));
    RememberGnd();
    writtenGnd_ = loadedGnd_;
}

// The contribution units follow the trimmed currency and the comparison unit. The first two read
// currency/comparison unit/m², and the others are per hectare or per thousand boxes or bed metres.
void TSettingsForm::ShowUnitLabels()
{
    const QString currency = Gnd.Valuta.str().trimmed();
    const QString perArea = currency + QStringLiteral("/") + ComparisonUnit + QStringLiteral("/m²");
    Label33->setText(perArea);
    Label34->setText(perArea);
    Label35->setText(currency + QStringLiteral("/ha"));
    Label36->setText(currency + QStringLiteral("/1000 lådor"));
    Label37->setText(currency + QStringLiteral("/1000 sängm."));
}

// ---- Leaving fields ------------------------------------------------------

bool TSettingsForm::Edit10Exit()
{
    // Only a text that passes TextWidthKept reaches StoreText.
    return TextWidthKept(*Edit10) && StoreText(Edit10, "Företagsnamn", "Firm name", Edit10->text(), Gnd.Foretagsnamn);
}

bool TSettingsForm::ComboBox3Exit()
{
    // With no item selected (-1), the stored type stays as it was.
    if (ComboBox3->currentIndex() >= 0)
        Gnd.Produktionstyp = ComboBox3->currentIndex();
    RememberGnd();
    return true;
}

bool TSettingsForm::CheckBox1Exit()
{
    Gnd.Linjeproduktion = CheckBox1->isChecked();
    RememberGnd();
    return true;
}

// Runs three steps in order: the typed start must be a period, the last period must compute, and
// the budget periods must fit the axis. Each step runs only when the one before it passed. The
// entry text is updated even on failure, and a refusal puts the focus back on the start field.
bool TSettingsForm::ComboBox1Exit()
{
    bool ok = CheckPlanStart();
    if (ok) {
        ok = CalcSista();
        if (ok)
            ok = BudBerPeriod();
    }
    comboBox1EnterText_ = ComboBox1->currentText();
    RememberGnd();
    if (!ok)
        ComboBox1->setFocus();
    return ok;
}

bool TSettingsForm::MaskEdit1Exit()
{
    // The value is trimmed first, so a mask-padded entry reads as a plain number.
    MaskEdit1->SetValue(MaskEdit1->Value().trimmed());
    int n = 0;
    // The length may run from 1 to ScreenPeriods. CalcSista reads the typed text, while
    // BudBerPeriod reads Gnd, so PlanLength is set before the budget check and put back if the
    // budget no longer fits the axis.
    if (!CheckIntInput(MaskEdit1->Value(), 1, Gnd.ScreenPeriods, n) || !CalcSista())
        return false;
    const std::uint16_t saved = Gnd.PlanLength;
    Gnd.PlanLength = static_cast<std::uint16_t>(n);
    if (!BudBerPeriod()) {
        Gnd.PlanLength = saved;
        return false;
    }
    RememberGnd();
    return true;
}

bool TSettingsForm::MaskEdit2Exit()
{
    MaskEdit2->SetValue(MaskEdit2->Value().trimmed());
    int n = 0;
    // The number of periods on screen may run from 1 to 405.
    if (!CheckIntInput(MaskEdit2->Value(), 1, 405, n))
        return false;
    Gnd.ScreenPeriods = static_cast<std::uint16_t>(n);
    RememberGnd();
    return true;
}

bool TSettingsForm::MaskEdit3Exit()
{
    MaskEdit3->SetValue(MaskEdit3->Value().trimmed());
    int n = 0;
    // The upper bound comes from MaxXScale, so it depends on the PlanLength stored right now.
    if (!CheckIntInput(MaskEdit3->Value(), 1, MaxXScale(), n))
        return false;
    Gnd.XSkala = static_cast<std::uint8_t>(n);
    RememberGnd();
    return true;
}

bool TSettingsForm::MaskEdit4Exit()
{
    MaskEdit4->SetValue(MaskEdit4->Value().trimmed());
    int n = 0;
    // The crop length may run from 10 to MaxCropLength for the stored x-scale. A length that makes
    // the budget overrun the axis is put back.
    if (!CheckIntInput(MaskEdit4->Value(), 10, MaxCropLength(), n))
        return false;
    const std::uint16_t saved = Gnd.MaxKulturLangd;
    Gnd.MaxKulturLangd = static_cast<std::uint16_t>(n);
    if (!BudBerPeriod()) {
        Gnd.MaxKulturLangd = saved;
        return false;
    }
    RememberGnd();
    return true;
}

bool TSettingsForm::ComboBox6Exit()
{
    return StoreText(ComboBox6, "Temperaturfil", "Climate file", ComboBox6->currentText(),
                     Gnd.Temperaturfil);
}

bool TSettingsForm::Edit1Exit()
{
    return TextWidthKept(*Edit1) && StoreText(Edit1, "BildMapp", "Picture folder", Edit1->text(), Gnd.BildMapp);
}

bool TSettingsForm::Edit9Exit()
{
    const bool ok = TextWidthKept(*Edit9) && StoreText(Edit9, "Valutabeteckning", "Currency", Edit9->text(), Gnd.Valuta);
    // The unit labels are refreshed even after a refusal, and then show the currency that is still
    // stored.
    ShowUnitLabels();
    return ok;
}

// Radio buttons have no exit to check, so each click stores all three groups and writes the header
// at once. When the write fails, Gnd is already restored, and Refill reloads the controls so the
// buttons match the header. The comparison unit and its labels are updated in either case.
void TSettingsForm::RadioGroupClick()
{
    const GndType before = Gnd;
    StoreRadioGroups();
    if (!RunReported([&] { WriteStored(before); }))
        typed_->Refill([this] { LoadControls(); }); // the buttons of the header as it stands
    ComparisonUnit = ComparisonUnitExact(Gnd.ComparisonDays);
    ShowUnitLabels();
    RememberGnd();
}

void TSettingsForm::StoreRadioGroups()
{
    // A group with nothing checked (-1) keeps its stored value; the same holds for each group
    // below.
    if (MallTypGroup->checkedId() >= 0)
        Gnd.MallTyp = static_cast<std::uint8_t>(MallTypGroup->checkedId());
    if (ComparisonGroup->checkedId() >= 0)
        Gnd.ComparisonDays = ComparisonGroup->checkedId();
    if (ModelGroup->checkedId() >= 0)
        Gnd.Linjar = ModelGroup->checkedId() == 1;
}

namespace {

// The caption that names a control on its page: the label of its form row,
// or the label to its left in a grid.
QString CaptionOf(QWidget *control)
{
    QLayout *layout = control->parentWidget() ? control->parentWidget()->layout() : nullptr;
    const auto labelText = [](QWidget *w) {
        auto *label = qobject_cast<QLabel *>(w);
        return label ? label->text() : QString();
    };
    // Searches the layout tree depth first. A form layout answers from its label role and a grid
    // from the cell left of the control; nested layouts are searched in order, and the first
    // non-empty caption wins.
    std::function<QString(QLayout *)> search = [&](QLayout *l) -> QString {
        if (!l)
            return {};
        if (auto *form = qobject_cast<QFormLayout *>(l); form && form->labelForField(control))
            return labelText(form->labelForField(control));
        if (auto *grid = qobject_cast<QGridLayout *>(l)) {
            const int index = grid->indexOf(control);
            if (index >= 0) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
                // A control in column 0, or with an empty cell to its left, has no caption.
                QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
                return left ? labelText(left->widget()) : QString();
            }
        }
        for (int i = 0; i < l->count(); ++i)
            if (QString found = search(l->itemAt(i)->layout()); !found.isEmpty())
                return found;
        return {};
    };
    return search(layout);
}

} // namespace

// Switches to the page that holds the control and describes the field by its caption and page,
// with the tab's '&' accelerators removed. The result is empty when no page holds the control or
// no caption is found.
QString TSettingsForm::ShowField(QWidget *control)
{
    int page = -1;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->widget(i)->isAncestorOf(control))
            page = i;
    if (page < 0)
        return {};
    PageControl1->SetActivePage(PageControl1->widget(page));
    const QString caption = CaptionOf(control);
    if (caption.isEmpty())
        return {};
    return TextInLanguage("Fältet \"%1\" på sidan \"%2\".", "The field \"%1\" on the page \"%2\".")
        .arg(caption, PageControl1->tabText(page).remove(QLatin1Char('&')));
}

void TSettingsForm::FocusField(QWidget *control)
{
    control->setFocus();
    // The whole text is selected, so the grower can type straight over the refused value.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void TSettingsForm::Refuse(QWidget *control, const QString &message)
{
    // The user is taken to the refused field, which the message names.
    if (closing_ && !refusedOnClose_)
        refusedOnClose_ = control;
    QString text = message;
    if (const QString field = ShowField(control); !field.isEmpty())
        text += QLatin1Char('\n') + field;
    SystemMessageBox(text, TextInLanguage("Ogiltig inmatning", "Invalid entry"));
    FocusField(control);
}

int TSettingsForm::ShownDecimals(const QLineEdit *edit) const
{
    // Occupancy in days is shown whole, while the interest rate and the coordinates have one
    // decimal.
    if (edit == Edit11)
        return 0;
    if (edit == Edit8 || edit == Latitud || edit == Longitud)
        return 1;
    return 2; // the contribution demands
}

bool TSettingsForm::StoreReal(QLineEdit *edit, double &target, double low, double high)
{
    // A field the grower has not typed into shows the stored number in its
    // form, rounded to its decimals (55,605 shows as 55,6): leaving it, or
    // closing the window, keeps the number as stored rather than storing
    // what the field shows.
    if (!typed_->Typed(edit) && edit->text() == RealText(target, ShownDecimals(edit)))
        return true;
    double value = 0;
    // A text that does not parse is refused, and the message names the decimal sign the parser
    // expects.
    if (!ReadTypedNumber(edit->text(), value)) {
        Refuse(edit, TextInLanguage("'%1' är inte ett giltigt tal; %2.",
                                    "'%1' is not a valid number; %2.")
                         .arg(edit->text(), DecimalSignText()));
        return false;
    }
    // Any non-empty text from HeaderNumberProblem for the range low to high is the refusal shown.
    if (const QString problem = HeaderNumberProblem(value, low, high); !problem.isEmpty()) {
        Refuse(edit, problem);
        return false;
    }
    target = value;
    RememberGnd();
    return true;
}

// Refuses a text that HeaderTextProblem rejects for this header field, naming the field by its
// caption in the current language. Otherwise it assigns the text into the ShortString and records
// the header.
template <int N>
bool TSettingsForm::StoreText(QWidget *control, const char *swedish, const char *english,
                              const QString &text, ShortString<N> &target)
{
    const QString problem = HeaderTextProblem(TextInLanguage(swedish, english), text);
    if (!problem.isEmpty()) {
        Refuse(control, problem);
        return false;
    }
    target = text;
    RememberGnd();
    return true;
}

bool TSettingsForm::StoreEconomy()
{
    // Every field is checked even after a refusal, because each StoreReal comes before && ok. All
    // valid fields are therefore stored, and every refusal raises its own box.
    bool ok = StoreReal(Edit3, Gnd.TBKrav[0]);
    ok = StoreReal(Edit4, Gnd.TBKrav[2]) && ok;
    ok = StoreReal(Edit5, Gnd.TBKrav[1]) && ok;
    ok = StoreReal(Edit6, Gnd.TBKrav[3]) && ok;
    ok = StoreReal(Edit7, Gnd.TBKrav[4]) && ok;
    ok = StoreReal(Edit8, Gnd.Ranta) && ok;
    ok = StoreReal(Edit11, Gnd.NormBelaggning) && ok;
    ok = StoreReal(Latitud, Gnd.Latitud, -kLargestLatitude, kLargestLatitude) && ok;
    ok = StoreReal(Longitud, Gnd.Longitud, -kLargestLongitude, kLargestLongitude) && ok;
    return ok;
}

// ---- Planning period -----------------------------------------------------

bool TSettingsForm::CheckPlanStart()
{
    // The previous start is kept, so a budget that no longer fits can restore it.
    const std::int32_t saved = Gnd.PlanStart;
    const int code = PeriodTextToCode(ComboBox1->currentText());
    bool ok = true;
    // An unreadable period puts back the text shown when the field was entered. The start stays
    // unchanged, and BudBerPeriod still runs on it.
    if (code < 1) {
        ComboBox1->setEditText(comboBox1EnterText_);
        ShowInvalidPeriodText();
        ComboBox1->setFocus();
        ok = false;
    } else {
        Gnd.PlanStart = code;
    }
    if (!BudBerPeriod()) {
        Gnd.PlanStart = saved;
        ComboBox1->setEditText(PeriodCodeToText(saved));
        ShowStoredBudgetPeriods(); // the lines of the plan start that stays
        ok = false;
    }
    return ok;
}

bool TSettingsForm::CheckTomYtaFrom()
{
    const int code = PeriodTextToCode(ComboBox2->currentText());
    // Unlike the plan start, an unreadable fuel period clears the field instead of restoring it.
    if (code < 1) {
        ShowInvalidPeriodText();
        ComboBox2->setEditText(QString());
        ComboBox2->setFocus();
        return false;
    }
    Gnd.TomYtaFrom = code;
    return true;
}

bool TSettingsForm::CalcSista()
{
    QString last;
    // The namespace-qualified call reaches the free function of the same name, not this member.
    // Edit2 shows whatever that function puts in last, even on failure.
    const bool ok = ::brumeo::CalcSista(ComboBox1->currentText(), MaskEdit1->Value(), last);
    Edit2->setText(last);
    return ok;
}

bool TSettingsForm::BudBerPeriod()
{
    // Only AxisTooShort refuses. Any other result is accepted, and only Done redraws the budget
    // lines.
    const BudgetPeriodResult result = CalcBudgetPeriods(true);
    if (result == BudgetPeriodResult::AxisTooShort) {
        SystemMessageBox(
            TextInLanguage("Tidsaxeln måste förlängas.", "The time axis must be extended."),
            InvalidEntryRefusal().Caption);
        return false;
    }
    if (result == BudgetPeriodResult::Done)
        ShowBudgetPeriods();
    return true;
}

void TSettingsForm::ShowStoredBudgetPeriods()
{
    // The plan start the header holds was taken here or in the lanes window,
    // which takes a start whose budget ends past the time axis and ends the
    // budget at the axis's last period. Showing the header refuses nothing:
    // the periods are computed as that window computes them, so that the
    // lines show what it stored; a start typed here is still refused.
    if (CalcBudgetPeriods(false) != BudgetPeriodResult::StartNotOnAxis)
        ShowBudgetPeriods();
}

void TSettingsForm::ShowBudgetPeriods()
{
    // LastPlanSlot gives the axis slot of the plan's last period; a slot of 0 or less shows an
    // empty end month.
    const int i = PeriodCodeToIndex(Gnd.PlanStart);
    const int last = LastPlanSlot(i, Gnd.PlanLength);
    Label9->setText(PlanStartsInsideMonth()
                        ? (english_ ? QStringLiteral("Broken start month!")
                                    : QStringLiteral("Bruten Startmånad!"))
                        : QString());
    Label10->setText(PlanEndsInsideMonth() ? (english_ ? QStringLiteral("Broken end month!")
                                                       : QStringLiteral("Bruten Slutmånad!"))
                                           : QString());
    auto P = [](int code) { return PeriodCodeToText(code); };
    // m gives the month of a period's axis slot, or an empty text when the period is not on the
    // axis.
    auto m = [](int code) {
        const int slot = PeriodCodeToIndex(code);
        return slot > 0 ? PeriodCodeToText(TimeAxis[slot].M) : QString();
    };
    const QString lastMonth = last > 0 ? P(TimeAxis[last].M) : QString();
    // The month line is indented by 37 spaces, under the line above it.
    const QString blanks(37, QLatin1Char(' '));
    // The budget is computed over the plan's own periods.
    const QString period = PeriodWord(Gnd.PeriodsPerYear, english_);
    if (english_) {
        Label6->setText(
            QStringLiteral("Budget printout     from month %1   to month %2    %3 periods")
                .arg(P(Gnd.PlanStartMonth), lastMonth)
                .arg(Gnd.BudPerioder));
        Label7->setText(QStringLiteral("Budget calculation from %3 %1   to %3  %2")
                            .arg(P(Gnd.BudStart), P(Gnd.BudEnd), period));
        Label8->setText(
            blanks + QStringLiteral("month %1       month %2").arg(m(Gnd.BudStart), m(Gnd.BudEnd)));
    } else {
        Label6->setText(
            QStringLiteral("Budgetutskrift      fr.o.m månad %1 t.o.m månad %2  %3 perioder")
                .arg(P(Gnd.PlanStartMonth), lastMonth)
                .arg(Gnd.BudPerioder));
        Label7->setText(QStringLiteral("Budgetberäkning fr.o.m %3 %1 t.o.m %3  %2")
                            .arg(P(Gnd.BudStart), P(Gnd.BudEnd), period));
        Label8->setText(
            blanks
            + QStringLiteral("månad %1          månad %2").arg(m(Gnd.BudStart), m(Gnd.BudEnd)));
    }
}

// ---- Closing -------------------------------------------------------------

QWidget *TSettingsForm::UntakenNumber()
{
    // A number typed and not yet taken (the window closed by its close
    // button while the field had the focus) is checked as leaving its field
    // checks it: the first field refused.
    const std::pair<MaskEdit *, std::function<bool()>> fields[] = {
        {MaskEdit1, [this] { return MaskEdit1Exit(); }},
        {MaskEdit2, [this] { return MaskEdit2Exit(); }},
        {MaskEdit3, [this] { return MaskEdit3Exit(); }},
        {MaskEdit4, [this] { return MaskEdit4Exit(); }},
    };
    // The stored values follow the order of the fields. A field whose trimmed text equals its
    // stored number is skipped without a check. Otherwise take() runs the field's exit check,
    // which may change Gnd and raise a box.
    const int stored[] = {Gnd.PlanLength, Gnd.ScreenPeriods, Gnd.XSkala, Gnd.MaxKulturLangd};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto &[edit, take] = fields[i];
        if (edit->Value().trimmed() == QString::number(stored[i]) || take())
            continue;
        return edit;
    }
    return nullptr;
}

namespace {

// The boxes the checks of a close would show one after the other, held back
// while it lives (each answered OK) so that the close tells them in one.
class HeldBoxes {
public:
    // Installs a handler that records every message request and answers it OK. The destructor
    // restores the previous handler, so boxes are held only for the life of the object.
    HeldBoxes()
        : previous_(SetMessageHandler([this](const MessageRequest &Request) {
              held_.push_back(Request);
              return ModalResult::Ok;
          }))
    {}
    ~HeldBoxes() { SetMessageHandler(previous_); }
    HeldBoxes(const HeldBoxes &) = delete;
    HeldBoxes &operator=(const HeldBoxes &) = delete;
    const std::vector<MessageRequest> &Held() const { return held_; }

private:
    std::vector<MessageRequest> held_;
    MessageHandler previous_;
};

} // namespace

// Stores every field into Gnd with the checks that leaving it would run, each before && ok, so all
// of them run. The planning-period checks form a chain: only the first failure among the plan
// start, the empty-area fuel period and the untaken numbers is checked, and refusedOnClose_ falls
// back to that field when no earlier refusal set it.
bool TSettingsForm::CloseChecks()
{
    StoreRadioGroups();
    bool ok = StoreEconomy();
    ok = Edit9Exit() && ok;
    ok = Edit10Exit() && ok;
    ok = Edit1Exit() && ok;
    ok = ComboBox6Exit() && ok;
    ok = StoreText(ComboBox4, "Tid på knapp 1", "Time on button 1", ComboBox4->currentText(),
                   Gnd.TidKnapp1)
         && ok;
    ok = StoreText(ComboBox5, "Tid på knapp 2", "Time on button 2", ComboBox5->currentText(),
                   Gnd.TidKnapp2)
         && ok;
    Gnd.Linjeproduktion = CheckBox1->isChecked();
    if (ComboBox3->currentIndex() >= 0)
        Gnd.Produktionstyp = ComboBox3->currentIndex();

    if (!CheckPlanStart()) {
        refusedOnClose_ = refusedOnClose_ ? refusedOnClose_ : ComboBox1;
        ok = false;
    } else if (!CheckTomYtaFrom()) {
        refusedOnClose_ = refusedOnClose_ ? refusedOnClose_ : ComboBox2;
        ok = false;
    } else if (QWidget *number = UntakenNumber()) {
        refusedOnClose_ = refusedOnClose_ ? refusedOnClose_ : number;
        ok = false;
    }
    return ok;
}

bool TSettingsForm::FormCloseQuery()
{
    // A window left open while its plan was closed has nothing to store.
    if (PlanFile.isEmpty())
        return true;
    // While closing_ is set, WriteStored does not write after each check; the header is written
    // once below.
    closing_ = true;
    refusedOnClose_ = nullptr;
    std::vector<MessageRequest> refusals;
    bool ok = true;
    {
        // Boxes raised by the checks are collected instead of shown. The scope ends before any box
        // below is shown, so that box reaches the user.
        const HeldBoxes held;
        ok = CloseChecks();
        refusals = held.Held();
    }
    closing_ = false;
    // WholeMonths is recomputed before the single write. The header is written even when a check
    // refused, so every accepted field is kept.
    Gnd.WholeMonths = PlanIsWholeMonths();
    WritePlanHeader();
    RememberGnd();
    // After the write the file matches Gnd, so the loaded and written encodings agree.
    writtenGnd_ = loadedGnd_;
    if (MainForm) {
        // Line production switched on or off shows or hides the lanes at
        // once, as opening the plan would.
        MainForm->ShowPlanTypeItems();
        MainForm->setWindowTitle(PlanCaption());
    }
    // A close that passed, or one that failed without raising any box, ends here without a
    // combined box.
    if (ok || refusals.empty())
        return ok;
    // A field the close cannot take: one box says why and which field, and
    // lets the user mend it (OK) or close the window without it (Avbryt);
    // either way every other field is stored and the header written.
    QStringList lines;
    // The lines of all held boxes are merged without duplicates, in the order first seen. The
    // refused field's description is added when it is not already among them.
    for (const MessageRequest &refusal : refusals)
        for (const QString &line : refusal.text.split(QLatin1Char('\n')))
            if (!lines.contains(line))
                lines << line;
    if (refusedOnClose_)
        if (const QString field = ShowField(refusedOnClose_); !lines.contains(field))
            lines << field;
    // The first held box's caption titles the combined box; a true answer closes the window
    // without the refused field.
    if (CloseWithoutRefusedField(lines.join(QLatin1Char('\n')), refusals.front().caption))
        return true; // the next showing fills the fields from Gnd again
    if (refusedOnClose_)
        FocusField(refusedOnClose_);
    return false;
}

} // namespace brumeo
