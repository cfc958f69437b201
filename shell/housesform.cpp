/*
 * Computes a greenhouse area's glazing shares, net and gross area, mean height and heat factor
 * from its typed dimensions and covers, and builds the TYtor window that edits the houses of
 * MastData->TbHus on four pages. On the house page, leaving any of the 13 geometry edits runs
 * KalkVF, which reads the texts into inputs_ (DataToKV), derives geometry_ (YtKalk) and fills the
 * result labels; "Överför" copies those labels into the current house row. The heating page stores
 * each edit into the plan header Gnd when it is left, and writes the header only when its encoding
 * changed. It also shows the houses' means, recomputed each time that page is entered, which its
 * own "Överför" copies into Gnd. TbHus is opened in FormShow and closed in FormHide. On close the
 * house is settled, the header written and the batches' house texts rebuilt by
 * RebuildHouseRowTexts.
 */
#include "shell/housesform.h"

#include "core/db/maindatamodule.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "core/rules/houserules.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"
#include "platform/text/numformat.h"
#include "platform/text/typednumber.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/newrecordfocus.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/typeahead.h"
#include "platform/ui/validateonexit.h"
#include "platform/ui/waitcursor.h"
#include "shell/mainform.h"
#include "shell/slackhouse.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brumeo {

// The window's one instance; the shell reaches the window through it.
FormInstance<TYtor> Ytor;

namespace {

// Turns the roof angle typed in degrees into radians for std::cos and std::sin in HouseGeometryOf.
constexpr double kPi = 3.14159265358979;

// A value with Decimals decimals in the user's number format; empty when
// it is not positive.
QString PositiveText(double Value, int Decimals)
{
    // A house without dimensions gives 0 here, so its result label stays blank rather than showing
    // "0"; LabelValue later reads that blank as Null.
    return Value > 0 ? FloatToStrF(Value, FloatFormat::Fixed, 15, Decimals) : QString();
}

// Unlike PositiveText, zero and negative values are shown too, as the means and the heating
// settings need.
QString FixedText(double Value, int Decimals)
{
    return FloatToStrF(Value, FloatFormat::Fixed, 15, Decimals);
}

// The number of a result label; an empty or unreadable text gives Null.
QVariant LabelValue(const QLabel *Label)
{
    double value = 0;
    // A blank label, as PositiveText leaves for a non-positive result, fails to parse, so the
    // house field is cleared rather than set to 0.
    if (!TryStrToFloat(Label->text().trimmed(), value))
        return QVariant();
    return value;
}

} // namespace

// ---- The calculations ---------------------------------------------------------

void ReadHeatFactorInputs(const std::array<QString, 13> &Texts, HeatFactorInputs &In)
{
    // The order of these pointers is the order of the texts, and so of kGeometryFields; moving one
    // entry without the other feeds a value to the wrong input.
    double *const values[13] = {&In.L,  &In.B,  &In.n,  &In.Alpha, &In.h, &In.U1, &In.P2,
                                &In.U2, &In.PF, &In.UF, &In.S,     &In.V, &In.G};
    for (int i = 0; i < 13; ++i) {
        double value = 0;
        const bool ok = ReadTypedNumber(Texts[static_cast<std::size_t>(i)], value);
        // The first six inputs (L, B, n, Alpha, h, U1) are required: the first unreadable one
        // stops the loop, so it and every later input keep the values of the last good read. An
        // unreadable later input (P2 onward) becomes 0. Example: texts "50", "" leave L at 50 and
        // B to G unchanged.
        if (i < 6 && !ok)
            return; // the rest keep their earlier values
        *values[i] = ok ? value : 0.0;
    }
}

// Worked example with L 50, B 20, n 2, Alpha 0, h 4: r0 10, Side 200, HalfRoof 500, r 5, s 10,
// Gable 0 + 2*10*4 = 80, Shell 400 + 1000 + 160 = 1560, Gross 1000, ShellRatio 1.56, MeanHeight 4.
HouseGeometry HouseGeometryOf(const HeatFactorInputs &In)
{
    HouseGeometry g;
    const double alpha = In.Alpha * kPi / 180;
    // r0 is the roof's slope length over half the whole width. HalfRoof multiplies it by the
    // length, giving one of the two roof halves.
    const double r0 = In.B / (2 * std::cos(alpha));
    g.Side = In.L * In.h;
    g.HalfRoof = r0 * In.L;
    double r = 0;
    double s = 0;
    // With no spans r and s stay 0, so the gable is 0 and MeanHeight is 0 instead of a division by
    // zero.
    if (In.n > 0) {
        r = r0 / In.n;
        s = In.B / In.n;
    }
    // The gable is r*s*sin(alpha)/2, the triangle over one span (its rise is r*sin(alpha)), plus
    // the wall below all n spans, n*s*h = B*h.
    g.Gable = r * s * std::sin(alpha) / 2 + In.n * s * In.h;
    // Each part counts twice: two sides, two roof halves, two gables.
    g.Shell = 2 * g.Side + 2 * g.HalfRoof + 2 * g.Gable;
    g.Gross = In.L * In.B;
    // G is the share of the gross area that is used, in percent: G 80 on 1000 m² gives 800 m².
    g.Net = g.Gross * In.G / 100;
    g.ShellRatio = g.Gross > 0 ? g.Shell / g.Gross : 0;
    // Wall height plus half the roof's rise; YtKalk shows it as the air volume per square metre.
    g.MeanHeight = s > 0 ? In.h + r * std::sin(alpha) / 2 : 0;
    return g;
}

double HeatFactorOf(const HeatFactorInputs &In)
{
    // p1 and p2 are the percentages covered by cover 1 and cover 2, with P2 given and cover 1
    // taking the rest.
    double p1 = 100 - In.P2;
    double p2 = In.P2;
    double p1f = 0;
    double p2f = 0;
    double u1f = 0;
    double u2f = 0;
    // A fixed-insulation U-value of 0.001 or less counts as no fixed insulation, and PF is then
    // ignored.
    const bool insulated = In.UF > 0.001;
    if (insulated) {
        // Resistances in series; a cover without a U-value lets nothing
        // through (its resistance is infinite).
        u1f = In.U1 > 0 ? 1 / (1 / In.U1 + 1 / In.UF) : 0;
        u2f = In.U2 > 0 ? 1 / (1 / In.U2 + 1 / In.UF) : 0;
    }
    // Fixed insulation is laid on cover 1 first and only its excess on cover 2. Example with U1 6,
    // U2 3, UF 2, P2 40, PF 80: p1 60, p2 40; u1f = 1/(1/6+1/2) = 1.5, u2f = 1.2; PF exceeds p1,
    // so p2f 20, p2 20, p1f 60, p1 0.
    if (In.PF > 0 && insulated) {
        if (In.PF > p1) {
            p2f = In.PF - p1;
            p2 = 100 - p1 - p2f;
            p1f = p1;
            p1 = 0;
        } else {
            p1f = In.PF;
            p1 -= In.PF;
        }
    }
    // A weighted mean of the four U-values by their percentages. In the example: (0*6 + 20*3 +
    // 60*1.5 + 20*1.2)/100 = 1.74.
    const double vf = (p1 * In.U1 + p2 * In.U2 + p1f * u1f + p2f * u2f) / 100;
    // Each m/s of mean wind above 4 adds 8.8 % and each below 4 takes 8.8 % off: V 4 leaves 1.74
    // as it is, while V 6 gives 1.74 * 1.176 ≈ 2.05.
    return vf * (1 + 0.088 * (In.V - 4));
}

