/*
 * Reads fields by name from a Dataset's current row, formats numbers and quantities, opens the
 * crop's and batch's queries, and writes shared blocks through CropCells. The queries bind a
 * crop's house group and code, or a batch's Recnum. WriteBatchRowLines walks the work rows and
 * batch rows in step, pairing them by position rather than by row number. It reopens PriceQuery on
 * each harvest line, so it replaces whatever that query held.
 */
#include "print/crop/cropsheet.h"

#include "core/db/sqlhelpers.h"
#include "core/model/croptypes.h"
#include "core/model/quantitytext.h"
#include "platform/db/dataset.h"
#include "platform/text/numformat.h"
#include "print/core/utskrifter.h"
#include "print/crop/cropcells.h"

namespace brumeo {

QString Text(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsString();
}

double Num(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsFloat();
}

int Int(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

bool Flag(const Dataset &d, const char *name)
{
    return d.FieldByName(QString::fromLatin1(name)).AsBoolean();
}

bool NonZero(const Dataset &d, const char *name)
{
    const Field &f = d.FieldByName(QString::fromLatin1(name));
    // IsNull is checked first, so a Null field counts as zero without relying on what AsFloat
    // returns for it.
    return !f.IsNull() && f.AsFloat() != 0;
}

bool Blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString NumberText(double Value, int Decimals)
{
    // Builds the format spec from Decimals, e.g. Decimals 2 gives "%.2n".
    return Format(QStringLiteral("%.") + QString::number(Decimals) + QLatin1Char('n'), {Value});
}

QString CountText(double Count, int KulturTyp)
{
    return NumberText(Count, 0) + QStringLiteral("   ") + TypeCountUnitText(KulturTyp);
}

QString QuantityNumber(double Antal, int KulturTyp)
{
    const QuantityText q = BatchQuantityText(Antal, KulturTyp, QuantityScale::Units);
    // The number comes from the scaled Value and Decimals, so it matches the unit
    // QuantityCountText adds.
    return NumberText(q.Value, q.Decimals);
}

QString QuantityCountText(double Antal, int KulturTyp)
{
    return QuantityNumber(Antal, KulturTyp) + QStringLiteral("   ")
           + BatchQuantityText(Antal, KulturTyp, QuantityScale::Units).Unit;
}

void OpenWorkRows(Dataset &Q, const Dataset &Crop)
{
    // The raw field value is bound rather than Text, so a Null house group stays Null and the IS
    // comparison can match it.
    OpenSQL(Q,
            QStringLiteral("SELECT * FROM ArbRad WHERE HGrupp IS ? AND IDK = ? ORDER BY RadNr"),
            {Crop.FieldValue(QStringLiteral("HGrupp")), Text(Crop, "IDK")});
}

void OpenBatchRows(Dataset &Q, int OmgRecnum)
{
    OpenSQL(Q, QStringLiteral("SELECT * FROM OmgRad WHERE OmgRnum = ? ORDER BY RadNr"),
            {OmgRecnum});
}

void OpenBatches(Dataset &Q, const Dataset &Crop)
{
    OpenSQL(Q, QStringLiteral("SELECT * FROM Omg WHERE HGrupp IS ? AND IDK = ? ORDER BY Rnum"),
            {Crop.FieldValue(QStringLiteral("HGrupp")), Text(Crop, "IDK")});
}

double LastAktAntal(Dataset &WorkRows)
{
    // Last is only called on a non-empty set; the cursor is left on the last row.
    if (WorkRows.IsEmpty())
        return 0;
    WorkRows.Last();
    return Num(WorkRows, "AktAntal");
}

void WriteCropHeader(CropCells &c, const Dataset &Crop)
{
    // The label is written in the label font and the base style is restored, so the value cells
    // use the document's style; first starts a new line.
    const auto label = [&](double width, const char16_t *text, bool first) {
        c.LabelFont();
        if (first)
            c.LineCell(width, QString::fromUtf16(text));
        else
            c.Cell(width, QString::fromUtf16(text));
        c.BaseFont();
    };
    c.Left();
    label(170, u"Namn:", true);
    c.Cell(280, Text(Crop, "Namn"));
    label(170, u"Kruka", false);
    c.Cell(280, Text(Crop, "KrukTyp"));
    label(170, u"Kod", false);
    c.Cell(280, Text(Crop, "MGKod"));

    label(170, u"Kulturtyp:", true);
    c.Cell(280, QString::number(Int(Crop, "KulturTyp")));
    label(170, u"Husgrupp:", false);
    c.Cell(280, Text(Crop, "HGrupp"));
    if (Flag(Crop, "ArealMinskn"))
        c.Cell(500, QStringLiteral("Arealminskning vid försäljning"));
    // A fresh line before the comment box, so the box starts at the left margin below the second
    // line.
    c.Form().NewLine();
    c.TextBox(1900, Text(Crop, "Kommentar"));
}

void WriteBatchRowLines(CropCells &c, Dataset &WorkRows, Dataset &BatchRows,
                        Dataset &PriceQuery, const QString &IDP)
{
    TUtskrifter &form = c.Form();
    // Both cursors are rewound, since callers may have moved them.
    WorkRows.First();
    BatchRows.First();
    for (; !WorkRows.Eof(); WorkRows.Next()) {
        // A work row without a batch row beside it shows empty batch cells.
        const bool hasRow = !BatchRows.Eof();
        const QString TmSTPkt = hasRow ? Text(BatchRows, "TmSTPkt") : QString();
        c.Right();
        c.LineCell(100, Text(WorkRows, "RadNr"));
        c.Left();
        c.Cell(50, QStringLiteral(" "));
        c.Cell(250, Text(WorkRows, "Mom"));
        c.Cell(200, TmSTPkt);
        bool priced = false;
        // Prices are looked up only for a harvest row (Skord above 0) that has a batch row, by the
        // product IDP and the row's time point.
        if (hasRow && Num(WorkRows, "Skord") > 0) {
            OpenSQL(PriceQuery,
                    QStringLiteral("SELECT * FROM Pris WHERE ProduktKod = ? AND TmSPeriod = ?"),
                    {IDP, TmSTPkt});
            if (!PriceQuery.IsEmpty()) {
                c.Cell(150, NumberText(Num(PriceQuery, "Pris1"), 2));
                c.Cell(150, NumberText(Num(PriceQuery, "Pris2"), 2));
                priced = true;
            }
        }
        if (!priced)
            c.Cell(300, QStringLiteral(" "));
        c.Cell(50, hasRow && !Blank(Text(BatchRows, "Bild")) ? QStringLiteral("X")
                                                             : QStringLiteral(" "));
        const QString comment = hasRow ? Text(BatchRows, "Kommentar") : QString();
        if (!Blank(comment))
            c.TailBox(800, comment);
        // The document is refreshed after each line.
        form.VPEngine1.RefreshDoc();
        // BatchRows advances only while it has rows; batch rows beyond the last work row are not
        // printed.
        if (hasRow)
            BatchRows.Next();
    }
}

} // namespace brumeo
