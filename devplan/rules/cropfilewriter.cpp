/*
 * Builds the text of a crop data file, or of a batch file, from the plan's tables for one crop
 * (house group and code). CropFileLines collects lines in order. Its Rows method reads each
 * matching row, writes a section line and the row's values one per line, then runs a callback with
 * the row's Recnum. BatchLines uses that callback to follow each batch with its OmgRad rows.
 * CropFileText and BatchFileText put a head line before the sections and "Slut" after them, then
 * turn the lines into Windows-1252 bytes with CR LF ends.
 */
#include "devplan/rules/cropfilewriter.h"

#include "devplan/rules/cropfilelayout.h"
#include "platform/db/connection.h"
#include "platform/db/sqlidentifier.h"
#include "platform/text/codepage.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace brumeo {

namespace {

class CropFileLines {
public:
    CropFileLines(Connection &Conn, const FormatSettings &Fs) : conn_(Conn), fs_(Fs) {}

    void Line(const QString &Text) { lines_ << Text; }

    // Each row Where selects (bound to Params), by OrderBy: the section
    // line and its values, each followed by what EachRow writes for it.
    void Rows(const char *Table, const CropFileTable &Columns, const QString &Where,
              const SqlParams &Params, const char *OrderBy,
              const std::function<void(qint64)> &EachRow = {}, const char *Section = nullptr)
    {
        // Every row is read and the statement is closed before any line is written, so the nested
        // query that EachRow may run (a batch's rows) never runs while this statement is still
        // open.
        std::vector<std::pair<qint64, QStringList>> rows;
        {
            // Recnum is column 0 and is only passed to EachRow, so value c is read from column c +
            // 1.
            Statement q =
                conn_.prepare(QStringLiteral("SELECT Recnum, %1 FROM %2 WHERE %3 ORDER BY %4")
                                  .arg(Select(Columns), QLatin1String(Table), Where,
                                       QLatin1String(OrderBy)));
            q.bind(Params);
            while (q.step()) {
                QStringList values;
                for (std::size_t c = 0; c < Columns.size(); ++c)
                    values << CropFileValueText(q.columnValue(static_cast<int>(c) + 1),
                                                Columns[c].kind, fs_);
                rows.emplace_back(q.columnInt(0), values);
            }
        }
        // Each row's own lines, then what follows it (a batch's rows).
        for (const auto &[recnum, values] : rows) {
            // The section line is the table name unless Section is given, as for work rows, which
            // are written as "Arbrad".
            Line(QString::fromLatin1(Section ? Section : Table));
            lines_ << values;
            if (EachRow)
                EachRow(recnum);
        }
    }

    // The crop part: value;;column;;position per column.
    void CropPart(const CropFileTable &Columns, const CropKey &Crop)
    {
        Statement q = conn_.prepare(QStringLiteral("SELECT %1 FROM Klt WHERE HGrupp=? AND IDK=?")
                                        .arg(Select(Columns)));
        q.bind({Crop.HGrupp, Crop.IDK});
        // When no crop row matches, the crop part stays empty and the file goes straight from
        // "Kultur" to its sections.
        if (!q.step())
            return;
        // Positions are 1-based: if the second column holds 5, its line is "5;;<name>;;2".
        for (std::size_t c = 0; c < Columns.size(); ++c)
            Line(CropFileValueText(q.columnValue(static_cast<int>(c)), Columns[c].kind, fs_)
                 + QStringLiteral(";;") + Columns[c].Name + QStringLiteral(";;")
                 + QString::number(c + 1));
    }

    QByteArray Bytes() const
    {
        // The last line also gets CR LF, so the file ends with a line end.
        return ToCp1252(lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

private:
    static QString Select(const CropFileTable &Columns)
    {
        QStringList names;
        for (const CropFileColumn &c : Columns)
            names << QuotedIdentifier(c.Name);
        return names.join(QLatin1Char(','));
    }

    Connection &conn_;
    const FormatSettings &fs_;
    QStringList lines_;
};

const QString kOfFileCrop = QStringLiteral("HGrupp=? AND IDK=?");

void BatchLines(CropFileLines &Out, const CropFileLayout &L, const CropKey &Crop)
{
    // Batches come in OmgNr order, then Rnum, with Recnum breaking ties. Each batch's rows are
    // found by OmgRnum, which holds the batch's Recnum.
    Out.Rows("Omg", L.Omg, kOfFileCrop, {Crop.HGrupp, Crop.IDK}, "OmgNr, Rnum, Recnum",
             [&](qint64 Batch) {
                 Out.Rows("OmgRad", L.OmgRad, QStringLiteral("OmgRnum=?"), {Batch},
                          "RadNr, Recnum");
             });
}

} // namespace

QByteArray CropFileText(Connection &Conn, const CropKey &Crop, CropFileForm Form, bool WithBatches,
                        const FormatSettings &Fs)
{
    const CropFileLayout L = CropFileLayoutOf(Conn);
    const SqlParams key{Crop.HGrupp, Crop.IDK};
    CropFileLines out(Conn, Fs);
    out.Line(QStringLiteral("Kultur"));
    out.CropPart(L.Klt, Crop);
    out.Rows("ArbRad", L.ArbRad, kOfFileCrop, key, "RadNr, Recnum", {}, "Arbrad");
    out.Rows("Belysn", L.Belysn, kOfFileCrop, key, "Vecka, Recnum");
    out.Rows("Odl", L.Odl, kOfFileCrop, key, "OmgNr, Recnum");
    out.Rows("OdlRad", L.OdlRad, kOfFileCrop, key, "RadNr, Recnum");
    out.Rows("UtvTid", L.UtvTid, kOfFileCrop, key, "Recnum");
    // The line-production form orders development-time rows by time point, and the LP form orders
    // them by row number.
    out.Rows("UtvTidRad", L.UtvTidRad, kOfFileCrop, key,
             Form == CropFileForm::LineProduction ? "TmSTPkt, Recnum" : "RadNr, Recnum");
    if (Form == CropFileForm::Lp && WithBatches)
        BatchLines(out, L, Crop);
    out.Line(QStringLiteral("Slut"));
    return out.Bytes();
}

QByteArray BatchFileText(Connection &Conn, const CropKey &Crop, const FormatSettings &Fs)
{
    const CropFileLayout L = CropFileLayoutOf(Conn);
    CropFileLines out(Conn, Fs);
    // This head line marks the batch file. Each batch still gets its own "Omg" section line from
    // Rows.
    out.Line(QStringLiteral("Omg"));
    BatchLines(out, L, Crop);
    out.Line(QStringLiteral("Slut"));
    return out.Bytes();
}

} // namespace brumeo