HouseMeans HouseMeansOf(const Dataset &Hus)
{
    // The fields are looked up by name once, before the rows are read, not once for each row.
    std::array<const Field *, kHouseMeanColumns.size()> fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = &Hus.FieldByName(QString::fromLatin1(kHouseMeanColumns[i]));
    HouseMeansSum sum;
    // Each row's values, in kHouseMeanColumns order, are added to the sum; the means come from
    // HouseMeansSum::Result.
    for (int row = 0; row < Hus.RecordCount(); ++row) {
        std::array<QVariant, kHouseMeanColumns.size()> values;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = Hus.RowValue(row, *fields[i]);
        sum.Add(values);
    }
    return sum.Result();
}

int RebuildHouseRowTexts(Connection &Conn, const std::function<void(const QString &)> &Progress)
{
    // Batches in their planning order, growing templates by Recnum; each
    // row written by its key. A template's texts are what its new batches
    // start with, so they follow the houses as the batches' do.
    const struct {
        // Each entry names one table and the SQL pieces for it: its order column, the label
        // expression shown as progress, and its five move-point columns.
        const char *table;
        const char *order;
        const char *label; // shown as the progress
        const char *moves; // the five move points, for the phases
    } tables[] = {
        {"Omg", "Rnum", "IDK || ' ' || ID", "TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5"},
        {"Odl", "Recnum", "IDK", "Del1, Del2, Del3, Del4, Del5"},
    };
    // One row whose stored texts differ from the rebuilt ones: its Recnum and the three new texts
    // for HusVal0..HusVal2.
    struct Change {
        qint64 key;
        QString rows[3];
    };
    std::vector<std::vector<Change>> changes(std::size(tables));
    int count = 0;
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        // Columns: 0 Recnum, 1 the label, 2 HVal, 3 to 7 the move points, 8 to 10 HusVal0 to
        // HusVal2; the indexes below depend on this order.
        Statement select = Conn.prepare(
            QStringLiteral(
                "SELECT Recnum, %1, HVal, %2, HusVal0, HusVal1, HusVal2 FROM %3 ORDER BY %4")
                .arg(QLatin1String(tables[t].label), QLatin1String(tables[t].moves),
                     QLatin1String(tables[t].table), QLatin1String(tables[t].order)));
        while (select.step()) {
            // count grows only when a callback is given. Progress is then called on the first row
            // and after every further 64 rows, so that a long table still shows movement.
            if (Progress && count++ % 64 == 0)
                Progress(select.columnText(1).trimmed());
            auto point = [&select](int col) {
                return select.isNull(col) ? QVariant() : QVariant(select.columnText(col));
            };
            const MovePoints del{point(3), point(4), point(5), point(6), point(7)};
            ValWeekNY hval{};
            PhaseSlotsType phaseSlots{};
            std::uint8_t phases = 1;
            // A Null HVal is passed as an empty text.
            HValFromText(select.isNull(2) ? QString() : select.columnText(2), hval, phaseSlots,
                         phases, del);
            PhaseSlots(phaseSlots, phases, del);
            HRType hr;
            HouseRowTexts(hr, hval, phases);
            Change change{select.columnInt(0), {}};
            bool differs = false;
            for (int i = 0; i < 3; ++i) {
                // hr[1] to hr[3] become HusVal0 to HusVal2.
                change.rows[i] = hr[i + 1].trimmed();
                // A stored Null counts as a difference even when the rebuilt text is empty, so
                // Null columns are filled in.
                if (select.isNull(8 + i) || select.columnText(8 + i).trimmed() != change.rows[i])
                    differs = true;
            }
            if (differs)
                changes[t].push_back(std::move(change));
        }
    }
    // When nothing differs, no transaction is opened and 0 is returned.
    if (std::all_of(changes.begin(), changes.end(), [](const auto &c) { return c.empty(); }))
        return 0;
    int written = 0;
    // The writes start only after both selects have been read through, and all of them go in one
    // transaction.
    Transaction transaction(Conn);
    for (std::size_t t = 0; t < std::size(tables); ++t) {
        if (changes[t].empty())
            continue;
        Statement update = Conn.prepare(
            QStringLiteral("UPDATE %1 SET HusVal0 = ?, HusVal1 = ?, HusVal2 = ? WHERE Recnum = ?")
                .arg(QLatin1String(tables[t].table)));
        for (const Change &c : changes[t]) {
            // The prepared update is reset and bound again for each row, not prepared again.
            update.reset();
            update.bind({c.rows[0], c.rows[1], c.rows[2], c.key});
            update.run();
            ++written;
        }
    }
    transaction.commit();
    // The count of rows written, over both tables.
    return written;
}

// ---- The window ---------------------------------------------------------------------

