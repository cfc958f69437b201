#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

namespace brumeo::test {

// Writes a picture of Size in Format to Path: green with a red left half,
// so that a grey or scaled copy is told from the original.
inline void WritePicture(const QString &Path, const QByteArray &Format, QSize Size,
                         bool Progressive = false)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QPainter(&image).fillRect(0, 0, Size.width() / 2, Size.height(), Qt::red);
    QImageWriter writer(Path, Format);
    writer.setProgressiveScanWrite(Progressive);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

} // namespace brumeo::test
