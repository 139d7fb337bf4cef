#include "raster/PictureStream.h"

#include <QFile>
#include <QStringList>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "raster/ImageIO.h"

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace quill {

namespace {

// A picture already decoded by LoadPicture, handed out by rows.
class LoadedStream final : public PictureStream {
  public:
    LoadedStream(const QString& path, LoadedPicture&& loaded) : image_(std::move(loaded.image)) {
        path_ = path;
        size_ = image_.size();
        hasAlpha_ = loaded.hasAlpha;
    }
    bool decodesRows() const override { return false; }
    QString readRowsInto(const RowPlace& place, const RowsPlaced& placed) override {
        for (int y = 0; y < image_.height(); ++y) {
            std::memcpy(place(y), image_.constScanLine(y), std::size_t(image_.width()) * 4);
            placed(y, 1);
        }
        return {};
    }

  private:
    QImage image_;
};

// libjpeg reports fatal errors through error_exit, which must not return: jump back out.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    QStringList warnings;
    char fatal[JMSG_LENGTH_MAX] = {};
};

void jpegFatal(j_common_ptr ci) {
    auto* e = reinterpret_cast<JpegErrors*>(ci->err);
    ci->err->format_message(ci, e->fatal);
    std::longjmp(e->jump, 1);
}

// Keeps the first warning only, as the toolkit's reader sees it (libjpeg shows only the first
// of a run of corrupt-data warnings), so that both judge a file alike.
void jpegMessage(j_common_ptr ci, int level) {
    if (level >= 0)
        return; // advisory and trace messages
    auto* e = reinterpret_cast<JpegErrors*>(ci->err);
    if (ci->err->num_warnings++ == 0) {
        char text[JMSG_LENGTH_MAX];
        ci->err->format_message(ci, text);
        e->warnings << QString::fromLocal8Bit(text);
    }
}

class JpegStream final : public PictureStream {
  public:
    ~JpegStream() override { close(); }
    void close() {
        if (open_)
            jpeg_destroy_decompress(&ci_);
        if (file_)
            std::fclose(file_);
        open_ = false;
        file_ = nullptr;
    }
    bool decodesRows() const override { return true; }

    // False when the file is not a JPEG this stream decodes (the caller then loads it whole).
    bool openHeader(const QString& path) {
        close();
        ci_ = {};
        errors_.warnings.clear();
        path_ = path;
        file_ = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!file_)
            return false;
        unsigned char magic[3] = {};
        if (std::fread(magic, 1, 3, file_) != 3 || magic[0] != 0xFF || magic[1] != 0xD8 ||
            magic[2] != 0xFF)
            return false;
        std::rewind(file_);
        ci_.err = jpeg_std_error(&errors_.mgr);
        errors_.mgr.error_exit = jpegFatal;
        errors_.mgr.emit_message = jpegMessage;
        jpeg_create_decompress(&ci_);
        open_ = true;
        if (setjmp(errors_.jump))
            return false;
        jpeg_stdio_src(&ci_, file_);
        jpeg_read_header(&ci_, TRUE);
        const bool colours = ci_.jpeg_color_space == JCS_YCbCr ||
                             ci_.jpeg_color_space == JCS_GRAYSCALE ||
                             ci_.jpeg_color_space == JCS_RGB;
        if (!colours)
            return false;
        size_ = QSize(int(ci_.image_width), int(ci_.image_height));
        return true;
    }

    QString readRowsInto(const RowPlace& place, const RowsPlaced& placed) override {
        // A second reading starts the file afresh.
        if (read_ && !openHeader(path_))
            return QStringLiteral("%1: cannot be read any more").arg(path_);
        read_ = true;
        // Nothing with a destructor may live in this frame: libjpeg's errors jump back here.
        if (setjmp(errors_.jump))
            return QStringLiteral("%1: cannot be read as a picture (%2)")
                .arg(path_, QString::fromLocal8Bit(errors_.fatal));
        ci_.out_color_space = JCS_EXT_BGRA; // ARGB32 in memory order, alpha 255
        jpeg_start_decompress(&ci_);
        // Several rows a call: libjpeg's per-call overhead is noticeable at one row. (It never
        // needs more than a few rows a call; kBatchRows is far above that.)
        const int batch = kBatchRows;
        rows_.resize(batch);
        while (ci_.output_scanline < ci_.output_height) {
            const int first = int(ci_.output_scanline);
            const int want = std::min(batch, int(ci_.output_height) - first);
            for (int i = 0; i < want; ++i)
                rows_[i] = reinterpret_cast<JSAMPROW>(place(first + i));
            const int got = int(jpeg_read_scanlines(&ci_, rows_.data(), JDIMENSION(want)));
            if (got > 0)
                placed(first, got);
        }
        jpeg_finish_decompress(&ci_);
        if (LooksDamaged(errors_.warnings))
            return DamagedPictureMessage(path_, errors_.warnings);
        return {};
    }

  private:
    jpeg_decompress_struct ci_{};
    JpegErrors errors_{};
    std::FILE* file_ = nullptr;
    bool open_ = false;
    bool read_ = false;
    std::vector<JSAMPROW> rows_;
};

} // namespace

QString PictureStream::readRows(const RowSink& sink) {
    std::vector<Color32> buffer(std::size_t(size_.width()) * kBatchRows);
    return readRowsInto(
        [&](int y) { return buffer.data() + std::size_t(y % kBatchRows) * size_.width(); },
        [&](int first, int count) {
            for (int y = first; y < first + count; ++y)
                sink(y, buffer.data() + std::size_t(y % kBatchRows) * size_.width());
        });
}

std::unique_ptr<PictureStream> PictureStream::Open(const QString& path, QString& error) {
    error = MissingPictureMessage(path);
    if (!error.isEmpty())
        return nullptr;
    auto jpeg = std::make_unique<JpegStream>();
    if (jpeg->openHeader(path)) {
        const QSize s = jpeg->size();
        if (qint64(s.width()) * s.height() > kMaxPicturePixels) {
            error = TooLargePictureMessage(path, s);
            return nullptr;
        }
        return jpeg;
    }
    jpeg.reset();
    LoadedPicture loaded = LoadPicture(path);
    if (!loaded.error.isEmpty()) {
        error = loaded.error;
        return nullptr;
    }
    return std::make_unique<LoadedStream>(path, std::move(loaded));
}

} // namespace quill
