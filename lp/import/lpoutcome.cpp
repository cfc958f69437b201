/*
 * Builds what the grower is told after a run without an optimum. ReadLpOutcome classifies the
 * report by its first line alone, through BannerOutcome. NoLpSolutionText puts the fixed Swedish
 * message first and, for an infeasible or unbounded model, adds a reason on its own line.
 * LpBatchNames turns batch rows into crop code and identifier, so a caller can name rows and pass
 * the names in as FreeBatches.
 */
#include "lp/import/lpoutcome.h"

#include "core/planfile/planheader.h"
#include "platform/db/connection.h"

#include <QFile>

namespace brumeo {

namespace {

// Batches named in one message; the rest are counted.
constexpr qsizetype kNamedBatches = 8;

// Joins the first eight names with commas and counts the rest. Eleven names give eight names and "
// och 3 till"; eight or fewer are all named with nothing added.
QString NamedBatches(const QStringList &Names)
{
    QString text = Names.mid(0, kNamedBatches).join(QStringLiteral(", "));
    if (Names.size() > kNamedBatches)
        text += QStringLiteral(" och %1 till").arg(Names.size() - kNamedBatches);
    return text;
}

// What bounds a batch's quantity besides its market maximum: the area its
// work rows take up in the houses, in line production the lane's gutters
// and trays.
QString WhatBoundsBatches()
{
    return Gnd.Linjeproduktion ? QStringLiteral("rännor eller brickor i banans hus")
                               : QStringLiteral("arbetsrader som tar upp yta i husen");
}

// Only Infeasible and Unbounded have a reason. For Optimum and NoSolution the switch falls to the
// empty string, which NoLpSolutionText takes as nothing to add.
QString Reason(LpOutcome Outcome, const QStringList &FreeBatches)
{
    switch (Outcome) {
    case LpOutcome::Infeasible:
        return QStringLiteral("LP-lösaren fann modellen omöjlig: inga antal uppfyller alla "
                              "begränsningar. Se över omgångarnas Markn.min och låsta antal mot "
                              "ytorna, arbetet och försäljningsgränserna.");
    case LpOutcome::Unbounded:
        // Without named batches the reason asks for a market maximum in general; otherwise it
        // names them through NamedBatches.
        if (FreeBatches.isEmpty())
            return QStringLiteral("LP-lösaren fann målfunktionen obegränsad: något antal kan "
                                  "växa utan gräns. Ange Markn.max för omgångarna, eller %1.")
                .arg(WhatBoundsBatches());
        return QStringLiteral("LP-lösaren fann målfunktionen obegränsad: inget begränsar antalet "
                              "i omgångarna %1. Ange Markn.max för dem, eller %2.")
            .arg(NamedBatches(FreeBatches), WhatBoundsBatches());
    case LpOutcome::Optimum:
    case LpOutcome::NoSolution:
        break;
    }
    return {};
}

} // namespace

LpOutcome ReadLpOutcome(const QString &ReportPath)
{
    QFile report(ReportPath);
    // A report that cannot be opened counts as no solution, just as a banner BannerOutcome cannot
    // classify does.
    if (!report.open(QIODevice::ReadOnly))
        return LpOutcome::NoSolution;
    // The banner is short; a line longer than this is no banner.
    const QByteArray banner = report.readLine(512);
    return BannerOutcome(std::string_view(banner.constData(), std::size_t(banner.size())));
}

QString NoLpSolutionText(LpOutcome Outcome, const QStringList &FreeBatches)
{
    QString text =
        QStringLiteral("LP-lösning existerar ej. Förändra begränsningarna och försök igen! ");
    if (const QString reason = Reason(Outcome, FreeBatches); !reason.isEmpty())
        text += u'\n' + reason;
    return text;
}

QStringList LpBatchNames(Connection &Conn, const std::vector<int> &Recnums)
{
    QStringList names;
    // One prepared statement serves every row: it is bound, stepped once and reset for the next. A
    // row no longer in Omg is named OMGR and its number, the form in which the model names a batch
    // by its row.
    Statement q = Conn.prepare(QStringLiteral("SELECT IDK, ID FROM Omg WHERE Recnum = ?"));
    for (const int recnum : Recnums) {
        q.bindInt(1, recnum);
        names << (q.step() ? q.columnText(0).trimmed() + u' ' + q.columnText(1).trimmed()
                           : QStringLiteral("OMGR%1").arg(recnum));
        q.reset();
    }
    return names;
}

} // namespace brumeo
