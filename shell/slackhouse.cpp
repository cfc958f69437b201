/*
 * Marks the plan's slack house, the house with the highest Nr, in a houses window. SlackHouseMarks
 * is a DataLink on the houses' data source. On activation, data or record changes, Update finds
 * that row and fills the note label with SlackHouseNote. On a scroll, ShowPage only re-checks the
 * page label, which shows just while the current row is that house. Colour reads the same row to
 * shade the grid.
 */
#include "shell/slackhouse.h"

#include "platform/db/dataset.h"
#include "platform/text/language.h"
#include "platform/ui/dbgrid.h"

#include <QColor>
#include <QLabel>
#include <QStringList>

namespace brumeo {

namespace {

const QColor kSlackShade(255, 236, 179);

} // namespace

QString SlackHouseNote(int Nr, const QString &ID, const QString &Namn)
{
    QStringList house{QString::number(Nr)};
    // An empty ID or Namn is left out, so Nr 4 with ID "S" and an empty Namn gives "4 S".
    for (const QString &part : {ID, Namn})
        if (!part.isEmpty())
            house << part;
    return TextInLanguage(
               "Slaskyta: nr %1, planens sista odlingsyta. Ytberäkningen i kulturdata "
               "(bl.a. \"Beräkna maxantal\") lägger där det som inte får plats i valda hus och "
               "skriver om dess nettoyta efter behovet. Lägg ingen verklig odlingsyta sist.",
               "Slack area: no %1, the plan's last growing area. The area calculation of "
               "the crop data (\"Calculate max quantity\" among others) puts there what does not "
               "fit the chosen houses and rewrites its net area to the need. Put no real "
               "growing area last.")
        .arg(house.join(QLatin1Char(' ')));
}

QString SlackHousePageNote()
{
    return TextInLanguage("Planens slaskyta: ytberäkningen skriver om nettoytan.",
                          "The plan's slack area: the area calculation rewrites its net area.");
}

SlackHouseMarks::SlackHouseMarks(DataSource &Houses, QLabel &Note, QLabel &Page)
    : note_(Note), page_(Page)
{
    note_.setWordWrap(true);
    page_.setWordWrap(true);
    page_.setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    SetDataSource(&Houses);
    // Sets both labels at once, before any dataset notification arrives.
    Update();
}

void SlackHouseMarks::Colour(int Row, bool Selected, DbGridCellColors &Colors) const
{
    if (Row == row_ && !Selected)
        Colors.background = kSlackShade;
}

void SlackHouseMarks::Update()
{
    row_ = -1;
    const Dataset *houses = DataSet();
    int highest = 0;
    if (houses && houses->Active()) {
        const Field &nr = houses->FieldByName(QStringLiteral("Nr"));
        for (int r = 0; r < houses->RecordCount(); ++r) {
            const int n = houses->RowValue(r, nr).toInt();
            // Strict > keeps the first of equal highest numbers: Nr 1, 3, 3 gives row 1. If no Nr
            // is above zero, row_ stays -1 and the note is hidden.
            if (n > highest) {
                highest = n;
                row_ = r;
            }
        }
    }
    if (row_ < 0) {
        note_.clear();
        note_.hide();
    } else {
        const auto text = [&](const char *name) {
            return houses->RowValue(row_, houses->FieldByName(QString::fromLatin1(name)))
                .toString()
                .trimmed();
        };
        note_.setText(SlackHouseNote(highest, text("ID"), text("Namn")));
        note_.show();
    }
    ShowPage();
}

void SlackHouseMarks::ShowPage()
{
    const Dataset *houses = DataSet();
    // Re-checks the dataset because a scroll only calls ShowPage, not Update.
    const bool slack = row_ >= 0 && houses && houses->Active() && houses->CurrentRow() == row_;
    page_.setText(slack ? SlackHousePageNote() : QString());
    page_.setVisible(slack);
}

} // namespace brumeo
