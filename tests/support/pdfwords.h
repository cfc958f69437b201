#pragma once

// The words of a PDF file as a reader finds them (pdftotext), with their
// boxes, to check what a written PDF shows and where.

#include <QString>

#include <vector>

namespace brumeo::test {

struct PdfWord {
    int page; // 0-based
    QString text;
    double xMin, yMin, xMax, yMax; // points from the page's top left corner
};

// Empty when the file cannot be read.
std::vector<PdfWord> ReadPdfWords(const QString &pdf);

// Points per tenth of a millimetre, the engine's unit.
inline constexpr double PointsPerUnit = 72.0 / 254.0;

} // namespace brumeo::test
