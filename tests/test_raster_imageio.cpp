#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "TestSupport.h"
#include "raster/ImageIO.h"
#include "raster/PictureStream.h"

using namespace quill;
using namespace quill::test;

namespace {
QImage Gradient(int w, int h, bool withAlpha) {
    QImage img(w, h, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         qRgba(x * 255 / w, y * 255 / h, (x * y) % 256, withAlpha ? x % 256 : 255));
    return img;
}

QByteArray Encode(const QImage& img, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

quint32 Crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian(Crc32(body), crc.data());
    return out + crc;
}

// A small PNG whose header claims a huge RGBA picture: a few kilobytes of zeros compress to
// almost nothing, the classic decompression bomb.
QByteArray HugePng(bool withData) {
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(60000), ihdr.data());
    qToBigEndian(quint32(60000), ihdr.data() + 4);
    ihdr[8] = 8;                                                              // bit depth
    ihdr[9] = 6;                                                              // RGBA
    const QByteArray idat = qCompress(QByteArray(64 * 1024, '\0'), 9).mid(4); // zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) +
           (withData ? PngChunk("IDAT", idat) : QByteArray()) + PngChunk("IEND", {});
}

// An uncompressed 24-bit BMP header for w x h pixels followed by only 16 bytes of them.
QByteArray ShortBmp(int w, int h) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian(quint32(54 + 16), b.data() + 2);
    qToLittleEndian(quint32(54), b.data() + 10);
    qToLittleEndian(quint32(40), b.data() + 14);
    qToLittleEndian(qint32(w), b.data() + 18);
    qToLittleEndian(qint32(h), b.data() + 22);
    qToLittleEndian(quint16(1), b.data() + 26);
    qToLittleEndian(quint16(24), b.data() + 28);
    return b + QByteArray(16, '\x7f');
}

// A real JPEG whose frame header is changed to claim 60000 x 60000 pixels.
QByteArray HugeJpegHeader() {
    QByteArray jpeg = Encode(Gradient(16, 16, false), "JPEG");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof >= 0) {
        qToBigEndian(quint16(60000), jpeg.data() + sof + 5);
        qToBigEndian(quint16(60000), jpeg.data() + sof + 7);
    }
    return jpeg;
}

