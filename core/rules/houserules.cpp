#include "core/rules/houserules.h"

#include "core/db/keytaken.h"
#include "core/db/maindatamodule.h"
#include "core/messages.h"
#include "core/model/housechoice.h"
#include "core/model/planloader.h"
#include "core/model/planmodel.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/rules/housemeans.h"
#include "platform/db/dberror.h"
#include "platform/db/silentabort.h"
#include "platform/db/transaction.h"
#include "platform/notify/usernotices.h"
#include "platform/text/language.h"
#include "platform/text/rounding.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace brumeo {

HouseRuleState HouseRules;

namespace {

// A house-choice text with every house number n replaced by Map(n). The
// first fifteen numbers are the blank-separated words, the rest of the text
// is the sixteenth; a word that is not a number counts 0. An empty text
// stays empty.
template <class Mapping> QString MapHouseChoice(const QString &Text, const Mapping &Map)
{
    if (Text.trimmed().isEmpty())
        return Text;
    const QStringList words = Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ValWeekNY hval{};
    for (int slot = 0; slot < 16; ++slot) {
        int nr = 0;
        if (slot < 15) {
            if (slot < words.size())
                nr = words[slot].toInt();
        } else if (words.size() > 15) {
            nr = words.mid(15).join(QLatin1Char(' ')).toInt();
        }
        hval[slot] = static_cast<std::uint16_t>(std::clamp(Map(nr), 0, 65535));
    }
    return HouseChoiceText(hval);
}

void SetStatus(TMastData &Mast, const QString &Text)
{
    emit Mast.HouseRulesStatus(Text);
}

int RoundToInt(double Value)
{
    return static_cast<int>(Round(Value));
}

double FloatOf(const Dataset &Hus, const char *Name)
{
    const Field &f = Hus.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? 0.0 : f.AsFloat();
}

QString TextOf(const Dataset &Hus, const char *Name, int Size)
{
    const Field &f = Hus.FieldByName(QString::fromLatin1(Name));
    return f.IsNull() ? QString() : f.AsString().trimmed().left(Size);
}

int HouseNr(const Dataset &Hus)
{
    return Hus.FieldByName(QStringLiteral("Nr")).AsInteger();
}

void WriteNewHouse(Dataset &Hus, const NewHouseValues &v)
{
    auto set = [&Hus](const char *name, const QVariant &value) {
        Hus.FieldByName(QString::fromLatin1(name)).SetValue(value);
    };
    set("Nr", v.Nr);
    set("ID", QString());
    set("Namn", v.Namn);
    set("YtaN", v.YtaN);
    set("YtaB", v.YtaB);
    set("KVarde", v.KVarde);
    set("Watt", v.Watt);
    set("TomTemp", v.TomTemp);
    set("CO2VaxtKons", v.CO2VaxtKons);
    set("Luftbyten", v.Luftbyten);
    set("LuftVolym", v.LuftVolym);
    set("Skala", v.Skala);
    set("Arealtyp", v.Arealtyp);
    set("YtLgd", v.YtLgd);
    set("YtBredd", v.YtBredd);
    set("AntSkepp", v.AntSkepp);
    set("Takvinkel", v.Takvinkel);
    set("StandSida", v.StandSida);
    set("Tm1K", v.Tm1K);
    set("Tm2K", v.Tm2K);
    set("FastK", v.FastK);
    set("MedVind", v.MedVind);
    set("Tm2Proc", v.Tm2Proc);
    set("FastProc", v.FastProc);
    set("RorligSparProc", v.RorligSparProc);
    set("NyttjandeGrad", v.NyttjandeGrad);
    set("RannAnt", v.RannAnt);
    set("BrickorIBK", v.BrickorIBK);
}

// Requeries the house table and goes to house Nr, or to the last house when
// there is no such house.
void GotoHouse(Dataset &Hus, int Nr)
{
    Hus.Requery();
    if (!Hus.Locate(QStringLiteral("Nr"), Nr))
        Hus.Last();
}

// A renumbering rewrites the house choices of every batch and template
// under the open windows: an edit of one that is not posted yet would write
// its old house numbers back afterwards. So the windows' edits are settled
// first (the grower is asked, as before every command); Cancel refuses the
// renumbering.
void SettleBeforeRenumbering(const std::function<bool()> &SettleOpenEdits)
{
    if (SettleOpenEdits && !SettleOpenEdits())
        throw SilentAbort{};
}

bool HouseInGroup(Connection &Conn, int Nr)
{
    return Conn.queryValue(QStringLiteral("SELECT COUNT(*) FROM HusGHus WHERE HusNr = ?"), {Nr})
               .toLongLong()
           > 0;
}

// The values a new house numbered Nr starts from: those of the house at the
// cursor, unless that is the plan's last house, the slack area whose net
// area the area calculation rewrites ("Slask"): then those of the real
// house before it, or the first house's defaults when there is none.
NewHouseValues ValuesOfARealHouse(Dataset &Hus, int Nr)
{
    const int last =
        Hus.GetConnection()->queryValue(QStringLiteral("SELECT MAX(Nr) FROM Hus")).toInt();
    if (HouseNr(Hus) != last)
        return CopyHouseValues(Hus, Nr);
    NewHouseValues values = FirstHouseValues();
    if (Hus.RecNo() > 1) {
        Hus.Prior();
        values = CopyHouseValues(Hus, Nr);
        Hus.Next();
    }
    values.Nr = Nr;
    return values;
}

void HusBeforeInsert(TMastData &Mast, Dataset &Hus, const std::function<bool()> &SettleOpenEdits)
{
    Connection &conn = *Hus.GetConnection();
    if (Hus.IsEmpty()) {
        HouseRules.NewHouse = FirstHouseValues();
        return;
    }
    // The plan's arrays hold MaxHouses houses: one more is refused where it
    // is added, before anything moves.
    if (Hus.RecordCount() >= MaxHouses) {
        ShowWarning(TextInLanguage("Planen har redan %1 odlingsytor, det högsta antalet. Ta bort "
                                   "en odlingsyta innan en ny läggs in.",
                                   "The plan already has %1 growing areas, the most it can "
                                   "hold. Delete a growing area before adding a new one.")
                        .arg(MaxHouses));
        throw SilentAbort{};
    }
    if (Hus.IsAppending() || Hus.Eof()) {
        // A new last house, after the house that is last now.
        if (Hus.IsAppending())
            Hus.Last();
        HouseRules.NewHouse = ValuesOfARealHouse(Hus, HouseNr(Hus) + 1);
        return;
    }
    // A house inserted before house a: houses a..n and the house choices
    // naming them move up by one. The move belongs to the new house: the
    // house table holds it until the house is posted, and every other end
    // of the insert (cancel, the window or the plan closed, the program
    // ended) undoes it.
    HouseRules.HouseInsertedBetween = false;
    const int a = HouseNr(Hus);
    if (BatchesOrTemplatesExist(conn)) {
        if (!AskYes(QStringLiteral("Omgångar eller odlingsprogram finns upplagda. Ska en ny yta "
                                   "likväl läggas in mellan redan befintliga?")))
            throw SilentAbort{};
        // Before the house table holds the connection's changes: what the
        // windows post now is theirs, not the new house's.
        SettleBeforeRenumbering(SettleOpenEdits);
    }
    HouseRules.NewHouse = ValuesOfARealHouse(Hus, a);
    {
        BusySpell wait;
        SetStatus(Mast, QStringLiteral("Nytt hus läggs upp. Vänta ............"));
        try {
            Hus.HoldChangesUntilPost();
            ShiftHouseChoices(conn, a, 1);
            ShiftHouseNumbers(conn, a, 1);
        } catch (...) {
            SetStatus(Mast, QString());
            throw;
        }
        SetStatus(Mast, QString());
    }
    HouseRules.HouseInsertedBetween = true;
    GotoHouse(Hus, a + 1);
}

// Whether the house being edited has a smaller net area than it was read
// with (an empty area counts as none).
bool NetAreaLowered(const Dataset &Hus)
{
    const Field &net = Hus.FieldByName(QStringLiteral("YtaN"));
    const QVariant old = net.OldValue();
    const double before = old.isNull() ? 0 : old.toDouble();
    return (net.IsNull() ? 0 : net.AsFloat()) < before;
}

void HusBeforePost(Dataset &Hus)
{
    if (const QString id = TextOf(Hus, "ID", 3); !id.isEmpty()) {
        // Batches, templates and lanes name their houses by code: another
        // house of the code, as the program compares keys, is refused as
        // a repeated key is (the check on opening the plan would refuse
        // the two). The row stays as typed, to be corrected.
        if (Connection *conn = Hus.GetConnection();
            conn
            && KeyTaken(*conn, "Hus", {{"ID", id}}, Hus.FieldValue(QStringLiteral("Recnum")))) {
            ShowWarning(DuplicateRowText(QStringLiteral("ID"), QStringLiteral("Hus")));
            throw SilentAbort{};
        }
        return;
    }
    if (Hus.State() == DatasetState::Insert && Hus.IsAppending()
        && Hus.RowValues() == HouseRules.NewHouseRow) {
        // An appended row left untouched is dropped.
        Hus.Cancel();
        throw SilentAbort{};
    }
    ShowWarning(TextInLanguage("HusID måste anges", "The house ID must be given"));
    throw SilentAbort{};
}

void HusAfterCancel(Dataset &Hus)
{
    if (!HouseRules.HouseInsertedBetween)
        return;
    // The house table has undone the move it held for the cancelled house.
    HouseRules.HouseInsertedBetween = false;
    GotoHouse(Hus, HouseRules.SavedHouseNr);
}

// The whole delete happens here, in one transaction: the house row goes,
// the houses after it move down, and the house choices follow: a choice of
// the deleted house becomes empty, a choice of a later house names it under
// its new number. The dataset's own delete by Recnum then finds nothing
// left to delete. The grower is told which batches and templates lost
// their house, so they can be given a new one.
void HusBeforeDelete(Dataset &Hus, const std::function<bool()> &SettleOpenEdits)
{
    Connection &conn = *Hus.GetConnection();
    const int c = HouseNr(Hus);
    const QString id = TextOf(Hus, "ID", 3);
    if (HouseInGroup(conn, c)) {
        ShowWarning(GlobSettings.EngelskText
                        ? QStringLiteral("Area no %1 belongs to a house group and cannot be "
                                         "erased. Remove it from the group first.")
                              .arg(c)
                        : QStringLiteral("Odlingsytan nr %1 ingår i en husgrupp och kan inte "
                                         "tas bort. Ta först bort den ur husgruppen.")
                              .arg(c));
        throw SilentAbort{};
    }
    if (BatchesOrTemplatesExist(conn)) {
        if (!AskYes(QStringLiteral("Omgångar eller odlingsprogram finns upplagda. Ska "
                                   "odlingsytan nr %1 likväl tas bort?")
                        .arg(c)))
            throw SilentAbort{};
        SettleBeforeRenumbering(SettleOpenEdits);
    }
    HousesLost lost;
    {
        BusySpell wait;
        // Batches without their house are not placed as the area planning
        // left them: the areas are unchecked until it runs again, in the
        // header written with the delete (with the count and the areas of
        // the houses left), so that the two never disagree.
        ChangeDatabaseAndHeader(conn, [&] {
            conn.execute(QStringLiteral("DELETE FROM Hus WHERE Nr = ?"), {c});
            ShiftHouseNumbers(conn, c + 1, -1);
            lost = RemoveHouseFromChoices(conn, c);
            if (lost.Batches > 0)
                ClearCalcFlag(kAreaPlanDone);
            SetHouseHeaderValues(conn);
        });
    }
    HouseRules.SavedHouseNr = c;
    HouseRules.LostNotice =
        lost.Batches + lost.Templates > 0 ? HousesLostText(c, id, lost) : QString();
}

// The window shows the houses as they now are, the houses in memory and
// everything that holds a house choice take the new numbering at once (a
// window may say what that ended), and then the grower reads what the
// delete did.
void HusAfterDelete(TMastData &Mast, Dataset &Hus)
{
    const QString notice = std::exchange(HouseRules.LostNotice, QString());
    GotoHouse(Hus, HouseRules.SavedHouseNr);
    Mast.HousesRenumbered();
    emit Mast.HousesChanged();
    if (!notice.isEmpty())
        ShowInfo(0, notice);
}

} // namespace

