#include "tests/support/pdfwords.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace brumeo::test {

std::vector<PdfWord> ReadPdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            ++page;
        if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const auto num = [&](const char *n) { return a.value(QLatin1String(n)).toDouble(); };
            PdfWord w{page, QString(), num("xMin"), num("yMin"), num("xMax"), num("yMax")};
            w.text = xml.readElementText();
            words.push_back(w);
        }
    }
    return words;
}

} // namespace brumeo::test
