#pragma once
// Small movies made in the tests with our own AVI writer or the ffmpeg command: frame i is filled
// with FrameColour(i), so a frame read back tells which one it is.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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

// Which frame of a numbered movie a frame is (by the colour at its centre); -1 when none is
// near. Lossy compressors shift flat colours by a few steps; neighbouring frames differ by 25 or
// more.
inline int FrameNumberOf(const QImage& frame, int frames = 32) {
    const QRgb c = frame.pixel(frame.width() / 2, frame.height() / 2);
    int best = -1, distance = 13;
    for (int i = 0; i < frames; ++i)
        if (const int d = ColourDistance(c, FrameColour(i)); d < distance)
            best = i, distance = d;
    return best;
}

// A movie of `frames` frames at 25 fps made by the ffmpeg command with the output options
// `encoding` (codec, group of pictures, B-frames); the container follows from the file name.
// Returns "" or what went wrong; "no ffmpeg" when the command is not installed.
inline QString MakeMovieWithFFmpeg(const QString& path, int frames, const QStringList& encoding) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return QStringLiteral("no ffmpeg");
    // The same colours as FrameColour(n), n being geq's frame number.
    const QString source =
        QStringLiteral("nullsrc=size=64x48:rate=25,format=rgb24,"
                       "geq=r='mod(N*40,256)':g='255-mod(N*25,256)':b='mod(N*90+30,256)'");
    QProcess p;
    p.start(ffmpeg, QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                                QString::number(frames)} +
                        encoding + QStringList{path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return {};
}

// A movie of `seconds` seconds at 25 fps with a 440 Hz tone, made by the ffmpeg command with the
// sound encoded by `audioEncoding` ("-c:a", "pcm_s16le", ...); "" or what went wrong, "no ffmpeg"
// when the command is not installed.
inline QString MakeMovieWithTone(const QString& path, int seconds,
                                 const QStringList& audioEncoding) {
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return QStringLiteral("no ffmpeg");
    QProcess p;
    p.start(ffmpeg,
            QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=25",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t",
                        QString::number(seconds), "-c:v", "mjpeg"} +
                audioEncoding + QStringList{path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardError());
    return {};
}

// The codec and the length in seconds of each sound stream of a movie, by ffprobe ("codec
// seconds" per stream, the length counted from the packets); "no ffprobe" without the command.
inline QStringList ProbeSound(const QString& path) {
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty())
        return {QStringLiteral("no ffprobe")};
    QProcess p;
    p.start(ffprobe, {"-v", "error", "-select_streams", "a", "-show_entries",
                      "stream=codec_name:packet=duration_time", "-of", "csv=p=0", path});
    if (!p.waitForFinished(30000))
        return {QStringLiteral("ffprobe did not finish")};
    QStringList streams;
    double seconds = 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        bool number = false;
        const double d = line.trimmed().toDouble(&number);
        if (number)
            seconds += d;
        else if (!line.trimmed().isEmpty())
            streams << line.trimmed();
    }
    for (QString& s : streams)
        s += QStringLiteral(" %1").arg(seconds, 0, 'f', 2);
    return streams;
}

} // namespace quill::test