NewHouseValues FirstHouseValues()
{
    NewHouseValues v;
    v.Nr = 1;
    v.Skala = 1;
    v.AntSkepp = 1;
    v.Takvinkel = 30;
    v.StandSida = 2.0;
    v.Tm1K = 7.0;
    v.MedVind = 4.0;
    v.NyttjandeGrad = 80;
    return v;
}

NewHouseValues CopyHouseValues(const Dataset &Hus, int Nr)
{
    NewHouseValues v;
    v.Nr = Nr;
    v.Namn = TextOf(Hus, "Namn", 8);
    v.Arealtyp = TextOf(Hus, "Arealtyp", 5);
    v.YtaN = FloatOf(Hus, "YtaN");
    v.YtaB = FloatOf(Hus, "YtaB");
    v.KVarde = FloatOf(Hus, "KVarde");
    v.Watt = RoundToInt(FloatOf(Hus, "Watt"));
    v.TomTemp = FloatOf(Hus, "TomTemp");
    v.CO2VaxtKons = FloatOf(Hus, "CO2VaxtKons");
    v.Luftbyten = FloatOf(Hus, "Luftbyten");
    v.LuftVolym = FloatOf(Hus, "LuftVolym");
    v.Skala = RoundToInt(FloatOf(Hus, "Skala"));
    v.YtLgd = FloatOf(Hus, "YtLgd");
    v.YtBredd = FloatOf(Hus, "YtBredd");
    v.AntSkepp = RoundToInt(FloatOf(Hus, "AntSkepp"));
    v.Takvinkel = RoundToInt(FloatOf(Hus, "Takvinkel"));
    v.StandSida = FloatOf(Hus, "StandSida");
    v.Tm1K = FloatOf(Hus, "Tm1K");
    v.Tm2K = FloatOf(Hus, "Tm2K");
    v.FastK = FloatOf(Hus, "FastK");
    v.MedVind = FloatOf(Hus, "MedVind");
    v.Tm2Proc = RoundToInt(FloatOf(Hus, "Tm2Proc"));
    v.FastProc = RoundToInt(FloatOf(Hus, "FastProc"));
    v.RorligSparProc = RoundToInt(FloatOf(Hus, "RorligSparProc"));
    v.NyttjandeGrad = RoundToInt(FloatOf(Hus, "NyttjandeGrad"));
    return v;
}

