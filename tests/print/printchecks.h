#pragma once

// Checks every printout of the crop family shares: nothing written is cut
// by its box, and what a PDF of the document shows to a reader.

#include "platform/printengine/printdocument.h"

#include <QString>
#include <QStringList>

namespace brumeo::test {

// The texts of the document that do not fit their boxes: wrapped onto more
// lines than the box is high, or a line wider than the box.
QStringList CutTexts(const PrintDocument &doc);

// The rows of a page below its page header, top to bottom: the texts of
// the cells of one row (equal top) in writing order joined by " | ", blank
// cells left out.
QStringList CellRows(const PrintPage &page);
// The period text of a slot of the time axis.
QString AxisText(int slot);

// The rows of every page of the document, page after page.
QStringList AllCellRows(const PrintDocument &doc);

// The document written to Pdf and read back with pdftotext (layout kept);
// empty when it cannot be read.
QString PdfText(const PrintDocument &doc, const QString &Pdf);

} // namespace brumeo::test
