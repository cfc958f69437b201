/*
 * Finds, in every layout table the database has, the period columns (TextForm::Period) it holds,
 * and reads each text value there that is not already four digits, a dash and three digits. It
 * keeps those for which PeriodTextOnceRead yields a period. MendOldPeriodTexts rewrites them all
 * by rowid in one transaction and returns what it changed. MendedPeriodTextsText turns that list
 * into the message shown.
 */
#include "core/db/periodtextmend.h"

#include "core/db/planschema.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlidentifier.h"
#include "platform/db/storedtext.h"
#include "platform/db/transaction.h"
#include "platform/text/language.h"

#include <QStringList>

#include <algorithm>

namespace brumeo {

namespace {

// A text to rewrite and the rowid of its row, so that the update changes that row alone.
struct Found {
    MendedPeriodText text;
    qint64 rowid = 0;
};

// The "YYYY-PPP" columns of the layout's Table that the database has.
QStringList PeriodColumns(Connection &Conn, const TableLayout &Table)
{
    const QString name = QString::fromLatin1(Table.Name);
    const std::vector<QString> present = Conn.tableColumns(name);
    QStringList columns;
    for (const QString &item : Table.Columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Each item of the layout's list begins with the column's name; the first word after
        // trimming is taken, so " Vecka TEXT" gives "Vecka".
        const QString column = item.trimmed().section(QLatin1Char(' '), 0, 0);
        if (PlanTextColumnRule(name, column).Form != TextForm::Period)
            continue;
        // Keeps only columns the database holds, with names compared ignoring case.
        if (std::any_of(present.begin(), present.end(), [&](const QString &p) {
                return p.compare(column, Qt::CaseInsensitive) == 0;
            }))
            columns << column;
    }
    return columns;
}

std::vector<Found> TextsToMend(Connection &Conn)
{
    std::vector<Found> found;
    for (const TableLayout &table : PlanTables()) {
        const QString name = QString::fromLatin1(table.Name);
        if (!Conn.tableExists(name))
            continue;
        for (const QString &column : PeriodColumns(Conn, table)) {
            // The database leaves out the texts of the one form.
            Statement rows = Conn.prepare(
                QStringLiteral("SELECT rowid, %1 FROM %2 WHERE typeof(%1) = 'text' AND %1 NOT "
                               "GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9][0-9]' ORDER BY rowid")
                    .arg(QuotedIdentifier(column), QuotedIdentifier(name)));
            while (rows.step()) {
                const QString stored = rows.columnText(1);
                const QString period = PeriodTextOnceRead(stored);
                // An empty result means the text reads as no period, and it is left as it is.
                if (!period.isEmpty())
                    found.push_back({{name, column, stored, period}, rows.columnInt(0)});
            }
        }
    }
    return found;
}

// "'2011- 10'", blanks around it kept, a control character shown as "?".
QString Quoted(const QString &Stored)
{
    QString shown = Stored;
    // Codes below 0x20 and DEL become '?', so "ab\tc" is shown as 'ab?c'.
    for (QChar &c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return QStringLiteral("'%1'").arg(shown);
}

} // namespace

std::vector<MendedPeriodText> MendOldPeriodTexts(Connection &Conn)
{
    const std::vector<Found> found = TextsToMend(Conn);
    std::vector<MendedPeriodText> mended;
    // With nothing to rewrite, no transaction is begun and the list is empty.
    if (found.empty())
        return mended;
    // Every rewrite shares one transaction, which is committed only after the last row's update
    // succeeds.
    Transaction transaction(Conn);
    for (const Found &f : found) {
        try {
            Conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                             .arg(QuotedIdentifier(f.text.Table), QuotedIdentifier(f.text.Column)),
                         {f.text.Period, f.rowid});
        } catch (const DbError &error) {
            // The mask keeps SQLite's primary result code, so extended constraint codes count too;
            // any other error passes on unchanged.
            if ((error.code() & 0xff) != 19) // SQLITE_CONSTRAINT: the key of another row
                throw;
            // The constraint error is replaced by one that names the text, its column, its table
            // and the period it would take.
            throw DbError(
                TextInLanguage("Periodtexten %1 i kolumnen %2 i tabellen %3 är perioden %4, men "
                               "en annan rad med samma nyckel har redan den perioden",
                               "The period text %1 in column %2 of table %3 is the period %4, "
                               "but another row of the same key has that period already")
                    .arg(Quoted(f.text.Stored), f.text.Column, f.text.Table, f.text.Period));
        }
        // A text is listed only after its update has gone through.
        mended.push_back(f.text);
    }
    transaction.commit();
    return mended;
}

QString MendedPeriodTextsText(const std::vector<MendedPeriodText> &Mended)
{
    constexpr std::size_t kNamed = 10;
    QStringList lines;
    // At most ten texts are named; with 13 mended, the list holds ten lines and then "and 3 more".
    for (std::size_t i = 0; i < Mended.size() && i < kNamed; ++i)
        lines << TextInLanguage("%1 i kolumnen %2 i tabellen %3 är nu %4",
                                "%1 in column %2 of table %3 is now %4")
                     .arg(Quoted(Mended[i].Stored), Mended[i].Column, Mended[i].Table,
                          Mended[i].Period);
    if (Mended.size() > kNamed)
        lines << TextInLanguage("och %1 till", "and %1 more").arg(Mended.size() - kNamed);
    return TextInLanguage("Planen hade periodtexter i en form som tidigare versioner av programmet "
                          "sparade och läste som perioder. De har nu periodernas form, så att de "
                          "läses som förut:\n%1",
                          "The plan had period texts in a form that earlier versions of the "
                          "program stored and read as periods. They now have the periods' form, "
                          "so that they are read as before:\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace brumeo