// A 48 x 40 GIF of 32 colours, as a common encoder writes it (ends with the marker 0x3B).
QByteArray WholeGif() {
    QFile file(TestData("gradient.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray WithFlippedByte(QByteArray bytes, qsizetype at) {
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}
} // namespace

TEST(LoadPicture, ReadsPicturesWithAndWithoutAlpha) {
    QTemporaryDir dir;
    const QImage alpha = Gradient(30, 20, true);
    const QString png = WriteFile(dir, "alpha.png", Encode(alpha, "PNG"));
    const QString jpg = WriteFile(dir, "opaque.jpg", Encode(Gradient(30, 20, false), "JPEG"));
    // The content decides, not the name.
    const QString misnamed =
        WriteFile(dir, "really_a_bmp.png", Encode(Gradient(7, 3, false), "BMP"));

    const LoadedPicture a = LoadPicture(png);
    ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(a.image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(a.image.pixel(17, 5), alpha.pixel(17, 5));

    const LoadedPicture j = LoadPicture(jpg);
    ASSERT_TRUE(j.error.isEmpty()) << j.error.toStdString();
    EXPECT_FALSE(j.hasAlpha);
    EXPECT_EQ(j.image.size(), QSize(30, 20));

    const LoadedPicture m = LoadPicture(misnamed);
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    EXPECT_EQ(m.image.size(), QSize(7, 3));
}

// Files that no reader may accept; the first is a bomb, the ninth a cut-off BMP, the fifteenth a
// cut-off GIF.
QStringList BadPictureFiles(const QTemporaryDir& dir) {
    const QByteArray png = Encode(Gradient(64, 64, true), "PNG");
    const QByteArray jpeg = Encode(Gradient(64, 64, false), "JPEG");
    const QByteArray bmp = Encode(Gradient(64, 64, false), "BMP");
    const QByteArray gif = WholeGif();
    const std::pair<QString, QByteArray> files[] = {
        {"huge_header.png", HugePng(true)},
        {"huge_header_no_data.png", HugePng(false)},
        {"huge_header.bmp", ShortBmp(60000, 60000)},
        {"huge_header.jpg", HugeJpegHeader()},
        {"text_named_png.png", "this is a line of text, not a picture\n"},
        {"empty.jpg", QByteArray()},
        {"truncated.jpg", jpeg.left(jpeg.size() * 6 / 10)},
        {"truncated.png", png.left(png.size() / 2)},
        {"truncated.bmp", bmp.left(bmp.size() / 2)},
        {"bmp_header_without_pixels.bmp", ShortBmp(15000, 15000)},
        {"png_signature_only.png", png.left(8)},
        {"png_bad_crc.png", WithFlippedByte(png, png.size() / 2)},
        {"jpeg_magic_only.jpg", jpeg.left(3)},
        {"jpeg_cut_in_header.jpg", jpeg.left(40)},
        {"truncated.gif", gif.left(gif.size() * 6 / 10)},
    };
    QStringList paths;
    for (const auto& [name, bytes] : files)
        paths << WriteFile(dir, name, bytes);
    paths << dir.filePath("missing.png");
    QDir(dir.path()).mkdir("folder.png");
    paths << dir.filePath("folder.png");
    return paths;
}

TEST(LoadPicture, BadFilesGiveAnErrorNamingTheFile) {
    QTemporaryDir dir;
    const QStringList paths = BadPictureFiles(dir);
    for (const QString& path : paths) {
        const LoadedPicture p = LoadPicture(path);
        EXPECT_FALSE(p.error.isEmpty()) << path.toStdString() << " was accepted";
        EXPECT_TRUE(p.error.contains(path)) << p.error.toStdString();
        EXPECT_TRUE(p.image.isNull()) << path.toStdString();
    }
    // A bomb is refused by its announced size, before anything is allocated for it.
    const QString bomb = LoadPicture(paths[0]).error;
    EXPECT_TRUE(bomb.contains("60000 x 60000")) << bomb.toStdString();
    // A cut-off BMP or GIF would otherwise come back with its missing rows made up.
    for (const int i : {8, 14}) {
        const QString cut = LoadPicture(paths[i]).error;
        EXPECT_TRUE(cut.contains("incomplete")) << cut.toStdString();
    }
}

TEST(LoadPicture, RefusesAGifCutAnywhereBeforeItsLastBlock) {
    QTemporaryDir dir;
    const QByteArray gif = WholeGif();
    ASSERT_TRUE(gif.endsWith("\x00\x3B")) << "the fixture ends its image data, then its marker";
    const LoadedPicture whole = LoadPicture(WriteFile(dir, "whole.gif", gif));
    EXPECT_EQ(whole.error.toStdString(), "");
    EXPECT_EQ(whole.image.size(), QSize(48, 40));
    // Complete data without the end marker, or with bytes after it, is the same picture.
    for (const QByteArray& same : {gif.chopped(1), gif + QByteArray(5, '\0')}) {
        const LoadedPicture p = LoadPicture(WriteFile(dir, "same.gif", same));
        EXPECT_EQ(p.error.toStdString(), "") << same.size() << " bytes";
        EXPECT_EQ(p.image, whole.image) << same.size() << " bytes";
    }
    for (qsizetype length = 1; length < gif.size() - 1; ++length) {
        const QString path =
            WriteFile(dir, QStringLiteral("cut%1.gif").arg(length), gif.left(length));
        const LoadedPicture p = LoadPicture(path);
        EXPECT_TRUE(p.error.contains(path)) << length << " bytes: " << p.error.toStdString();
        EXPECT_TRUE(p.image.isNull()) << length << " bytes";
    }
}

namespace {
// What `body` writes on the process's standard error (where a library prints past our messages).
QByteArray StandardErrorOf(const std::function<void()>& body) {
    QTemporaryFile capture;
    if (!capture.open())
        return "cannot capture standard error";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}
} // namespace

// The PNG library prints its own complaint about a damaged file on the terminal; the file gets our
// one message instead, wherever it is cut off and whichever chunk's checksum is wrong.
TEST(LoadPicture, RefusesADamagedPngWithOurMessageAlone) {
    QTemporaryDir dir;
    const QByteArray png = Encode(Gradient(40, 30, true), "PNG");
    const LoadedPicture whole = LoadPicture(WriteFile(dir, "whole.png", png));
    ASSERT_EQ(whole.error.toStdString(), "");
    // Bytes after the end chunk are ignored, as the library ignores them.
    const LoadedPicture trailing = LoadPicture(WriteFile(dir, "trailing.png", png + "trailing"));
    EXPECT_EQ(trailing.error.toStdString(), "");
    EXPECT_EQ(trailing.image, whole.image);

    QList<QByteArray> damaged;
    for (qsizetype length = 8; length < png.size(); ++length)
        damaged << png.left(length);
    int chunks = 0;
    for (qsizetype pos = 8; pos + 12 <= png.size(); ++chunks) {
        const qsizetype next = pos + 12 + qFromBigEndian<quint32>(png.constData() + pos);
        damaged << WithFlippedByte(png, next - 1);         // the checksum itself
        damaged << WithFlippedByte(png, (pos + next) / 2); // a byte it covers
        pos = next;
    }
    ASSERT_GE(chunks, 3) << "header, data and end chunks";
    const QByteArray terminal = StandardErrorOf([&] {
        for (const QByteArray& bytes : damaged) {
            const QString path = WriteFile(dir, "damaged.png", bytes);
            const LoadedPicture p = LoadPicture(path);
            EXPECT_TRUE(p.error.contains(path + ": the picture data is incomplete or damaged"))
                << bytes.size() << " bytes: " << p.error.toStdString();
            EXPECT_TRUE(p.image.isNull()) << bytes.size() << " bytes";
        }
    });
    EXPECT_EQ(terminal.toStdString(), "");
}

// A picture within the pixel limit may still not fit in the memory left: it is refused before the
// decoder allocates, with the figures; an unknown amount of memory refuses nothing.
TEST(LoadPicture, RefusesAPictureThatWouldNotFitInTheAvailableMemory) {
    constexpr std::uint64_t MB = 1 << 20;
    const struct {
        QSize size;
        QImage::Format decoded;
        std::uint64_t available;
        const char* figures; // "" when it opens
    } cases[] = {
        {{16384, 16384}, QImage::Format_ARGB32, 2048 * MB, ""}, // 1024 + 64 MB
        {{16384, 16384}, QImage::Format_ARGB32, 1000 * MB, "needs about 1088 MB"},
        {{16384, 16384}, QImage::Format_RGB32, 1088 * MB, ""}, // converted in place
        {{16384, 16384}, QImage::Format_Mono, 1088 * MB, "needs about 1120 MB"}, // + 32 MB
        {{16384, 16384}, QImage::Format_Grayscale8, 1300 * MB, "1344 MB of memory to open; 1300"},
        {{16384, 16384}, QImage::Format_ARGB32, 0, ""}, // unknown
    };
    for (const auto& c : cases) {
        const QString e = PictureMemoryRefusal("p.png", c.size, c.decoded, c.available);
        if (*c.figures == 0) {
            EXPECT_EQ(e.toStdString(), "") << c.decoded << " " << c.available;
        } else {
            EXPECT_TRUE(e.startsWith("p.png: the picture is 16384 x 16384 pixels"))
                << e.toStdString();
            EXPECT_TRUE(e.contains(c.figures)) << e.toStdString();
        }
    }
}

TEST(LoadPicture, AcceptsAJpegWithStrayBytesBeforeItsEnd) {
    // Some cameras leave a few bytes before the end marker; the decoder warns about "corrupt
    // data" but the picture is whole.
    QTemporaryDir dir;
    const QImage img = Gradient(40, 30, false);
    QByteArray jpeg = Encode(img, "JPEG");
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    jpeg.insert(jpeg.size() - 2, QByteArray("\0\0\0\0", 4));
    const LoadedPicture p = LoadPicture(WriteFile(dir, "stray_bytes.jpg", jpeg));
    EXPECT_EQ(p.error.toStdString(), "");
    EXPECT_EQ(p.image.size(), img.size());
}

TEST(LoadPicture, AcceptsBmpsWhoseLastRowLacksItsPadding) {
    QTemporaryDir dir;
    QByteArray bmp = Encode(Gradient(5, 3, false), "BMP"); // 24-bit rows of 15 + 1 padding bytes
    ASSERT_EQ(bmp.size(), 54 + 3 * 16);
    const QString full = WriteFile(dir, "full.bmp", bmp);
    const QString unpadded = WriteFile(dir, "unpadded.bmp", bmp.left(bmp.size() - 1));
    const QString shortRow = WriteFile(dir, "short_row.bmp", bmp.left(bmp.size() - 2));
    EXPECT_EQ(LoadPicture(full).error.toStdString(), "");
    EXPECT_EQ(LoadPicture(unpadded).error.toStdString(), "");
    EXPECT_TRUE(LoadPicture(shortRow).error.contains(shortRow));
}

TEST(SavePicture, WritesTheFormatOfTheExtension) {
    QTemporaryDir dir;
    const QImage img = Gradient(21, 13, true);
    const std::pair<const char*, QByteArray> cases[] = {{"a.png", "png"},
                                                        {"b.PNG", "png"},
                                                        {"c.jpg", "jpeg"},
                                                        {"d.jpeg", "jpeg"},
                                                        {"e.bmp", "bmp"}};
    for (const auto& [name, format] : cases) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(SavePicture(img, path).toStdString(), "") << name;
        EXPECT_EQ(QImageReader::imageFormat(path), format) << name;
        const QImage back(path);
        EXPECT_EQ(back.size(), img.size()) << name;
        // Only PNG keeps the alpha channel.
        EXPECT_EQ(back.hasAlphaChannel(), format == "png") << name;
        if (format == "png") {
            EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32).pixel(9, 4), img.pixel(9, 4));
        } else {
            // The very bytes the toolkit's writer gives for the picture without its alpha.
            QBuffer expected;
            expected.open(QIODevice::WriteOnly);
            QImageWriter writer(&expected, format == "bmp" ? "BMP" : "JPEG");
            writer.setQuality(90);
            ASSERT_TRUE(writer.write(img.convertToFormat(QImage::Format_RGB32)));
            QFile a(path);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), expected.data()) << name;
        }
    }
    for (const char* name : {"f.gif", "g.txt", "noextension"}) {
        const QString path = dir.filePath(name);
        const QString error = SavePicture(img, path);
        EXPECT_TRUE(error.contains(path)) << name << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

TEST(SavePicture, BmpBytesMatchTheToolkitsWriterForEveryRowPadding) {
    QTemporaryDir dir;
    for (int width = 1; width <= 5; ++width) {
        QImage img = Gradient(width, 3, true);
        img.setDotsPerMeterX(3780 + width);
        const QString path = dir.filePath(QStringLiteral("w%1.bmp").arg(width));
        ASSERT_EQ(SavePicture(img, path), "");
        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        ASSERT_TRUE(
            QImageWriter(&expected, "BMP").write(img.convertToFormat(QImage::Format_RGB32)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), expected.data()) << "width " << width;
    }
}

// PNG goes through our own libpng writer: every pixel and the resolution come back, RGBA only
// when a pixel is translucent, and an RGB32 view of ARGB32 pixels (as results are saved) is
// written opaque whatever its fourth bytes hold.
TEST(SavePicture, PngKeepsEveryPixelAndTheResolution) {
    QTemporaryDir dir;
    const QImage opaque = Gradient(37, 11, false).convertToFormat(QImage::Format_ARGB32);
    const QImage translucent = Gradient(37, 11, true);
    const QImage rgbView(translucent.constBits(), 37, 11, translucent.bytesPerLine(),
                         QImage::Format_RGB32);
    QImage madeOpaque = translucent.copy();
    for (int y = 0; y < madeOpaque.height(); ++y)
        for (int x = 0; x < madeOpaque.width(); ++x)
            madeOpaque.setPixel(x, y, madeOpaque.pixel(x, y) | 0xFF000000u);
    struct Case {
        const char* name;
        QImage image;
        bool alpha;
        QImage expected;
    };
    const Case cases[] = {
        {"translucent.png", translucent, true, translucent},
        {"opaque.png", opaque, false, opaque},
        {"rgb_view.png", rgbView, false, madeOpaque},
    };
    for (Case c : cases) {
        c.image.setDotsPerMeterX(3790);
        c.image.setDotsPerMeterY(3800);
        const QString path = dir.filePath(c.name);
        ASSERT_EQ(SavePicture(c.image, path).toStdString(), "") << c.name;
        QImage back(path);
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha) << c.name;
        EXPECT_EQ(back.dotsPerMeterX(), 3790) << c.name;
        EXPECT_EQ(back.dotsPerMeterY(), 3800) << c.name;
        back.convertTo(QImage::Format_ARGB32);
        back.setDotsPerMeterX(c.expected.dotsPerMeterX());
        back.setDotsPerMeterY(c.expected.dotsPerMeterY());
        EXPECT_EQ(back, c.expected) << c.name;
    }
}