namespace {

// One geometry input: its TbHus field and its Swedish caption on the house page.
struct HouseFieldText {
    const char *field;
    const char16_t *caption;
};

// The inputs of the heat factor in the order of HeatFactorInputs.
constexpr HouseFieldText kGeometryFields[13] = {
    {"YtLgd", u"Odlingsytans längd (m)"},
    {"YtBredd", u"Odlingsytans bredd (m)"},
    {"AntSkepp", u"Antal skepp"},
    {"Takvinkel", u"Takvinkel (°)"},
    {"StandSida", u"Ståndssidehöjd (m)"},
    {"Tm1K", u"U-värde täckmat. 1"},
    {"Tm2Proc", u"Andel täckmat 2 (%)"},
    {"Tm2K", u"U-värde täckmat. 2"},
    {"FastProc", u"Fast isolering (%)"},
    {"FastK", u"U-värde fast isol."},
    {"RorligSparProc", u"Besparing väv (%)"},
    {"MedVind", u"Medelvind (m/s)"},
    {"NyttjandeGrad", u"Utnyttjandegrad (%)"},
};

// A control with an object name, so that tests and scripts can find it.
template <class Control> Control *Named(QWidget *Parent, const char *Name)
{
    auto *control = new Control(Parent);
    control->setObjectName(QString::fromLatin1(Name));
    return control;
}

// Stores a number typed by the user into a setting; a text that is no
// number (a whole number with Whole) is refused naming the field by its
// label, in the program's language, and the setting keeps its value: the
// field keeps the focus with the text selected, to be mended.
void StoreSetting(QLineEdit &Edit, bool Whole, const std::function<void(const QString &)> &Store)
{
    // The number check names the field by the caption ControlCaption finds for the edit, so the
    // message shows the label the grower sees.
    const QString text = Edit.text().trimmed();
    QString problem = TypedNumberProblem(text, ControlCaption(Edit),
                                         Whole ? TypedNumberKind::Whole : TypedNumberKind::Decimal);
    if (problem.isEmpty()) {
        // The store callback's own range check throws EConvertError. Its message then takes the
        // same path as a text that is no number: the box is shown and the field keeps the focus.
        try {
            Store(text);
        } catch (const EConvertError &error) {
            problem = error.message();
        }
    }
    if (problem.isEmpty())
        return;
    MessageDlg(problem, MsgDlgType::Error, {ModalResult::Ok});
    KeepRefusedControl(Edit);
}

// The text a setting's field was given from the header. A field that still
// shows it, and was not typed into, holds the stored number rounded to the
// decimals shown: leaving the field stores nothing.
constexpr char kShownSetting[] = "shownSetting";

void ShowSetting(QLineEdit *Edit, const QString &Text)
{
    // The text is also kept as a property, so that ShowsStoredSetting can tell later whether the
    // field still shows it.
    Edit->setText(Text);
    Edit->setProperty(kShownSetting, Text);
}

bool ShowsStoredSetting(const QLineEdit &Edit)
{
    const QVariant shown = Edit.property(kShownSetting);
    // setText in ShowSetting clears the modified flag and typing sets it. Example: 10.125 is shown
    // as "10.13", and leaving the field untouched keeps 10.125 instead of storing 10.13. Retyping
    // "10.13" marks the field modified, so that value is stored.
    return shown.isValid() && shown.toString() == Edit.text() && !Edit.isModified();
}

DbEdit *BoundEdit(QWidget *Parent, const char *Field)
{
    // Every bound edit is tied to a field of MastData->HusSrc, so MastData must exist before the
    // window is built.
    auto *edit = new DbEdit(Parent);
    edit->SetDataSource(&MastData->HusSrc);
    edit->SetDataField(QString::fromLatin1(Field));
    // Named after its field, for example "EditYtLgd".
    edit->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(Field));
    return edit;
}

} // namespace

QString LaneGutterHint()
{
    // The same hint serves as the grid column's hint and as the gutter edit's tool tip, so both
    // stay alike.
    return TextInLanguage("Antal rännor: ett hus i banan med rännor är banans rännhus",
                          "Gutters: a house of the lane with gutters is the lane's gutter house");
}

QString LaneNurseryHint()
{
    // Serves both the grid column and the nursery edit on the house page.
    return TextInLanguage(
        "Brickor i barnkammaren (BK): ett hus i banan med brickor här är banans barnkammare",
        "Trays in the nursery (BK): a house of the lane with trays here is the lane's nursery");
}

TYtor::TYtor(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("Ytor"));
    setWindowTitle(QStringLiteral("Ytor"));
    // The pages are built before slackMarks_, which is given SlackNote and SlackPageNote; those
    // labels are created in BuildOverview and BuildHouseTab.
    PageControl1 = new PageControl(this);
    TabOversikt = BuildOverview();
    TabYtor = BuildHouseTab();
    TabUppv = BuildHeatingTab();
    TabKommentar = BuildNotesTab();
    slackMarks_ = std::make_unique<SlackHouseMarks>(MastData->HusSrc, *SlackNote, *SlackPageNote);
    // Cell colours come from the slack marks for the row and its selection; the column is not
    // used.
    DBGrid1->OnCellColors = [this](DbGrid &, int row, int, bool selected,
                                   DbGridCellColors &colors) {
        slackMarks_->Colour(row, selected, colors);
    };
    PageControl1->addTab(TabOversikt, QStringLiteral("Ytöversikt"));
    PageControl1->addTab(TabYtor, QStringLiteral("Odlingsytor"));
    PageControl1->addTab(TabUppv, QStringLiteral("Uppvärmningssystem"));
    PageControl1->addTab(TabKommentar, QStringLiteral("Kommentar"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    PageControl1->OnChange = [this](QWidget *page) {
        // Leaving the overview or the house tab posts the house.
        // A refused post (after its message) keeps the row in edit.
        // What was typed for the page after such a refusal goes nowhere.
        if (previousPage_ == TabOversikt || previousPage_ == TabYtor) {
            // Only a SilentAbort from the post is caught. The step is then ended with false, and
            // any other exception from PostHouse passes on.
            const TypedAhead::Step step;
            try {
                PostHouse();
            } catch (const SilentAbort &) {
                step.End(false);
            }
        }
        // The means are recomputed each time the heating page is entered, after the post above, so
        // a house just typed counts.
        if (page == TabUppv)
            CalcHusMedel();
        // Records the page now shown, so the next change knows which page is being left.
        previousPage_ = page;
    };
    // The window starts on the overview, so leaving it first is treated as leaving the overview.
    previousPage_ = TabOversikt;
}

TYtor::~TYtor() = default;

QWidget *TYtor::BuildOverview()
{
    auto *page = new QWidget;
    DBGrid1 = new DbGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(&MastData->HusSrc);
    auto col = [](const char *field, const char16_t *title = nullptr) {
        DbGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = title ? QString::fromUtf16(title) : c.FieldName;
        return c;
    };
    // The grid columns are addressed by position below and in FormActivate: 0 Nr, 5 RannAnt, 6
    // BrickorIBK, and 5 to 27 up to NyttjandeGrad. A column added or moved shifts those indexes.
    std::vector<DbGridColumn> columns = {
        col("Nr"),
        col("ID"),
        col("Namn"),
        col("YtaN", u"Nettoyta"),
        col("YtaB", u"Bruttoyta"),
        col("RannAnt", u"Rännor"),
        col("BrickorIBK"),
        col("KVarde", u"U-värde"),
        col("GyBy"),
        col("TomTemp", u"°C tomt"),
        col("Skala"),
        col("Watt"),
        col("CO2VaxtKons", u"CO2"),
        col("Luftbyten"),
        col("LuftVolym"),
        col("YtLgd", u"Längd"),
        col("YtBredd", u"Bredd"),
        col("AntSkepp", u"Spann"),
        col("Takvinkel", u"Vinkel"),
        col("StandSida", u"Sida"),
        col("Tm1K", u"U-tm1"),
        col("Tm2Proc", u"%-tm2"),
        col("Tm2K", u"U-tm2"),
        col("FastProc", u"% fast"),
        col("FastK", u"U-fast"),
        col("RorligSparProc", u"% väv"),
        col("MedVind", u"Vind"),
        col("NyttjandeGrad", u"% nettoyta"),
        col("Arealtyp"),
    };
    columns[0].ReadOnly = true;
    columns[5].Hint = LaneGutterHint();
    columns[6].Hint = LaneNurseryHint();
    const std::pair<const char *, const char *> formats[] = {
        {"KVarde", "0.0"}, {"GyBy", "0.00"},   {"Luftbyten", "0.0"},  {"LuftVolym", "0.0"},
        {"YtLgd", "0.#"},  {"YtBredd", "0.#"}, {"StandSida", "0.00"}, {"Tm1K", "0.0"},
        {"Tm2K", "0.0"},   {"FastK", "0.0"},
    };
    // The display formats are set on TbHus's field definitions, not on the grid columns.
    for (const auto &[field, format] : formats)
        MastData->TbHus.DefineField(QString::fromLatin1(field)).DisplayFormat =
            QString::fromLatin1(format);
    DBGrid1->SetColumns(std::move(columns));
    // The number is never edited: the selection moves on to the code, and
    // starts there, so that the first house typed into an empty grid
    // begins with its code (not with keys lost on the number, the rest a
    // column off).
    DBGrid1->OnColEnter = [](DbGrid &grid) {
        if (grid.SelectedIndex() == 0)
            grid.SetSelectedIndex(1);
    };
    // Starts on the code column, as OnColEnter would move it there anyway.
    DBGrid1->SetSelectedIndex(1);
    DBNavigator1 = new DbNavigator(page);
    DBNavigator1->SetDataSource(&MastData->HusSrc);
    // A house begun by "+" is typed from its code: the keys after the
    // click go to the grid, not to the control that had the focus (the
    // page's tab, in a window just opened), where they were lost and the
    // house typed a column off.
    DBNavigator1->OnClick = [this](DbNavigator &, NavigateBtn button) {
        // The grid takes the focus only when the insert left TbHus in Insert and
        // NewRecordTakesFocus() allows it.
        if (button == NavigateBtn::Insert && MastData->TbHus.State() == DatasetState::Insert
            && NewRecordTakesFocus())
            DBGrid1->setFocus(Qt::OtherFocusReason);
    };
    StatusBar1 = new QStatusBar(page);
    StatusBar1->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBNavigator1);
    layout->addWidget(DBGrid1);
    SlackNote = Named<QLabel>(page, "SlackNote");
    layout->addWidget(SlackNote);
    layout->addWidget(StatusBar1);
    return page;
}

