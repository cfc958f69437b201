/*
 * Writes the printout of one batch into a VPE document on the print form. It has a headline with
 * the batch's code, three count and cost lines, and the batch comment. Then come a table of the
 * batch's rows beside the crop's work rows and a table of its first three phases. A CropCells
 * object wraps the form and lays out the cells. The form's ADOQuery1 holds the crop's work rows,
 * ADOQuery2 the batch's rows, and ADOQuery3 is lent to the row lines.
 */
#include "print/crop/omgutskrift.h"

#include "core/model/croptypes.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "platform/db/dataset.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"

namespace brumeo {

namespace {

// A blank or all-space period gives an empty cell instead of being passed to PeriodTextToShort.
QString ShortBatchText(const QString &period)
{
    const QString p = period.trimmed();
    return p.isEmpty() ? QString() : PeriodTextToShort(p);
}

// The period before a move point on the time axis; empty for a point not on
// the axis or at its first period.
QString PeriodBefore(const QString &move)
{
    const int index = PeriodTextToIndex(move.trimmed());
    return index > 1 ? TimeAxis[index - 1].TmSW : QString();
}

// An amount cell of the first three lines: the label and the amount in
// crowns, or a blank of the same width when the amount is empty or 0.
void Amount(CropCells &c, const Dataset &Batch, const char *field, const QString &label)
{
    // The blank's 420 is the label's 220 plus the amount's 200, so the next cell starts at the
    // same place whether the amount is shown or not.
    if (!NonZero(Batch, field)) {
        c.Cell(420, QStringLiteral(" "));
        return;
    }
    c.Cell(220, label);
    c.Right();
    c.Cell(200, NumberText(Num(Batch, field), 0) + QStringLiteral("  kr"));
    c.Left();
}

// Writes three lines, each begun by LineCell. The end count is Antal times AktAntal, shown divided
// by 1000: Antal 2000 and AktAntal 950 give 1 900 000, printed as 1900.
void CountLines(CropCells &c, const Dataset &Batch, int KulturTyp, double AktAntal)
{
    const double Antal = Num(Batch, "Antal");
    const double end = Antal * AktAntal;
    c.Left();
    c.LineCell(170, QStringLiteral("Startantal:"));
    c.Right();
    c.Cell(250, QuantityCountText(Antal, KulturTyp));
    c.Left();
    c.Cell(100, QStringLiteral(" "));
    c.Cell(400, Flag(Batch, "EgnaPlant") ? QStringLiteral("Egna plantor") : QStringLiteral(" "));
    Amount(c, Batch, "Plantor", QStringLiteral("Plantkostnad:"));

    c.LineCell(170, QStringLiteral("Slutantal:"));
    c.Right();
    c.Cell(250, QuantityCountText(end / 1000, KulturTyp));
    c.Left();
    c.Cell(100, QStringLiteral(" "));
    c.Cell(400,
           Flag(Batch, "IntSell") ? QStringLiteral("Internförsäljning") : QStringLiteral(" "));
    Amount(c, Batch, "Royalty", QStringLiteral("Royalty:"));
    c.Cell(100, QStringLiteral(" "));
    c.Cell(280, QStringLiteral("Prisgrupp:"));

    c.LineCell(200, QStringLiteral("Säljprognos:"));
    c.Right();
    // The end count times the yield per unit: a share in per cent of the
    // plants, boxes or plants sold, else kilograms or pieces per m², per
    // hectare, per bed metre or per mother plant.
    const int divisor = KulturTyp >= 1 && KulturTyp <= 8
                            ? TypeUnitFactor[static_cast<std::size_t>(KulturTyp)]
                            : 100;
    // With a KulturTyp outside 1 to 8 the divisor is 100, so an end of 1 900 000 and Utfall 80
    // give a forecast of 1 520 000; unlike the end count, it is not divided by 1000.
    c.Cell(220, CountText(end * Num(Batch, "Utfall") / divisor, KulturTyp));
    c.Left();
    c.Cell(100, QStringLiteral(" "));
    c.Cell(400, QStringLiteral("Utfall:  ") + NumberText(Num(Batch, "Utfall"), 0)
                    + QStringLiteral("  %  säljs"));
    Amount(c, Batch, "OmgDiv", QStringLiteral("Diverse försäljningsbundet:"));
    c.Cell(150, QStringLiteral(" "));
    c.Cell(280, Text(Batch, "IDP"));
}

void PhaseTable(CropCells &c, const Dataset &Batch)
{
    const QString del1 = Text(Batch, "TmSDel1").trimmed();
    const QString del2 = Text(Batch, "TmSDel2").trimmed();
    const QString del3 = Text(Batch, "TmSDel3").trimmed();
    const QString utv9 = Text(Batch, "TmSUtv9").trimmed();
    // A second move counts only when MaxFlytt is above 1, and a third only when it is above 2;
    // otherwise that phase runs to TmSUtv9.
    const int moves = Gnd.MaxFlytt;
    // Each phase ends in the period before the next move, or at TmSUtv9 when no further move
    // applies. A phase after a missing move gets no start and no end. With only TmSDel1 set, phase
    // one ends before it, phase two runs to TmSUtv9, and phase three is empty.
    const QString end1 = !del1.isEmpty() ? PeriodBefore(del1) : utv9;
    const QString end2 = del1.isEmpty()                    ? QString()
                         : !del2.isEmpty() && moves > 1 ? PeriodBefore(del2)
                                                          : utv9;
    const QString end3 = del2.isEmpty()                    ? QString()
                         : !del3.isEmpty() && moves > 2 ? PeriodBefore(del3)
                                                          : utv9;

    c.LabelFont();
    c.Left();
    c.LineCell(400, QStringLiteral("Vecka"));
    c.Cell(600, QStringLiteral("Ytor"));
    c.Cell(200, QStringLiteral("Belysning"));
    for (const char *period : {"Period 1", "Period 2", "Period 3"})
        c.Cell(200, QString::fromLatin1(period));
    c.BaseFont();

    // Opens a new line with the phase's start and end in short form and its houses; the lighting
    // cells written after it go on the same line.
    const auto phase = [&](const QString &start, const QString &end, const char *houses) {
        c.LineCell(200, ShortBatchText(start));
        c.Cell(200, ShortBatchText(end));
        c.Cell(600, Text(Batch, houses));
    };
    const auto labelCell = [&](const char *text) {
        c.LabelFont();
        c.Cell(200, QString::fromLatin1(text));
        c.BaseFont();
    };
    phase(Text(Batch, "TmSUtv0"), end1, "HusVal0");
    // The lighting column shows, at 1000 under "Belysning", the rest of its heading on the first
    // phase line, then the start periods of lighting periods 1 to 3, then their ends.
    labelCell("och CO2");
    phase(del1, end2, "HusVal1");
    labelCell("Start");
    for (const char *f : {"TmSBel1b", "TmSBel2b", "TmSBel3b"})
        c.Cell(200, Text(Batch, f));
    phase(del2, end3, "HusVal2");
    labelCell("Slut");
    for (const char *f : {"TmSBel1s", "TmSBel2s", "TmSBel3s"})
        c.Cell(200, Text(Batch, f));
}

} // namespace

void OmgUtskrift(TUtskrifter &form, const Dataset &Crop, const Dataset &Batch, int Mode,
                 bool PrSetup)
{
    const int KulturTyp = Int(Crop, "KulturTyp");
    CropCells c(form);
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(QStringLiteral("Omgångsdata för ") + Text(Batch, "IDK").trimmed()
                      + Text(Batch, "ID").trimmed(),
                  8, page);
    form.NewLine();
    c.Left();
    c.BaseFont();

    Dataset &work = form.ADOQuery1;
    Dataset &rows = form.ADOQuery2;
    // The work rows are filled before LastAktAntal and WriteBatchRowLines read them.
    OpenWorkRows(work, Crop);
    CountLines(c, Batch, KulturTyp, LastAktAntal(work));
    form.NewLine();
    c.TextBox(1900, Text(Batch, "Kommentar"));
    form.NewLine();

    c.LabelFont();
    c.Left();
    c.LineCell(100, QStringLiteral("Rad"));
    c.Cell(50, QStringLiteral(" "));
    c.Cell(250, QStringLiteral("Moment"));
    c.Cell(200, QStringLiteral("Tidpunkt"));
    c.Cell(150, QStringLiteral("Pris 1"));
    c.Cell(150, QStringLiteral("Pris 2"));
    c.Cell(50, QStringLiteral("Bld"));
    c.Cell(300, QStringLiteral("Kommentar"));
    c.BaseFont();
    OpenBatchRows(rows, Int(Batch, "Recnum"));
    WriteBatchRowLines(c, work, rows, form.ADOQuery3, Text(Batch, "IDP"));
    form.NewLine();

    PhaseTable(c, Batch);
    form.NewLine();
    // Refreshes the finished document before it is closed.
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
