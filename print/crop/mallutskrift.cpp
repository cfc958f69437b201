/*
 * Prints the template check and gathers what the template calculation could not compute.
 * MallUtskrift first refuses a period range that lies off the time axis. WriteTemplateCheck then
 * writes the crop header and template, loads the template and, for each period of the range,
 * computes the batch that would start there. It also checks every planned batch against the
 * template. A CollectedNotices object holds the calculation's messages. Right after each call they
 * are taken and filed in TemplateFaults under the period or batch concerned, and the result is
 * shown as one message after the document is closed.
 */
#include "print/crop/mallutskrift.h"

#include "core/db/maindatamodule.h"
#include "core/db/sqlhelpers.h"
#include "core/messages.h"
#include "core/model/planloader.h"
#include "core/planfile/globsettings.h"
#include "core/planfile/planheader.h"
#include "core/time/periods.h"
#include "core/time/timeaxis.h"
#include "crops/rules/batchbuilder.h"
#include "platform/db/dataset.h"
#include "platform/notify/collectednotices.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"
#include "print/crop/templateblock.h"

#include <QHash>

#include <map>

namespace brumeo {

namespace {

constexpr int kTemplatePrintoutNr = 8;
// A page of the first list ends below this (from the top of the page).
constexpr double kPageEnd = 2800;

// A blank period stays empty instead of being passed to PeriodTextToShort.
QString Short(const QString &period)
{
    const QString p = period.trimmed();
    return p.isEmpty() ? QString() : PeriodTextToShort(p);
}

// The code the batch the template gives for a start and delivery period
// carries.
QString TemplateBatchCode(const QString &start, const QString &delivery)
{
    // The short start, a middle dot, and the short delivery, cut to 11 characters. This code is
    // looked up among the trimmed batch IDs of the plan.
    return (Short(start) + QChar(0x00B7) + Short(delivery)).left(11);
}

// What the template calculation could not compute, by message: the
// periods of the first list (as ranges of neighbouring periods) and the
// batches of the second.
class TemplateFaults {
public:
    // Neighbouring indices merge into one range: 10, 11, 12 and then 15 give (10,12) and (15,15).
    // This relies on the periods arriving in rising order, as in the period loop.
    void AddPeriod(const std::vector<QString> &messages, int index)
    {
        for (const QString &m : messages) {
            std::vector<std::pair<int, int>> &ranges = Of(m).periods;
            if (!ranges.empty() && ranges.back().second + 1 == index)
                ranges.back().second = index;
            else
                ranges.push_back({index, index});
        }
    }

    // Skips duplicates, because one batch can report the same message twice: once from the check
    // and once from the recalculation.
    void AddBatch(const std::vector<QString> &messages, const QString &ID)
    {
        for (const QString &m : messages) {
            QStringList &batches = Of(m).batches;
            if (!batches.contains(ID))
                batches << ID;
        }
    }

    // Messages about the whole run (loading the template).
    void AddGeneral(const std::vector<QString> &messages)
    {
        // Of registers the message with no periods or batches, so it is still listed, alone.
        for (const QString &m : messages)
            Of(m);
    }

    bool Empty() const { return order_.empty(); }

