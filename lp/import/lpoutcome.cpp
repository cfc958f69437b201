#include "lp/import/lpoutcome.h"

#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "platform/db/connection.h"

#include <QFile>

namespace brumeo {

namespace {

// Batches named in one message; the rest are counted.
constexpr qsizetype kNamedBatches = 8;

QString NamedBatches(const QStringList &Names)
{
    QString text = Names.mid(0, kNamedBatches).join(QStringLiteral(", "));
    if (Names.size() > kNamedBatches)
        text += ProgramText(" och %1 till", " and %1 more").arg(Names.size() - kNamedBatches);
    return text;
}

// What bounds a batch's quantity besides its market maximum: the area its
// work rows take up in the houses, in line production the lane's gutters
// and trays.
QString WhatBoundsBatches()
{
    return Gnd.Linjeproduktion ? ProgramText("rännor eller brickor i banans hus",
                                             "gutters or trays in the lane's houses")
                               : ProgramText("arbetsrader som tar upp yta i husen",
                                             "work rows that take up area in the houses");
}

QString Reason(LpOutcome Outcome, const QStringList &FreeBatches)
{
    switch (Outcome) {
    case LpOutcome::Infeasible:
        return ProgramText("LP-lösaren fann modellen omöjlig: inga antal uppfyller alla "
                           "begränsningar. Se över omgångarnas Markn.min och låsta antal mot "
                           "ytorna, arbetet och försäljningsgränserna.",
                           "The LP solver found the model infeasible: no quantities satisfy "
                           "every constraint. Check the batches' Markn.min and locked quantities "
                           "against the areas, the labour and the sales limits.");
    case LpOutcome::Unbounded:
        if (FreeBatches.isEmpty())
            return ProgramText("LP-lösaren fann målfunktionen obegränsad: något antal kan växa "
                               "utan gräns. Ange Markn.max för omgångarna, eller %1.",
                               "The LP solver found the objective unbounded: some quantity can "
                               "grow without limit. Give the batches a Markn.max, or %1.")
                .arg(WhatBoundsBatches());
        return ProgramText("LP-lösaren fann målfunktionen obegränsad: inget begränsar antalet i "
                           "omgångarna %1. Ange Markn.max för dem, eller %2.",
                           "The LP solver found the objective unbounded: nothing limits the "
                           "quantity of the batches %1. Give them a Markn.max, or %2.")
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
