/*
 * Writes the crop text printout: the crop's headline and header, then a block for each batch that
 * has a comment of its own or on a row. Each block holds the batch's code, start and end counts,
 * comment and rows. The work rows are opened, and their last AktAntal read, once before the loop;
 * the batch rows on ADOQuery2 are reopened for each batch.
 */
#include "print/crop/textutskrift.h"

#include "platform/db/dataset.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"
#include "print/crop/cropsheet.h"

namespace brumeo {

namespace {

// A batch has text when its own comment or one of its rows' comments is
// not blank.
bool HasText(const Dataset &Batch, Dataset &Rows)
{
    if (!Blank(Text(Batch, "Kommentar")))
        return true;
    // Walks the rows until the first comment, leaving the cursor there or at the end.
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        if (!Blank(Text(Rows, "Kommentar")))
            return true;
    return false;
}

} // namespace

void TextUtskrift(TUtskrifter &form, const Dataset &Crop, int Mode, bool PrSetup)
{
    const int KulturTyp = Int(Crop, "KulturTyp");
    CropCells c(form);
    form.OpenVPEDoc(Mode, false);
    int page = 0;
    form.Headline(QStringLiteral("Kulturdata för ") + Text(Crop, "IDK").trimmed(), 8, page);
    form.NewLine();
    WriteCropHeader(c, Crop);
    form.NewLine();
    form.NewLine();

    Dataset &batches = form.ADOQuery1;
    Dataset &rows = form.ADOQuery2;
    Dataset &work = form.ADOQuery3;
    OpenBatches(batches, Crop);
    OpenWorkRows(work, Crop);
    const double aktAntal = LastAktAntal(work);
    for (batches.First(); !batches.Eof(); batches.Next()) {
        OpenBatchRows(rows, Int(batches, "Recnum"));
        // A batch without any text adds nothing, not even an empty line.
        if (!HasText(batches, rows))
            continue;
        const double Antal = Num(batches, "Antal");
        form.NewLine();
        c.BaseFont();
        c.Left();
        c.LineCell(600, QStringLiteral("Omgång:  ") + Text(batches, "IDK").trimmed()
                            + Text(batches, "ID").trimmed());
        c.Cell(170, QStringLiteral("Startantal:"));
        c.Right();
        c.Cell(200, QuantityCountText(Antal, KulturTyp));
        c.Cell(100, QString());
        c.Left();
        c.Cell(170, QStringLiteral("Slutantal:"));
        c.Right();
        // The same end count as the batch printout: Antal times the last AktAntal, divided by
        // 1000.
        c.Cell(200, QuantityCountText(Antal * aktAntal / 1000, KulturTyp));
        c.Left();
        c.TextBox(1900, Text(batches, "Kommentar"));
        WriteBatchRowLines(c, work, rows, form.ADOQuery4, Text(batches, "IDP"));
        form.NewLine();
    }
    form.VPEngine1.RefreshDoc();
    form.CloseVPEDoc(Mode, PrSetup);
}

} // namespace brumeo