QString ShiftHouseChoice(const QString &Text, int From, int Delta)
{
    return MapHouseChoice(Text, [From, Delta](int nr) {
        return nr >= From && nr > 0 ? std::max(0, nr + Delta) : nr;
    });
}

QString RemoveHouseFromChoice(const QString &Text, int House, bool *Lost)
{
    bool lost = false;
    QString text = MapHouseChoice(Text, [House, &lost](int nr) {
        if (nr == House && nr > 0) {
            lost = true;
            return 0;
        }
        return nr > House ? nr - 1 : nr;
    });
    if (Lost)
        *Lost = lost;
    return text;
}

void ShiftHouseChoices(Connection &Conn, int From, int Delta)
{
    for (const char *table : {"Omg", "Odl"}) {
        struct Row {
            qint64 recnum;
            QString text;
        };
        std::vector<Row> changed;
        {
            Statement select =
                Conn.prepare(QStringLiteral("SELECT Recnum, HVal FROM %1 ORDER BY Recnum")
                                 .arg(QLatin1String(table)));
            while (select.step()) {
                const QString old = select.isNull(1) ? QString() : select.columnText(1);
                QString shifted = ShiftHouseChoice(old, From, Delta);
                if (shifted != old)
                    changed.push_back({select.columnInt(0), std::move(shifted)});
            }
        }
        if (changed.empty())
            continue;
        Statement update = Conn.prepare(
            QStringLiteral("UPDATE %1 SET HVal = ? WHERE Recnum = ?").arg(QLatin1String(table)));
        for (const Row &row : changed) {
            update.reset();
            update.bind({row.text, row.recnum});
            update.run();
        }
    }
}

