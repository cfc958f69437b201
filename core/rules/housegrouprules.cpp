#include "core/rules/housegrouprules.h"

#include "core/db/maindatamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/planfile/headerfieldrules.h"
#include "core/planfile/planheader.h"
#include "platform/db/field.h"
#include "platform/db/silentabort.h"
#include "platform/text/language.h"

#include <memory>

namespace brumeo {

bool HusGHusExists(TMastData &Mast, const QString &GroupID, int HouseNr, int *FoundRecnum)
{
    Dataset q(&Mast.ADOConn);
    OpenSQL(q,
            QStringLiteral("SELECT * FROM HusGHus WHERE HusGHus.HusGID=? AND HusGHus.HusNr=? "
                           "ORDER BY Recnum"),
            {GroupID.trimmed(), HouseNr});
    // Bof and Eof both true means the query returned no row.
    const bool found = !(q.Bof() && q.Eof());
    if (FoundRecnum)
        *FoundRecnum = found ? q.FieldByName(QStringLiteral("Recnum")).AsInteger() : 0;
    q.Close();
    return found;
}

void AttachHouseGroupRules(TMastData &Mast)
{
    // A group's code becomes the plan header's current group when the group
    // is chosen: a code the header cannot hold is refused, the row kept in
    // edit for correction.
    Mast.TbHusGr.BeforePost = [](Dataset &ds) {
        const QString code = ds.FieldByName(QStringLiteral("ID")).AsString();
        // A code the header cannot hold is refused before the empty-code cases below.
        const QString problem =
            HeaderTextProblem(TextInLanguage("Husgruppens kod", "The house group's code"), code);
        if (!problem.isEmpty()) {
            ShowWarning(problem);
            throw SilentAbort{};
        }
        // Any code with more than blanks passes.
        if (!code.trimmed().isEmpty())
            return;
        // A new group left untouched (a "+" pressed by the way) is dropped;
        // one with something typed needs its code first.
        if (ds.State() == DatasetState::Insert && !ds.Modified()) {
            // Cancel drops the untouched insert; SilentAbort then ends the post without a further
            // message.
            ds.Cancel();
            throw SilentAbort{};
        }
        // The wording names a lane instead of a house group when Gnd.Linjeproduktion is set.
        ShowWarning(Gnd.Linjeproduktion
                        ? TextInLanguage("Banan måste ha en kod.", "The lane must have a code.")
                        : TextInLanguage("Husgruppen måste ha en kod.",
                                         "The house group must have a code."));
        throw SilentAbort{};
    };

    Dataset &members = Mast.TbHusGHus;
    const std::pair<const char *, const char *> lookups[] = {
        {"HusNamn", "Namn"}, {"HusID", "ID"}, {"RannAnt", "RannAnt"}, {"Brickor", "BrickorIBK"}};
    for (const auto &[name, result] : lookups) {
        // RannAnt and BrickorIBK are looked up as integers. Name and ID are strings, shown
        // trimmed.
        const bool number = QByteArray(result) == "RannAnt" || QByteArray(result) == "BrickorIBK";
        Field &f = members.AddLookupField(QString::fromLatin1(name),
                                          number ? FieldType::Integer : FieldType::String,
                                          QStringLiteral("HusNr"), &Mast.TbHus,
                                          QStringLiteral("Nr"), QString::fromLatin1(result));
        if (!number)
            f.OnGetText = TrimmedFieldText;
    }

    // The group code a new membership row receives, from before the insert
    // to after it.
    auto newGroup = std::make_shared<QString>();
    // With no membership rows yet, the code comes from the current group row; otherwise it comes
    // from the row at the cursor. The shared string carries it to AfterInsert.
    members.BeforeInsert = [&Mast, newGroup](Dataset &ds) {
        if (ds.Bof() && ds.Eof())
            *newGroup = Mast.TbHusGr.FieldByName(QStringLiteral("ID")).AsString().trimmed();
        else
            *newGroup = ds.FieldByName(QStringLiteral("HusGID")).AsString().trimmed();
    };
    members.AfterInsert = [newGroup](Dataset &ds) {
        // The code is written once the new row exists.
        ds.FieldByName(QStringLiteral("HusGID")).SetAsString(*newGroup);
    };
    members.BeforePost = [&Mast](Dataset &ds) {
        Field &house = ds.FieldByName(QStringLiteral("HusNr"));
        // A row with no house is cancelled instead of posted.
        if (house.IsNull()) {
            ds.Cancel();
            throw SilentAbort{};
        }
        int found = 0;
        const bool exists = HusGHusExists(Mast, ds.FieldByName(QStringLiteral("HusGID")).AsString(),
                                          house.AsInteger(), &found);
        const bool inserting = ds.State() == DatasetState::Insert;
        // A listed house is a repeat when inserting, or when the row found is another one. For
        // example, editing Recnum 7 and finding Recnum 3 is refused.
        if (exists
            && (inserting || found != ds.FieldByName(QStringLiteral("Recnum")).AsInteger())) {
            ShowInfo(0, MsgYtaFinns);
            ds.Cancel();
            throw SilentAbort{};
        }
    };
}

} // namespace brumeo