QWidget *TYtor::BuildHouseTab()
{
    auto *page = new QWidget;
    // The number is never typed: the focus passes it by.
    EditNr = BoundEdit(page, "Nr");
    // The grid's number column is read-only too, so no control on either page edits Nr.
    EditNr->setFocusPolicy(Qt::NoFocus);
    EditID = BoundEdit(page, "ID");
    EditNamn = BoundEdit(page, "Namn");
    auto *keys = new QFormLayout;
    keys->addRow(QStringLiteral("Yta nr"), EditNr);
    keys->addRow(QStringLiteral("ID"), EditID);
    keys->addRow(QStringLiteral("Namn"), EditNamn);
    auto *inputs = new QFormLayout;
    // Each geometry edit recomputes every result when it is left, so the labels follow the inputs
    // without a button.
    for (int i = 0; i < 13; ++i) {
        DbEdit *edit = BoundEdit(page, kGeometryFields[i].field);
        GeometryEdits[static_cast<std::size_t>(i)] = edit;
        inputs->addRow(QString::fromUtf16(kGeometryFields[i].caption), edit);
        connect(edit, &QLineEdit::editingFinished, this, Reported([this] { KalkVF(); }));
        // Index 10 is RorligSparProc.
        if (i == 10)
            edit->setToolTip(QStringLiteral("Besparing när väven är på"));
    }
    auto label = [page](const char *name) { return Named<QLabel>(page, name); };
    LabelSidor = label("LabelSidor");
    LabelGavlar = label("LabelGavlar");
    LabelTak = label("LabelTak");
    auto *glass = new QGroupBox(QStringLiteral("Glasytor"), page);
    auto *glassForm = new QFormLayout(glass);
    glassForm->addRow(QStringLiteral("sidor"), LabelSidor);
    glassForm->addRow(QStringLiteral("gavlar"), LabelGavlar);
    glassForm->addRow(QStringLiteral("tak"), LabelTak);
    LabelNetto = label("LabelNetto");
    LabelBrutto = label("LabelBrutto");
    LabelLuftvolym = label("LabelLuftvolym");
    LabelVarmefaktor = label("LabelVarmefaktor");
    LabelMantel = label("LabelMantel");
    ButtonOverfor = new QPushButton(QStringLiteral("Överför"), page);
    auto *results = new QGroupBox(QStringLiteral("Beräknade värden"), page);
    auto *resultForm = new QFormLayout(results);
    resultForm->addRow(QStringLiteral("Nettoyta"), LabelNetto);
    resultForm->addRow(QStringLiteral("Bruttoyta"), LabelBrutto);
    resultForm->addRow(QStringLiteral("Luftvolym"), LabelLuftvolym);
    resultForm->addRow(QStringLiteral("Värmefaktor"), LabelVarmefaktor);
    resultForm->addRow(QStringLiteral("Mantelyta/bottenyta"), LabelMantel);
    resultForm->addRow(ButtonOverfor);
    connect(ButtonOverfor, &QPushButton::clicked, this,
            Reported([this] { TransferHouseValues(); }));

    auto *covers = new QLabel(
        QStringLiteral(
            "U-värden täckmaterial:\nEnkelglas normalt 7,5, otäta hus 8-12\n16 mm  akryl 4,0\n"
            "32 mm akryl 3,0\nSedoglas 4,0\nEnkelfolie 12,0\nDubbelfolie 7,0\nBubbelfolie 7,0\n"
            "Frigolit 1,5\n\nBesparing vävar:\nSkuggväv 15 %\nEnskikt energiväv 40 %\n"
            "Tvåskiktsväv 70 %\nVävar påverkar energiförbrukningen på natten\n\n"
            "Fast isolering läggs i första hand på täckmaterial 1"),
        page);
    MarvoGroup = new QGroupBox(QStringLiteral("Marvo"), page);
    // The Marvo fields are shown only for line production; FormActivate sets this.
    EditRannAnt = BoundEdit(MarvoGroup, "RannAnt");
    EditBrickorIBK = BoundEdit(MarvoGroup, "BrickorIBK");
    EditRannAnt->setToolTip(LaneGutterHint());
    EditBrickorIBK->setToolTip(LaneNurseryHint());
    auto *marvo = new QFormLayout(MarvoGroup);
    marvo->addRow(QStringLiteral("Antal rännor (st)"), EditRannAnt);
    marvo->addRow(QStringLiteral("Brickor i BK (st)"), EditBrickorIBK);
    auto *left = new QVBoxLayout;
    SlackPageNote = Named<QLabel>(page, "SlackPageNote");
    left->addWidget(SlackPageNote);
    left->addLayout(keys);
    left->addLayout(inputs);
    left->addWidget(MarvoGroup);
    auto *right = new QVBoxLayout;
    right->addWidget(glass);
    right->addWidget(results);
    right->addWidget(covers);
    right->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(right);
    return page;
}