HousesLost RemoveHouseFromChoices(Connection &Conn, int House)
{
    std::vector<QString> ids;
    {
        Statement houses = Conn.prepare(QStringLiteral("SELECT ID FROM Hus ORDER BY Nr"));
        while (houses.step())
            ids.push_back(houses.isNull(0) ? QString() : houses.columnText(0));
    }
    HousesLost lost;
    const struct {
        const char *table;
        const char *moves; // the five move points, for the phases
        int *count;
    } tables[] = {
        {"Omg", "TmSDel1, TmSDel2, TmSDel3, TmSDel4, TmSDel5", &lost.Batches},
        {"Odl", "Del1, Del2, Del3, Del4, Del5", &lost.Templates},
    };
    for (const auto &t : tables) {
        struct Row {
            qint64 recnum;
            QString choice;
            bool lost;
            HRType rows;
        };
        std::vector<Row> changed;
        {
            Statement select =
                Conn.prepare(QStringLiteral("SELECT Recnum, HVal, %1 FROM %2 ORDER BY Recnum")
                                 .arg(QLatin1String(t.moves), QLatin1String(t.table)));
            while (select.step()) {
                const QString old = select.isNull(1) ? QString() : select.columnText(1);
                Row row{select.columnInt(0), {}, false, {}};
                row.choice = RemoveHouseFromChoice(old, House, &row.lost);
                if (row.choice == old)
                    continue;
                if (row.lost) {
                    // The house-row texts follow the choice that lost a house.
                    const auto move = [&select](int col) {
                        return select.isNull(col) ? QVariant() : select.columnValue(col);
                    };
                    const MovePoints del{move(2), move(3), move(4), move(5), move(6)};
                    ValWeekNY hval{};
                    PhaseSlotsType phaseSlots{};
                    std::uint8_t phases = 1;
                    HValFromText(row.choice, hval, phaseSlots, phases, del);
                    HouseRowTexts(row.rows, hval, phases, ids);
                    ++*t.count;
                }
                changed.push_back(std::move(row));
            }
        }
        Statement choice = Conn.prepare(
            QStringLiteral("UPDATE %1 SET HVal = ? WHERE Recnum = ?").arg(QLatin1String(t.table)));
        Statement texts = Conn.prepare(
            QStringLiteral("UPDATE %1 SET HVal = ?, HusVal0 = ?, HusVal1 = ?, HusVal2 = ?, "
                           "HusVal3 = ?, HusVal4 = ?, HusVal5 = ? WHERE Recnum = ?")
                .arg(QLatin1String(t.table)));
        for (const Row &row : changed) {
            Statement &update = row.lost ? texts : choice;
            update.reset();
            if (row.lost)
                update.bind({row.choice, row.rows[1].trimmed(), row.rows[2].trimmed(),
                             row.rows[3].trimmed(), row.rows[4].trimmed(), row.rows[5].trimmed(),
                             row.rows[6].trimmed(), row.recnum});
            else
                update.bind({row.choice, row.recnum});
            update.run();
        }
    }
    return lost;
}