    QString Text() const
    {
        QString text = ProgramText("Odlingsmallen kunde inte beräknas för allt i kontrollistan:",
                                   "The growing template could not be computed for all of the "
                                   "check list:");
        for (const QString &m : order_) {
            const Fault &f = faults_.value(m);
            text += QStringLiteral("\n\n") + m;
            if (!f.periods.empty()) {
                QStringList ranges;
                // A range is shown by the TmSW texts of its first and last time-axis entries; a
                // single period is shown once.
                for (const auto &[from, to] : f.periods)
                    ranges << (from == to ? TimeAxis[from].TmSW
                                          : TimeAxis[from].TmSW + QStringLiteral(" – ")
                                                + TimeAxis[to].TmSW);
                text += QStringLiteral("\n") + ProgramText("Perioder: ", "Periods: ")
                        + ranges.join(QStringLiteral(", "));
            }
            if (!f.batches.isEmpty())
                text += QStringLiteral("\n") + ProgramText("Omgångar: ", "Batches: ")
                        + f.batches.join(QStringLiteral(", "));
        }
        return text;
    }

private:
    struct Fault {
        std::vector<std::pair<int, int>> periods;
        QStringList batches;
    };
    Fault &Of(const QString &message)
    {
        // order_ keeps the messages in first-seen order, which QHash does not keep.
        if (!faults_.contains(message))
            order_ << message;
        return faults_[message];
    }
    QHash<QString, Fault> faults_;
    QStringList order_;
};

void Heading(CropCells &c, const QString &text)
{
    c.Heading(text);
    c.Form().NewLine();
}

// Writes the whole document; returns what the template calculation could
// not compute, empty when it computed everything.
QString WriteTemplateCheck(TUtskrifter &form, TKData &K, const Dataset &Crop, const QString &VBeg,
                           const QString &VEnd, int first, int last, int Mode, bool PrSetup)
{
    const QString IDK = Text(Crop, "IDK");
    const QString title =
        (QStringLiteral("Mallkontroll för ") + IDK + QStringLiteral("  ") + VBeg
         + QStringLiteral(" - ") + VEnd)
            .trimmed();
    CropCells c(form);
    CollectedNotices held;
    TemplateFaults faults;
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(title, kTemplatePrintoutNr, page);
    form.NewLine();
    c.Left();
    WriteCropHeader(c, Crop);
    form.NewLine();

    Dataset &work = form.ADOQuery1;
    Dataset &tmpl = form.ADOQuery2;
    OpenWorkRows(work, Crop);
    OpenSQL(tmpl, QStringLiteral("SELECT * FROM Odl WHERE HGrupp IS ? AND IDK = ? ORDER BY OmgNr"),
            {Crop.FieldValue(QStringLiteral("HGrupp")), IDK});
    if (!tmpl.IsEmpty()) {
        tmpl.First();
        WriteTemplateBlock(c, Crop, tmpl, work, form.ADOQuery3, TemplateBlockUse::Check);

        Heading(c, QStringLiteral("Omgångar som kan skapas med aktuell odlingsmall"));
        // Loading the template comes before any calculation by K. Its messages are filed as
        // general, since they concern no single period.
        DataModule3->LoadOdl(IDK.trimmed(), Text(Crop, "HGrupp"));
        faults.AddGeneral(held.Take());
        c.LabelFont();
        c.Left();
        c.LineCell(30, QStringLiteral(" "));
        c.Cell(90, QStringLiteral("Rad "));
        c.Cell(250, QStringLiteral("Start"));
        c.Cell(130, QStringLiteral("Slut"));
        c.Cell(120, QStringLiteral("Skapad"));
        c.Cell(250, QStringLiteral("Kulturtid"));
        c.BaseFont();

        Dataset &batches = form.ADOQuery4;
        OpenBatches(batches, Crop);
        // Keyed by trimmed ID; emplace keeps the first of any two batches with equal IDs.
        std::map<QString, double> planned; // Antal by batch code
        for (batches.First(); !batches.Eof(); batches.Next())
            planned.emplace(Text(batches, "ID").trimmed(), Num(batches, "Antal"));

        TVPEngine &e = form.VPEngine1;
        int n = 0;
        for (int k = first; k <= last; ++k) {
            QString start, delivery;
            // When the calculation fails, the code is not looked up, which leaves the Skapad and
            // crop-time cells blank.
            const bool computed = K.KalkMallVardenK(TimeAxis[k].TmSW, start, delivery);
            faults.AddPeriod(held.Take(), k);
            c.Right();
            c.LineCell(90, QString::number(++n));
            c.Left();
            c.Cell(30, QStringLiteral(" "));
            c.Cell(250, start);
            c.Cell(180, delivery);
            const auto found = computed ? planned.find(TemplateBatchCode(start, delivery))
                                        : planned.end();
            // X means the plan has the batch with Antal above 0, 0 means it has it with no
            // quantity, and a blank means it does not have it.
            c.Cell(50, found == planned.end() ? QStringLiteral(" ")
                       : found->second > 0    ? QStringLiteral("X")
                                              : QStringLiteral("0"));
            c.Right();
            // Crop time is the distance in periods: for example, start at index 12 and delivery at
            // index 30 give 18.
            c.Cell(100, computed ? QString::number(PeriodTextToIndex(delivery)
                                                   - PeriodTextToIndex(start))
                                 : QString());
            // Checked after every row, so a new page starts once a row ends below kPageEnd.
            if (e.nBottom() > kPageEnd) {
                form.Headline(title, kTemplatePrintoutNr, page);
                form.NewLine();
            }
        }
        e.RefreshDoc();

        if (!batches.IsEmpty()) {
            form.NewLine();
            Heading(c, QStringLiteral("Omgångar i planen som ej stämmer med odlingsmall"));
            c.LabelFont();
            c.Left();
            c.LineCell(300, QStringLiteral("Omgång"));
            c.Cell(250, QStringLiteral("Beräknad start"));
            c.Cell(250, QStringLiteral("Beräknat slut"));
            c.BaseFont();
            for (batches.First(); !batches.Eof(); batches.Next()) {
                const QString TmSStart = Text(batches, "TmSStart");
                const QString TmSSlut = Text(batches, "TmSSlut");
                // With MallTyp 2 the template is keyed on the start; otherwise it is keyed on the
                // end.
                const QString reference = Gnd.MallTyp == 2 ? TmSStart : TmSSlut;
                const QString ID = Text(batches, "ID");
                const bool agrees = K.KollaMallVardenK(reference, TmSStart, TmSSlut);
                faults.AddBatch(held.Take(), ID);
                if (agrees)
                    continue;
                QString start, delivery;
                // Recomputes from the same reference point to print where the template would put
                // the batch.
                K.KalkMallVardenK(reference, start, delivery);
                faults.AddBatch(held.Take(), ID);
                c.Left();
                c.LineCell(300, ID);
                c.Cell(250, start);
                c.Cell(250, delivery);
            }
        }
        c.BaseFont();
    }
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
    // Also files messages raised while the document was closing.
    faults.AddGeneral(held.Take());
    return faults.Empty() ? QString() : faults.Text();
}

} // namespace

void MallUtskrift(TUtskrifter &form, TKData &K, const Dataset &Crop, const QString &VBeg,
                  const QString &VEnd, int Mode, bool PrSetup)
{
    // An index of 0 means the period is not on the axis. A start after the end passes this check
    // and lists no periods.
    const int first = PeriodTextToIndex(VBeg.trimmed());
    const int last = PeriodTextToIndex(VEnd.trimmed());
    if (first == 0 || last == 0) {
        ShowInfo(0, ProgramText("Perioden måste ligga på tidsaxeln.",
                                "The period must lie on the time axis."));
        return;
    }
    const QString faults = WriteTemplateCheck(form, K, Crop, VBeg, VEnd, first, last, Mode, PrSetup);
    if (!faults.isEmpty())
        ShowInfo(0, faults);
}

} // namespace brumeo