QWidget *TYtor::BuildHeatingTab()
{
    auto *page = new QWidget;
    auto edit = [page](const char *name) { return Named<QLineEdit>(page, name); };
    EditBransletyp = edit("EditBransletyp");
    EditBransleenhet = edit("EditBransleenhet");
    EditEnergiinnehall = edit("EditEnergiinnehall");
    EditVerkningsgrad = edit("EditVerkningsgrad");
    EditVarmeandel = edit("EditVarmeandel");
    EditCO2Kalla = edit("EditCO2Kalla");
    EditCO2Enhet = edit("EditCO2Enhet");
    EditCO2Innehall = edit("EditCO2Innehall");
    EditCO2Energi = edit("EditCO2Energi");
    EditBelysning = edit("EditBelysning");
    EditCO2Upptag = edit("EditCO2Upptag");
    EditLuftbyten = edit("EditLuftbyten");
    EditLuftvolym = edit("EditLuftvolym");
    EditVarmefaktor = edit("EditVarmefaktor");
    EditVavbesparing = edit("EditVavbesparing");
    EditBruttoNetto = edit("EditBruttoNetto");
    EditMantelBotten = edit("EditMantelBotten");
    EditKorrigering = edit("EditKorrigering");
    LabelEnergiEnhet = new QLabel(page);
    LabelCO2Enhet = new QLabel(page);
    LabelCO2EnergiEnhet = new QLabel(page);

    // Each setting is stored when its edit is left; a number that cannot be
    // read raises the conversion error and the setting keeps its value.
    auto storeReal = [this](QLineEdit *e, double *target) {
        connect(e, &QLineEdit::editingFinished, this, Reported([e, target] {
                    if (ShowsStoredSetting(*e))
                        return;
                    const QByteArray before = EncodePlanHeader(Gnd);
                    StoreSetting(*e, false, [&](const QString &text) {
                        double value = 0;
                        ReadTypedNumber(text, value);
                        const QString problem =
                            HeaderNumberProblem(value, -kLargestHeaderAmount, kLargestHeaderAmount);
                        if (!problem.isEmpty())
                            throw EConvertError(problem);
                        *target = value;
                    });
                    WriteWhenChanged(before);
                }));
    };
    // A text the header cannot hold is refused with its message, and the
    // field shows the stored text again, selected, keeping the focus.
    auto storeText = [this](QLineEdit *e, const char *swedish, const char *english, auto *target) {
        // A text setting has no shown-text check: it is stored on every leave, and
        // WriteWhenChanged writes only a real change.
        connect(e, &QLineEdit::editingFinished, this, Reported([this, e, swedish, english, target] {
                    const QString problem =
                        HeaderTextProblem(TextInLanguage(swedish, english), e->text());
                    if (problem.isEmpty()) {
                        const QByteArray before = EncodePlanHeader(Gnd);
                        *target = e->text();
                        WriteWhenChanged(before);
                    } else {
                        MessageDlg(problem, MsgDlgType::Error, {ModalResult::Ok});
                        // On refusal the field shows the stored text again.
                        e->setText(target->str().trimmed());
                        KeepRefusedControl(*e);
                    }
                    // The unit labels are built from the unit texts, so they are refreshed after
                    // every text leave, stored or refused.
                    DisplayLabels();
                }));
    };
    auto storeWord = [this](QLineEdit *e, std::uint16_t *target) {
        // The whole-number settings are filled by plain setText, so leaving them reads and stores
        // the same value. The unchanged encoding then writes nothing.
        connect(e, &QLineEdit::editingFinished, this, Reported([e, target] {
                    const QByteArray before = EncodePlanHeader(Gnd);
                    StoreSetting(*e, true, [&](const QString &text) {
                        std::int64_t value = 0;
                        ReadTypedWhole(text, value);
                        // The header holds 0..65535: a figure beyond is
                        // refused, never stored as another.
                        const QString problem =
                            HeaderNumberProblem(static_cast<double>(value), 0, 65535);
                        if (!problem.isEmpty())
                            throw EConvertError(problem);
                        *target = static_cast<std::uint16_t>(value);
                    });
                    WriteWhenChanged(before);
                }));
    };
    storeText(EditBransletyp, "Bränsletyp", "Fuel type", &Gnd.Bransletyp);
    storeText(EditBransleenhet, "Bränsleenhet", "Fuel unit", &Gnd.Bransleenhet);
    storeText(EditCO2Enhet, "CO2-enhet", "CO2 unit", &Gnd.CO2Enhet);
    // The CO2 source has no store handler; it only shows the header's text.
    EditCO2Kalla->setReadOnly(true);
    storeReal(EditEnergiinnehall, &Gnd.Energiinnehall);
    storeReal(EditVerkningsgrad, &Gnd.Verkningsgrad);
    storeWord(EditVarmeandel, &Gnd.VarmeandelBelysning);
    storeReal(EditCO2Innehall, &Gnd.CO2Innehall);
    storeReal(EditCO2Energi, &Gnd.CO2Energiinnehall);
    storeWord(EditBelysning, &Gnd.Belysningseffekt);
    storeReal(EditCO2Upptag, &Gnd.CO2Upptag);
    storeReal(EditLuftbyten, &Gnd.Luftbyten);
    storeReal(EditLuftvolym, &Gnd.Luftvolym);
    storeReal(EditVarmefaktor, &Gnd.MedelVarmefaktor);
    storeReal(EditVavbesparing, &Gnd.Vavbesparing);
    storeReal(EditBruttoNetto, &Gnd.BruttoNettoKvot);
    storeReal(EditMantelBotten, &Gnd.MantelBotten);
    storeReal(EditKorrigering, &Gnd.Korrigeringsfaktor);

    auto *sources = new QGroupBox(QStringLiteral("Uppvärmningskällor"), page);
    auto *sourcesForm = new QFormLayout(sources);
    sourcesForm->addRow(QStringLiteral("Bränsletyp"), EditBransletyp);
    sourcesForm->addRow(QStringLiteral("Bränsleenhet"), EditBransleenhet);
    sourcesForm->addRow(QStringLiteral("Energiinnehåll"), EditEnergiinnehall);
    sourcesForm->addRow(QString(), LabelEnergiEnhet);
    sourcesForm->addRow(QStringLiteral("Verkningsgrad (%)"), EditVerkningsgrad);
    sourcesForm->addRow(QStringLiteral("Värmeandel belysning (%)"), EditVarmeandel);
    sourcesForm->addRow(QStringLiteral("CO2-källa"), EditCO2Kalla);
    sourcesForm->addRow(QStringLiteral("Enhet"), EditCO2Enhet);
    sourcesForm->addRow(QStringLiteral("CO2-innehåll"), EditCO2Innehall);
    sourcesForm->addRow(QString(), LabelCO2Enhet);
    sourcesForm->addRow(QStringLiteral("Energiinnehåll"), EditCO2Energi);
    sourcesForm->addRow(QString(), LabelCO2EnergiEnhet);

    auto *defaults =
        new QGroupBox(QStringLiteral("Värden när omgångar ej är inplacerade i hus"), page);
    auto *defaultsForm = new QFormLayout(defaults);
    defaultsForm->addRow(QStringLiteral("Belysningseffekt (W/m²)"), EditBelysning);
    defaultsForm->addRow(QStringLiteral("CO2-upptagning (g/m²/tim)"), EditCO2Upptag);
    defaultsForm->addRow(QStringLiteral("Luftbyten i växthusen (ggr)"), EditLuftbyten);
    defaultsForm->addRow(QStringLiteral("Luftvolym (m³/m²)"), EditLuftvolym);
    defaultsForm->addRow(QStringLiteral("Värmefaktor (W/m²/°C)"), EditVarmefaktor);
    defaultsForm->addRow(QStringLiteral("Vävbesparing (%)"), EditVavbesparing);
    defaultsForm->addRow(QStringLiteral("Brutto/nettoyta"), EditBruttoNetto);
    defaultsForm->addRow(QStringLiteral("Mantelyta/bottenyta"), EditMantelBotten);

    auto *correction = new QGroupBox(QStringLiteral("Generell korrigering"), page);
    auto *correctionForm = new QFormLayout(correction);
    correctionForm->addRow(QStringLiteral("Korrigeringsfaktor"), EditKorrigering);
    correctionForm->addRow(
        new QLabel(QStringLiteral("Används för att öka eller\nminska energiförbruk-\n"
                                  "ningen med fast procent\nför alla kulturer."),
                   correction));

    auto mean = [page](const char *name) { return Named<QLabel>(page, name); };
    MeanWatt = mean("MeanWatt");
    MeanCO2 = mean("MeanCO2");
    MeanLuftbyten = mean("MeanLuftbyten");
    MeanLuftvolym = mean("MeanLuftvolym");
    MeanVarmefaktor = mean("MeanVarmefaktor");
    MeanVav = mean("MeanVav");
    MeanBruttoNetto = mean("MeanBruttoNetto");
    MeanMantel = mean("MeanMantel");
    ButtonOverforMedel = new QPushButton(QStringLiteral("Överför"), page);
    connect(ButtonOverforMedel, &QPushButton::clicked, this, Reported([this] { TransferMeans(); }));
    auto *means = new QGroupBox(QStringLiteral("Vägda medelvärden"), page);
    auto *meansForm = new QFormLayout(means);
    meansForm->addRow(QStringLiteral("Belysning (W/m²)"), MeanWatt);
    meansForm->addRow(QStringLiteral("CO2-upptag (g/m²/tim)"), MeanCO2);
    meansForm->addRow(QStringLiteral("Luftbyten"), MeanLuftbyten);
    meansForm->addRow(QStringLiteral("Luftvolym (m³/m²)"), MeanLuftvolym);
    meansForm->addRow(QStringLiteral("Värmefaktor (W/m²/°C)"), MeanVarmefaktor);
    meansForm->addRow(QStringLiteral("Vävbesparing (%)"), MeanVav);
    meansForm->addRow(QStringLiteral("Brutto/nettoyta"), MeanBruttoNetto);
    meansForm->addRow(QStringLiteral("Mantelyta/bottenyta"), MeanMantel);
    meansForm->addRow(ButtonOverforMedel);

    auto *fuels = new QLabel(
        QStringLiteral(
            "Energiinnehåll i olika bränslen:\nOlja I 10,1 MWh/m³ 85 %\nOlja II 10,3 85 %\n"
            "Olja III 10,8 85 %\nOlja IV 10,9 85 %\nOlja V 11,1 85 %\nKol stybb 7,1 MWh/ton 70 %\n"
            "Kol Stoker 8,1 70 %\nFlis av lövträd 1,1 MWh/m³ 80 %\nFlis av barrträd 0,8 80 %\n"
            "Propangas 12,8 MWh/ton 90 %\nNaturgas 10,8 MWh/1000 m³ 90 %\nEl 1,0 MWh/MWh 95 %"),
        page);
    auto *layout = new QGridLayout(page);
    layout->addWidget(sources, 0, 0);
    layout->addWidget(defaults, 0, 1);
    layout->addWidget(means, 1, 0);
    layout->addWidget(correction, 1, 1);
    layout->addWidget(fuels, 0, 2, 2, 1);
    return page;
}

