#pragma once

// A PDF file written straight from a print document: texts in the standard
// faces every PDF reader has (Helvetica for the sans faces, narrowed for the
// narrow one, Courier for the fixed-pitch one; nothing embedded, text in the
// Windows-1252 encoding), lines, frames and fills as path operators and
// pictures as compressed images. Writing the objects as PDF operators costs
// a small fraction of painting them through a paint device.
//
// The objects stand where the painting backends put them: the same text
// baselines, alignments, line heights and clipping of overflowing texts.

#include "platform/printengine/printdocument.h"

#include <QString>

namespace brumeo {

// True when every text of the document can be written in the standard
// faces: each of its characters has a Windows-1252 code.
bool FitsStandardPdfFonts(const PrintDocument &doc);

// Writes the document as a PDF file of standard faces; the file is replaced
// only when complete. Throws PrintEngineError when the file cannot be
// written. Characters without a Windows-1252 code come out as "?": check
// FitsStandardPdfFonts first.
void WriteStandardFontPdf(const PrintDocument &doc, const QString &fileName);
// The same, when onlyWhenFits is false; when it is true, the file is
// written only when every text fits the standard faces (false is returned
// and the file left as it was otherwise), without reading the texts twice.
bool WriteStandardFontPdf(const PrintDocument &doc, const QString &fileName, bool onlyWhenFits);

} // namespace brumeo