TEST(SavePicture, AFailedSaveLeavesThePreviousFileIntact) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "result.jpg", "previous contents");
    // JPEG cannot hold a picture wider than 65500 pixels: the encoder fails part way.
    const QImage tooWide(70000, 2, QImage::Format_RGB32);
    const QImage none;
    for (const QImage* img : {&tooWide, &none}) {
        const QString error = SavePicture(*img, path);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "previous contents");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"result.jpg"})
        << "a scratch file was left behind";

    const QString nowhere = dir.filePath("no/such/folder/x.png");
    EXPECT_TRUE(SavePicture(Gradient(4, 4, false), nowhere).contains(nowhere));
}

namespace {
// Counts the warnings that reach the terminal while it lives.
struct TerminalWarnings {
    static inline int count = 0;
    QtMessageHandler previous;
    TerminalWarnings() : previous(qInstallMessageHandler(onMessage)) { count = 0; }
    ~TerminalWarnings() { qInstallMessageHandler(previous); }
    static void onMessage(QtMsgType type, const QMessageLogContext&, const QString&) {
        count += type == QtWarningMsg;
    }
};
} // namespace

TEST(SavePicture, AFullDiskSaysSoForEveryFormatAndTheLibrarySaysNothingBeside) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const QImage picture = Gradient(300, 200, false);
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        QFile full("/dev/full");
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        const TerminalWarnings warnings;
        const QString reason = WritePicture(full, picture, format, 90);
        EXPECT_EQ(reason, "No space left on device") << format;
        EXPECT_EQ(TerminalWarnings::count, 0) << format;
    }
    // The library's own complaint goes into the message.
    QTemporaryDir dir;
    const TerminalWarnings warnings;
    const QString error =
        SavePicture(QImage(70000, 2, QImage::Format_RGB32), dir.filePath("w.jpg"));
    EXPECT_TRUE(error.contains("65500")) << error.toStdString();
    EXPECT_EQ(TerminalWarnings::count, 0);
}

