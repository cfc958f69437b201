/*
 * Prints the comments of the active lane. First comes the lane's HusGrupp row with its lock and
 * planning limits and its comment. Then comes each crop of the lane with its first template
 * product and its comment, and under the crop each batch that has a comment or step comments. The
 * four prepared statements are reused for each crop by reset and bind. A crop's step comments are
 * grouped by batch record number in a hash before its batches are walked, so each batch finds its
 * comments without another query.
 */
#include "print/lineprod/marvotextutskrift.h"

#include "core/planfile/planheader.h"
#include "platform/db/connection.h"
#include "print/core/utskrifter.h"

#include <QHash>
#include <QVariant>

#include <vector>

namespace brumeo {

namespace {

constexpr int kLaneTextsPrintoutNr = 8;
const QString kTextFace = QStringLiteral("Ariel");

// A label and a field's value as one text; empty, label included, when
// the field has no value.
QString LabelledValue(const QString &label, const QVariant &value)
{
    // Only a null value gives an empty text without the label; an empty value that is not null
    // still shows the label.
    return value.isNull() ? QString() : label + value.toString().trimmed();
}

QString StepName(qint64 RadNr)
{
    // RadNr 1 to 4 names the step; any other number gives an empty name, and the step cell is then
    // left out.
    switch (RadNr) {
    case 1:
        return QStringLiteral("Sådd");
    case 2:
        return QStringLiteral("Utställning");
    case 3:
        return QStringLiteral("Plantering");
    case 4:
        return QStringLiteral("Skörd");
    default:
        return QString();
    }
}

struct RowComment {
    QString time;
    QString step;
    QString comment;
};

} // namespace

void MarvoTextUtskrift(TUtskrifter &form, int Mode, bool PrSetup)
{
    const QString lane = Gnd.AktHusGrupp.str().trimmed();
    Connection &conn = *form.ADOQuery1.GetConnection();
    PrintEngine &e = form.VPEngine1;
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(QStringLiteral("Kommentarer för bana ") + lane, kLaneTextsPrintoutNr, page);
    form.NewLine();
    e.TextAlignment(AlignLeft);
    const double line = form.LineHeight;
    const auto cell = [&](double left, double top, double width, const QString &text) {
        e.Write(left, top, -width, line, text);
    };

    Statement laneRow = conn.prepare(QStringLiteral(
        "SELECT Namn, LpLockTpkt, PlanTill, Kommentar FROM HusGrupp WHERE ID = ?"));
    laneRow.bind({lane});
    // With no HusGrupp row for the lane, the lane heading and comment are left out and the crops
    // follow directly.
    if (laneRow.step()) {
        e.SetFont(kTextFace, 10);
        e.TextBold(true);
        cell(PosLeftMargin, PosPrevBottom, 800,
             LabelledValue(QStringLiteral("Bana "), laneRow.columnValue(0)));
        cell(PosPrevRight, PosPrevTop, 500,
             LabelledValue(QStringLiteral("LP-lås till:   "), laneRow.columnValue(1)));
        cell(PosPrevRight, PosPrevTop, 500,
             LabelledValue(QStringLiteral("Planering t.o.m:   "), laneRow.columnValue(2)));
        e.TextBold(false);
        e.FontSize(7);
        form.NewLine();
        cell(PosLeftMargin, PosPrevBottom, 300, QStringLiteral("Bankommentar:"));
        e.FontSize(10);
        // The comment has a free height, so a long comment wraps and the next object goes below
        // its end.
        e.Write(PosPrevRight, PosPrevTop, -1000, PosFree, laneRow.columnText(3));
    }
    e.SetFont(kTextFace, 7);
    form.NewLine();
    cell(PosLeftMargin, PosPrevBottom, 300, QStringLiteral("Kulturer:"));

    // A crop is its lane and its code.
    Statement crops = conn.prepare(
        QStringLiteral("SELECT IDK, Namn, Kommentar FROM Klt WHERE HGrupp = ? ORDER BY IDK"));
    Statement templ = conn.prepare(
        QStringLiteral("SELECT IDP FROM Odl WHERE HGrupp = ? AND IDK = ? ORDER BY Recnum"));
    Statement rowComments = conn.prepare(QStringLiteral(
        "SELECT OmgRnum, TmSTPkt, RadNr, Kommentar FROM OmgRad WHERE HGrupp = ? AND IDK = ?"
        " AND Kommentar <> '' ORDER BY OmgRnum, TmSTPkt"));
    Statement batches = conn.prepare(QStringLiteral(
        "SELECT Recnum, ID, Kommentar FROM Omg WHERE HGrupp = ? AND IDK = ?"
        " ORDER BY TmSStart, Rnum"));
    crops.bind({lane});
    while (crops.step()) {
        const QString crop = crops.columnText(0).trimmed();
        form.NewLine();
        e.FontSize(10);
        // Each statement is reset before it is bound again, because it was stepped for the
        // previous crop.
        templ.reset();
        templ.bind({lane, crop});
        // Only the first template by Recnum gives the product; a crop without a template shows an
        // empty cell.
        const QString product = templ.step() ? templ.columnText(0).trimmed() : QString();
        e.TextBold(true);
        cell(PosLeftMargin, PosPrevBottom, 300, crop);
        cell(PosPrevRight, PosPrevTop, 400, crops.columnText(1).trimmed());
        cell(PosPrevRight, PosPrevTop, 200, product);
        e.TextBold(false);
        e.FontSize(7);
        form.NewLine();
        cell(PosLeftMargin, PosPrevBottom, 150, QString());
        e.FontSize(10);
        e.Write(PosPrevRight, PosPrevTop, -1500, PosFree, crops.columnText(2));

        QHash<qint64, std::vector<RowComment>> commentsOf;
        rowComments.reset();
        rowComments.bind({lane, crop});
        // Comments are keyed by OmgRnum, which is matched against the batch's Recnum below; within
        // a batch they keep the query's time-point order.
        while (rowComments.step())
            commentsOf[rowComments.columnInt(0)].push_back({rowComments.columnText(1).trimmed(),
                                                            StepName(rowComments.columnInt(2)),
                                                            rowComments.columnText(3)});
        batches.reset();
        batches.bind({lane, crop});
        while (batches.step()) {
            const auto rows = commentsOf.constFind(batches.columnInt(0));
            const QString comment = batches.columnText(2);
            // A batch with neither a nonblank comment nor any step comment is skipped entirely.
            if (comment.trimmed().isEmpty() && rows == commentsOf.constEnd())
                continue;
            cell(PosLeftMargin, PosPrevBottom, 300, QString());
            cell(PosPrevRight, PosPrevTop, 250, batches.columnText(1).trimmed());
            e.Write(PosPrevRight, PosPrevTop, -500, PosFree,
                    comment.trimmed().isEmpty() ? QStringLiteral(" ") : comment);
            if (rows == commentsOf.constEnd())
                continue;
            for (const RowComment &r : *rows) {
                // The query leaves out only comments that are exactly empty; comments of blanks
                // alone are skipped here.
                if (r.comment.trimmed().isEmpty())
                    continue;
                // Step comments start 450 in, inside the batch's ID cell, which spans 300 to 550.
                cell(PosLeftMargin, PosPrevBottom, 450, QString());
                cell(PosPrevRight, PosPrevTop, 200, r.time);
                if (!r.step.isEmpty())
                    cell(PosPrevRight, PosPrevTop, 200, r.step);
                e.Write(PosPrevRight, PosPrevTop, -500, PosFree, r.comment);
            }
        }
    }
    form.NewLine();
    // Two blank lines end the list before the document is refreshed and closed.
    form.NewLine();
    e.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
