#pragma once

// Paints the pages of a print document on a screen, a printer or a PDF file.

#include "platform/printengine/printdocument.h"

#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace brumeo {

// Paints one page with its top left corner at the painter's origin, at
// pixelsPerUnit device pixels per tenth of a millimetre.
void PaintPage(QPainter &painter, const PrintPage &page, double pixelsPerUnit);

// Paints every page of the document on a paged device (a printer or a PDF
// writer), each page in its own size and orientation. Throws
// PrintEngineError when the device cannot be painted on.
void RenderDocument(const PrintDocument &doc, QPagedPaintDevice &device);

// Writes the document as a PDF file: in the standard faces when all its
// texts fit them, else painted with embedded fonts. Throws PrintEngineError
// when the file cannot be written.
void WritePdf(const PrintDocument &doc, const QString &fileName);

} // namespace brumeo