namespace {
struct StreamCase {
    const char* name;
    QImage picture;
    const char* format;
    bool progressive;
    bool exifTurned; // stored turned a quarter, as cameras do
    bool decodedByRows;
};

// An Exif block that says "turn a quarter clockwise to show" (orientation 6), big-endian.
QByteArray ExifOrientation6() {
    return QByteArray("\xFF\xE1\x00\x22"
                      "Exif\0\0"
                      "MM\0*\0\0\0\x08"
                      "\0\x01"
                      "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                      "\0\0\0\0",
                      36);
}

QImage GreyGradient(int w, int h) {
    return Gradient(w, h, false).convertToFormat(QImage::Format_Grayscale8);
}

// Reads a whole stream into a picture.
QImage ReadAll(PictureStream& stream, QString* error) {
    QImage out(stream.size(), QImage::Format_ARGB32);
    int expected = 0;
    *error = stream.readRows([&](int y, const Color32* row) {
        EXPECT_EQ(y, expected++);
        std::memcpy(out.scanLine(y), row, std::size_t(out.width()) * 4);
    });
    return out;
}
} // namespace

TEST(PictureStream, RowsAreExactlyThePixelsOfTheLoader) {
    QTemporaryDir dir;
    const StreamCase cases[] = {
        {"baseline.jpg", Gradient(61, 37, false), "JPEG", false, false, true},
        {"progressive.jpg", Gradient(64, 33, false), "JPEG", true, false, true},
        {"grey.jpg", GreyGradient(45, 29), "JPEG", false, false, true},
        // The loader shows a picture as stored, whatever its Exif orientation says.
        {"turned.jpg", Gradient(40, 20, false), "JPEG", false, true, true},
        {"alpha.png", Gradient(30, 20, true), "PNG", false, false, false},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, c.format);
        writer.setProgressiveScanWrite(c.progressive);
        ASSERT_TRUE(writer.write(c.picture));
        QByteArray bytes = buffer.data();
        if (c.exifTurned)
            bytes.insert(2, ExifOrientation6());
        const QString path = WriteFile(dir, c.name, bytes);
        const LoadedPicture loaded = LoadPicture(path);
        ASSERT_TRUE(loaded.error.isEmpty()) << loaded.error.toStdString();

        QString error;
        std::unique_ptr<PictureStream> stream = PictureStream::Open(path, error);
        ASSERT_TRUE(stream) << error.toStdString();
        EXPECT_EQ(stream->decodesRows(), c.decodedByRows);
        EXPECT_EQ(stream->hasAlpha(), loaded.hasAlpha);
        ASSERT_EQ(stream->size(), loaded.image.size());
        // Twice: a stream can be read again.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage rows = ReadAll(*stream, &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(rows, loaded.image) << "pass " << pass;
        }
    }
}

TEST(PictureStream, BadFilesGiveTheLoadersMessages) {
    QTemporaryDir dir;
    for (const QString& path : BadPictureFiles(dir)) {
        QString error;
        std::unique_ptr<PictureStream> stream = PictureStream::Open(path, error);
        // Damage in the picture data shows only while the rows are decoded.
        if (stream)
            ReadAll(*stream, &error);
        EXPECT_FALSE(error.isEmpty()) << path.toStdString() << " was accepted";
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(error.contains("incomplete"), LoadPicture(path).error.contains("incomplete"))
            << error.toStdString();
    }
    // Stray bytes before the end marker are no damage, as for the loader.
    QByteArray jpeg = Encode(Gradient(40, 30, false), "JPEG");
    jpeg.insert(jpeg.size() - 2, QByteArray("\0\0\0\0", 4));
    QString error;
    auto stream = PictureStream::Open(WriteFile(dir, "stray_bytes.jpg", jpeg), error);
    ASSERT_TRUE(stream);
    ReadAll(*stream, &error);
    EXPECT_EQ(error.toStdString(), "");
}