void ShiftHouseNumbers(Connection &Conn, int From, int Delta)
{
    // First to the negative of the new number, then back: no new number can
    // meet an old one that has not moved yet.
    Conn.execute(QStringLiteral("UPDATE Hus SET Nr = -(Nr + ?) WHERE Nr >= ?"), {Delta, From});
    Conn.execute(QStringLiteral("UPDATE Hus SET Nr = -Nr WHERE Nr < 0"));
}

bool BatchesOrTemplatesExist(Connection &Conn)
{
    return Conn
        .queryValue(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM Omg) OR EXISTS (SELECT 1 FROM Odl)"))
        .toBool();
}

QString HousesLostText(int Nr, const QString &ID, const HousesLost &Lost)
{
    return ProgramText("Odlingsytan nr %1 (%2) är borttagen. Omgångar som stod i den: %3, "
                       "odlingsprogram: %4. De saknar nu odlingsyta där; välj en ny odlingsyta "
                       "för dem.",
                       "Area no %1 (%2) has been erased. Batches that stood in it: %3, growing "
                       "programmes: %4. They now have no area there; choose a new area for "
                       "them.")
        .arg(Nr)
        .arg(ID)
        .arg(Lost.Batches)
        .arg(Lost.Templates);
}

void AttachHouseRules(TMastData &Mast, std::function<bool()> SettleOpenEdits)
{
    Dataset &hus = Mast.TbHus;
    hus.AfterScroll = [&Mast](Dataset &) { emit Mast.HouseScrolled(); };
    hus.BeforeInsert = [&Mast, SettleOpenEdits](Dataset &ds) {
        HusBeforeInsert(Mast, ds, SettleOpenEdits);
    };
    hus.AfterInsert = [](Dataset &ds) {
        WriteNewHouse(ds, HouseRules.NewHouse);
        HouseRules.NewHouseRow = ds.RowValues();
    };
    hus.BeforePost = HusBeforePost;
    // The house and the header's values that follow the houses (their
    // count and areas, the budget out of date) are stored as one change.
    hus.PostWrite = [](Dataset &ds, const std::function<void()> &Write) {
        const bool adding = ds.State() == DatasetState::Insert;
        Connection &conn = *ds.GetConnection();
        ChangeDatabaseAndHeader(conn, [&] {
            // The area planning checked the batches against the net areas
            // as they were: a house made smaller leaves them unchecked.
            if (!adding && NetAreaLowered(ds))
                ClearCalcFlag(kAreaPlanDone);
            Write();
            SetHouseHeaderValues(conn);
        });
        HouseRules.HouseAdded = adding;
    };
    hus.AfterPost = [&Mast](Dataset &) {
        // A house posted between others has renumbered the houses after it
        // and the house choices with them: the houses in memory and
        // everything that holds a house choice take the new numbering at
        // once, as after a delete, so that a house typed by its code in
        // another window gets its new number and no window writes an old
        // number back. A house added after the others is known in memory
        // at once too, as the count of houses the header holds now says.
        const bool added = std::exchange(HouseRules.HouseAdded, false);
        if (std::exchange(HouseRules.HouseInsertedBetween, false))
            Mast.HousesRenumbered();
        else if (added)
            Mast.Loader().LoadHus();
        emit Mast.HousesChanged();
    };
    hus.BeforeCancel = [](Dataset &ds) { HouseRules.SavedHouseNr = HouseNr(ds); };
    hus.AfterCancel = HusAfterCancel;
    hus.BeforeDelete = [SettleOpenEdits](Dataset &ds) { HusBeforeDelete(ds, SettleOpenEdits); };
    hus.AfterDelete = [&Mast](Dataset &ds) { HusAfterDelete(Mast, ds); };
    // Closed with a pending house whose cancel events could not run.
    hus.AfterClose = [](Dataset &) { HouseRules.HouseInsertedBetween = false; };
}

} // namespace brumeo
