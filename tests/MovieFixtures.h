#pragma once
// Small movies made in the tests with our own AVI writer: frame i is filled with FrameColour(i),
// so a frame read back tells which one it is.
#include <QFile>
#include <QImage>
#include <QString>

#include "media/AviWriter.h"

namespace quill::test {

inline QRgb FrameColour(int i) {
    return qRgb((i * 40) % 256, 255 - (i * 25) % 256, (i * 90 + 30) % 256);
}

inline QImage FramePicture(int i, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(FrameColour(i));
    return img;
}

// Writes `frames` frames; returns "" or the writer's error.
inline QString MakeMovie(const QString& path, int frames, int w = 64, int h = 48, int fps = 24,
                         const QString& fourCC = QStringLiteral("FFV1")) {
    AviWriter writer;
    if (QString e = writer.create(path, fps, fourCC, QSize(w, h)); !e.isEmpty())
        return e;
    for (int i = 0; i < frames; ++i)
        if (QString e = writer.appendFrame(FramePicture(i, w, h)); !e.isEmpty())
            return e;
    return writer.close();
}

// The compression FourCC of an AVI's first video stream (biCompression of its format chunk).
inline QByteArray AviCompression(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.read(64 * 1024);
    const qsizetype at = bytes.indexOf("strf");
    return at < 0 ? QByteArray() : bytes.mid(at + 8 + 16, 4);
}

inline int ColourDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace quill::test