QWidget *TYtor::BuildNotesTab()
{
    auto *page = new QWidget;
    auto *keys = new QFormLayout;
    const char *keyFields[6] = {"Nr", "Namn", "YtaN", "YtaB", "Skala", "Arealtyp"};
    const char16_t *keyCaptions[6] = {
        u"Yta nr", u"Namn", u"Nettoyta", u"Bruttoyta", u"Förstoring (ggr)", u"Arealtyp (vid LP)"};
    // The labels are kept in notesLabels_ so SetEnglishTexts can retitle them in keyFields order.
    for (int i = 0; i < 6; ++i) {
        notesLabels_[static_cast<std::size_t>(i)] =
            new QLabel(QString::fromUtf16(keyCaptions[i]), page);
        DbEdit *edit = BoundEdit(page, keyFields[i]);
        // Nr passes the focus by, as on the house page.
        if (i == 0)
            edit->setFocusPolicy(Qt::NoFocus);
        keys->addRow(notesLabels_[static_cast<std::size_t>(i)], edit);
    }
    // The climate panel is hidden in FormActivate when Produktionstyp is 4.
    climatePanel_ = new QGroupBox(page);
    auto *climate = new QFormLayout(climatePanel_);
    climate->addRow(QStringLiteral("°C i tomt hus"), BoundEdit(climatePanel_, "TomTemp"));
    climate->addRow(QStringLiteral("°C min. värme"), BoundEdit(climatePanel_, "SomTemp"));
    climate->addRow(QStringLiteral("Lampeffekt (W/m²)"), BoundEdit(climatePanel_, "Watt"));
    climate->addRow(QStringLiteral("CO2-upptag. (g/tim/m²)"),
                    BoundEdit(climatePanel_, "CO2VaxtKons"));
    climate->addRow(QStringLiteral("Luftbyten/tim (ggr)"), BoundEdit(climatePanel_, "Luftbyten"));
    climate->addRow(QStringLiteral("Luftvolym/m² (m³)"), BoundEdit(climatePanel_, "LuftVolym"));
    climate->addRow(QStringLiteral("Värmefaktor (W/m²/°C)"), BoundEdit(climatePanel_, "KVarde"));
    DbEdit *shellRatio = BoundEdit(climatePanel_, "GyBy");
    shellRatio->setToolTip(QStringLiteral("Mantelyta/bbottenyta"));
    climate->addRow(QStringLiteral("Mantel/botten"), shellRatio);
    MemoKommentar = new DbMemo(page);
    MemoKommentar->SetDataSource(&MastData->HusSrc);
    MemoKommentar->SetDataField(QStringLiteral("Kommentar"));
    auto *layout = new QGridLayout(page);
    layout->addLayout(keys, 0, 0);
    layout->addWidget(climatePanel_, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Kommentar:"), page), 1, 0);
    layout->addWidget(MemoKommentar, 2, 0, 1, 2);
    return page;
}

void TYtor::DataToKV()
{
    std::array<QString, 13> texts;
    // The texts go through ReadHeatFactorInputs. A missing required input leaves inputs_ partly
    // from an earlier house, as that function's rules keep them.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = GeometryEdits[i]->EntryText();
    ReadHeatFactorInputs(texts, inputs_);
}

void TYtor::YtKalk()
{
    geometry_ = HouseGeometryOf(inputs_);
    const HouseGeometry &g = geometry_;
    // Shell counts each part twice, so 200*part/Shell is that part's share of one side, gable and
    // roof half. With the HouseGeometryOf example: 200*200/1560 ≈ 26, 200*80/1560 ≈ 10,
    // 200*500/1560 ≈ 64, which sum to 100.
    if (g.Shell > 0) {
        LabelSidor->setText(FixedText(200 * g.Side / g.Shell, 0));
        LabelGavlar->setText(FixedText(200 * g.Gable / g.Shell, 0));
        LabelTak->setText(FixedText(200 * g.HalfRoof / g.Shell, 0));
    } else {
        LabelSidor->clear();
        LabelGavlar->clear();
        LabelTak->clear();
    }
    LabelNetto->setText(PositiveText(g.Net, 0));
    LabelBrutto->setText(PositiveText(g.Gross, 0));
    // The mean height is the air volume over each square metre of floor, in m³/m².
    LabelLuftvolym->setText(PositiveText(g.MeanHeight, 1));
}

void TYtor::KalkVF()
{
    // The order matters: inputs_ must be read before YtKalk derives geometry_, and geometry_
    // before its ShellRatio is shown.
    DataToKV();
    YtKalk();
    LabelVarmefaktor->setText(PositiveText(HeatFactorOf(inputs_), 1));
    LabelMantel->setText(PositiveText(geometry_.ShellRatio, 2));
}

void TYtor::TransferHouseValues()
{
    // Recomputes first, so the values copied are those of the inputs as they stand now.
    KalkVF();
    Dataset &hus = MastData->TbHus;
    if (!hus.Active() || hus.IsEmpty())
        return;
    // A row already in Edit or Insert stays so, and the values join what is being typed.
    if (hus.State() == DatasetState::Browse)
        hus.Edit();
    const std::pair<const char *, QLabel *> values[] = {
        {"YtaN", LabelNetto},         {"YtaB", LabelBrutto}, {"LuftVolym", LabelLuftvolym},
        {"KVarde", LabelVarmefaktor}, {"GyBy", LabelMantel},
    };
    for (const auto &[field, label] : values)
        hus.FieldByName(QString::fromLatin1(field)).SetValue(LabelValue(label));
}

void TYtor::CalcHusMedel()
{
    Dataset &hus = MastData->TbHus;
    if (!hus.Active())
        return;
    // Clearing the mean labels is also what makes TransferMeans do nothing.
    if (hus.IsEmpty()) {
        // No houses left: no means to show or to transfer.
        for (QLabel *mean : {MeanWatt, MeanCO2, MeanLuftbyten, MeanLuftvolym, MeanVarmefaktor,
                             MeanVav, MeanBruttoNetto, MeanMantel})
            mean->clear();
        return;
    }
    // The header's encoding is taken before the totals change, so WriteWhenChanged writes only if
    // the totals or the flag actually changed it.
    const QByteArray before = EncodePlanHeader(Gnd);
    means_ = HouseMeansOf(hus);
    Gnd.TotNettoYta = means_.TotNetto;
    Gnd.TotBruttoYta = means_.TotBrutto;
    MeanWatt->setText(FixedText(means_.Watt, 0));
    MeanCO2->setText(FixedText(means_.CO2, 1));
    MeanLuftbyten->setText(FixedText(means_.Luftbyten, 1));
    MeanLuftvolym->setText(FixedText(means_.LuftVolym, 1));
    MeanVarmefaktor->setText(FixedText(means_.KVarde, 1));
    MeanVav->setText(FixedText(means_.Vav, 0));
    MeanBruttoNetto->setText(FixedText(means_.GrossNet, 2));
    MeanMantel->setText(FixedText(means_.GyBy, 2));
    // The budget is due again; a reload of the plan before the window closes
    // must not find it current.
    SetCalcFlag(7);
    WriteWhenChanged(before);
}

void TYtor::WriteWhenChanged(const QByteArray &Before)
{
    // With no plan file open, the header changes stay in memory only.
    if (!PlanFile.isEmpty() && EncodePlanHeader(Gnd) != Before)
        WritePlanHeader();
}

void TYtor::TransferMeans()
{
    // The Watt label is blank only after CalcHusMedel found no houses; the other means are then
    // blank too.
    if (MeanWatt->text().trimmed().isEmpty())
        return; // no means computed (no houses)
    auto value = [](const QLabel *label) { return StrToFloat(label->text().trimmed()); };
    // Watt is shown without decimals, so StrToInt reads it; the clamp keeps it in the header's
    // 0..65535, turning 70000 into 65535.
    Gnd.Belysningseffekt =
        static_cast<std::uint16_t>(std::clamp(StrToInt(MeanWatt->text().trimmed()), 0, 65535));
    Gnd.CO2Upptag = value(MeanCO2);
    Gnd.Luftbyten = value(MeanLuftbyten);
    Gnd.Luftvolym = value(MeanLuftvolym);
    Gnd.MedelVarmefaktor = value(MeanVarmefaktor);
    Gnd.BruttoNettoKvot = value(MeanBruttoNetto);
    Gnd.MantelBotten = value(MeanMantel);
    Gnd.Vavbesparing = value(MeanVav);
    // Refills the edits through ShowSetting, so they show the transferred values and leaving them
    // stores nothing.
    FillHeatingFields();
    // Written without the changed check, on every transfer.
    WritePlanHeader();
}

void TYtor::DisplayLabels()
{
    // Energy per fuel unit, for example "MWh/m³" when the fuel unit is "m³".
    LabelEnergiEnhet->setText(QStringLiteral("MWh/") + Gnd.Bransleenhet.str().trimmed());
    LabelCO2Enhet->setText(QStringLiteral("kg/") + Gnd.CO2Enhet.str().trimmed());
    LabelCO2EnergiEnhet->setText(QStringLiteral("kWh/") + Gnd.CO2Enhet.str().trimmed());
}

void TYtor::FillHeatingFields()
{
    EditBransletyp->setText(Gnd.Bransletyp.str().trimmed());
    EditBransleenhet->setText(Gnd.Bransleenhet.str().trimmed());
    // The real settings are shown rounded to the decimals given here and marked as shown, so only
    // typed changes are stored.
    ShowSetting(EditEnergiinnehall, FixedText(Gnd.Energiinnehall, 2));
    ShowSetting(EditVerkningsgrad, FixedText(Gnd.Verkningsgrad, 0));
    EditVarmeandel->setText(QString::number(Gnd.VarmeandelBelysning));
    EditCO2Kalla->setText(Gnd.CO2Kalla.str().trimmed());
    EditCO2Enhet->setText(Gnd.CO2Enhet.str().trimmed());
    ShowSetting(EditCO2Innehall, FixedText(Gnd.CO2Innehall, 2));
    ShowSetting(EditCO2Energi, FixedText(Gnd.CO2Energiinnehall, 2));
    EditBelysning->setText(QString::number(Gnd.Belysningseffekt));
    ShowSetting(EditCO2Upptag, FixedText(Gnd.CO2Upptag, 1));
    ShowSetting(EditLuftbyten, FixedText(Gnd.Luftbyten, 1));
    ShowSetting(EditLuftvolym, FixedText(Gnd.Luftvolym, 1));
    ShowSetting(EditVarmefaktor, FixedText(Gnd.MedelVarmefaktor, 1));
    ShowSetting(EditVavbesparing, FixedText(Gnd.Vavbesparing, 0));
    ShowSetting(EditBruttoNetto, FixedText(Gnd.BruttoNettoKvot, 2));
    ShowSetting(EditMantelBotten, FixedText(Gnd.MantelBotten, 2));
    ShowSetting(EditKorrigering, FixedText(Gnd.Korrigeringsfaktor, 2));
}

void TYtor::PostHouse()
{
    Dataset &hus = MastData->TbHus;
    // Only a row in Edit or Insert is posted; a rule that refuses it throws out of Post to the
    // caller.
    if (hus.State() == DatasetState::Edit || hus.State() == DatasetState::Insert)
        hus.Post();
}

void TYtor::SettleHouse()
{
    Dataset &hus = MastData->TbHus;
    if (!hus.Active())
        return;
    // Catches everything, unlike the page change and FormCloseQuery, which let all but SilentAbort
    // pass.
    try {
        PostHouse();
    } catch (...) {
        // A row that cannot be posted is dropped (its rules close a gap
        // opened for it), so that no half-made house stays behind.
        if (hus.State() != DatasetState::Browse)
            hus.Cancel();
    }
}

void TYtor::FixaHusBet()
{
    // The cursor stays busy until the rebuild and the clearing of the status are done.
    WaitCursor wait;
    RebuildHouseRowTexts(MastData->ADOConn,
                         [this](const QString &text) { ShowStatusOn(*StatusBar1, text); });
    ShowStatusOn(*StatusBar1, QString());
}

void TYtor::SetEnglishTexts(bool English)
{
    // Only switches to English; Swedish texts are the ones built with the pages.
    if (!English)
        return;
    setWindowTitle(QStringLiteral("Areas"));
    PageControl1->setTabText(PageControl1->indexOf(TabYtor), QStringLiteral("Growing areas"));
    PageControl1->setTabText(PageControl1->indexOf(TabKommentar), QStringLiteral("Notes"));
    // Columns are found by field name, so these titles hold even if the columns move.
    const std::pair<const char *, const char *> titles[] = {
        {"Nr", "No"},           {"Namn", "Name"},           {"YtaN", "Net Area"},
        {"YtaB", "Gross Area"}, {"Skala", "Magnification"}, {"Arealtyp", "Area type"},
    };
    for (const auto &[field, title] : titles)
        DBGrid1->SetColumnTitle(DBGrid1->ColumnOf(QString::fromLatin1(field)),
                                QString::fromLatin1(title));
    const char *notes[6] = {
        "Area no",          "Area name", "Net area", "Gross area", "Magnification (times)",
        "Area type (by LP)"};
    for (std::size_t i = 0; i < notesLabels_.size(); ++i)
        notesLabels_[i]->setText(QString::fromLatin1(notes[i]));
}

void TYtor::ShowRulesStatus(const QString &text)
{
    StatusBar1->showMessage(text);
    // repaint paints the message at once, so it is seen while long work keeps control from the
    // event loop.
    StatusBar1->repaint();
}

void TYtor::FormShow()
{
    // Opened on every show, before any page or grid reads it.
    MastData->TbHus.Open();
    if (MainForm)
        MainForm->ShowForm(*this);
    // The window opens on its overview; coming back to it from another
    // window leaves the grower on the page and the house being typed.
    PageControl1->SetActivePage(TabOversikt);
    previousPage_ = TabOversikt;
}

void TYtor::FormHide()
{
    // Posts or drops the row being typed before TbHus is closed.
    SettleHouse();
    MastData->TbHus.Close();
    if (MainForm)
        MainForm->HideForm(*this);
}

void TYtor::FormActivate()
{
    // Back from a box the window's own rules showed ("HusID måste anges"):
    // the grower stays on the page and the house being corrected.
    if (BackFromModal())
        return;
    // When Produktionstyp is 4, the house and heating pages, the climate panel and grid columns 5
    // to 27 are hidden, leaving Nr, ID, Namn, YtaN, YtaB and Arealtyp.
    const bool field = Gnd.Produktionstyp == 4;
    PageControl1->SetPageVisible(TabYtor, !field);
    PageControl1->SetPageVisible(TabUppv, !field);
    climatePanel_->setVisible(!field);
    for (int c = 5; c <= 27; ++c)
        DBGrid1->SetColumnVisible(c, !field);
    if (!field) {
        // In other plans the gutter and nursery columns show only with line production.
        DBGrid1->SetColumnVisible(5, Gnd.Linjeproduktion);
        DBGrid1->SetColumnVisible(6, Gnd.Linjeproduktion);
    }
    MarvoGroup->setVisible(Gnd.Linjeproduktion);
    // The numbers 3 and 4 (net and gross area) stay in every kind of plan.
    SetEnglishTexts(GlobSettings.EngelskText);
    DisplayLabels();
    // Until CalcHusMedel runs, the gross/net label shows the header's totals, or 1.00 when there
    // is no net area. For example, 1200 gross over 1000 net gives "1.20".
    MeanBruttoNetto->setText(
        FixedText(Gnd.TotNettoYta > 0 ? Gnd.TotBruttoYta / Gnd.TotNettoYta : 1.0, 2));
    // Coming back from another window the grower finds the heating fields as
    // left, typed or not: they are filled as the window opens.
    if (ComingBack())
        return;
    // Filled only when the window is opened, so typed but unstored text survives a return from
    // another window.
    FillHeatingFields();
}

bool TYtor::FormCloseQuery()
{
    Dataset &hus = MastData->TbHus;
    // With no plan or TbHus closed, nothing is pending and the window may close.
    if (PlanFile.isEmpty() || !hus.Active())
        return true;
    try {
        // Other exceptions from the post pass on to the caller.
        PostHouse();
    } catch (const SilentAbort &) {
        // An untouched new house the rules dropped leaves nothing to keep.
        return hus.State() == DatasetState::Browse;
    }
    return true;
}

void TYtor::FormClose()
{
    // A window left open while its plan was closed has nothing to store.
    if (PlanFile.isEmpty())
        return;
    // The order matters: the house is settled and the header written before the houses are loaded
    // again and the batch texts rebuilt from them.
    SettleHouse();
    WritePlanHeader();
    if (DataModule3)
        DataModule3->LoadHus();
    // Rebuilds the stored house texts of every batch and template, showing progress in the status
    // bar.
    FixaHusBet();
    // A delete may have unchecked the areas.
    if (MainForm)
        MainForm->SetYtBtn();
}

} // namespace brumeo
