#include "media/MediaReader.h"

#include <QFile>
#include <QFileInfo>

#include "media/FFmpegLibrary.h"
#include "raster/Rounding.h"

namespace quill {

namespace {
constexpr AVRational kMediaTimeBase{1, int(kMediaUnitsPerSecond)};
// Larger frames than this are refused rather than decoded: a damaged header can claim any size.
constexpr std::int64_t kMaxFramePixels = 16384LL * 16384;
} // namespace

struct MediaReader::Impl {
    const media::FFmpegLibrary* ff = nullptr; // set by a successful start of open()
    QString fileName;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    SwsContext* scaler = nullptr;
    double rate = 0;
    std::int64_t duration = 0;
    std::int64_t startTime = 0; // stream time base
    int frameCount = 0;
    bool exactCount = false; // the container announces its frame count
    QSize size;
    std::int64_t position = 0;
    std::int64_t skipBefore = -1; // after a seek: frames shown before this time are dropped
    bool inputEnded = false;
    bool damaged = false;
    QString error;

    ~Impl() { release(); }

    void release() {
        if (!ff)
            return; // nothing of FFmpeg's was made
        ff->sws_freeContext(scaler);
        scaler = nullptr;
        ff->av_frame_free(&decoded);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
        ff->avformat_close_input(&format);
        stream = nullptr;
    }

    QString fail(const QString& problem) {
        release();
        return QStringLiteral("%1: %2").arg(fileName, problem);
    }

    std::int64_t frameTime() const {
        return frameCount > 0 ? duration / frameCount : std::int64_t(kMediaUnitsPerSecond / 25);
    }

    void markDamaged(const QString& problem) {
        if (!damaged)
            error = QStringLiteral("%1: %2").arg(fileName, problem);
        damaged = true;
    }

    bool convert(QImage& out) {
        if (out.size() != size || out.format() != QImage::Format_ARGB32)
            out = QImage(size, QImage::Format_ARGB32);
        if (out.isNull()) {
            error = QStringLiteral("%1: not enough memory for a frame of %2 x %3 pixels")
                        .arg(fileName)
                        .arg(size.width())
                        .arg(size.height());
            return false;
        }
        const auto srcFormat = AVPixelFormat(decoded->format);
        scaler = ff->sws_getCachedContext(scaler, decoded->width, decoded->height, srcFormat,
                                          size.width(), size.height(), AV_PIX_FMT_BGRA,
                                          SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) {
            error = QStringLiteral("%1: frames in the pixel format %2 cannot be converted")
                        .arg(fileName, QString::fromUtf8(ff->av_get_pix_fmt_name(srcFormat)));
            return false;
        }
        const int space = decoded->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        const int fullRange = decoded->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        int* inv = nullptr;
        int* table = nullptr;
        int srcRange = 0, dstRange = 0, brightness = 0, contrast = 0, saturation = 0;
        if (ff->sws_getColorspaceDetails(scaler, &inv, &srcRange, &table, &dstRange, &brightness,
                                         &contrast, &saturation) >= 0)
            ff->sws_setColorspaceDetails(scaler, ff->sws_getCoefficients(space),
                                         fullRange || srcRange, table, 1, brightness, contrast,
                                         saturation);
        uint8_t* dst[4] = {out.bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {int(out.bytesPerLine()), 0, 0, 0};
        ff->sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, dst, dstStride);
        // The engines sample opaque frames: a movie with an alpha channel is shown over black,
        // as a frame grabber of 24-bit pictures shows it.
        const AVPixFmtDescriptor* desc = ff->av_pix_fmt_desc_get(srcFormat);
        if (desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA))
            for (int y = 0; y < out.height(); ++y) {
                auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
                for (int x = 0; x < out.width(); ++x)
                    row[x] |= 0xFF000000u;
            }
        return true;
    }
};

MediaReader::MediaReader() : d(std::make_unique<Impl>()) {}
MediaReader::~MediaReader() = default;

QString MediaReader::open(const QString& fileName) {
    d->release();
    *d = Impl{};
    d->fileName = fileName;
    if (!QFileInfo(fileName).isFile())
        return d->fail(QStringLiteral("no such movie file"));
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return d->fail(ff.error());
    d->ff = &ff;
    const QByteArray path = QFile::encodeName(fileName);
    int rc = ff.avformat_open_input(&d->format, path.constData(), nullptr, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("not a movie that can be read (%1)").arg(ff.errorText(rc)));
    rc = ff.avformat_find_stream_info(d->format, nullptr);
    if (rc < 0)
        return d->fail(
            QStringLiteral("the movie's streams cannot be read (%1)").arg(ff.errorText(rc)));
    const AVCodec* decoder = nullptr;
    const int index = ff.av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0)
        return d->fail(index == AVERROR_DECODER_NOT_FOUND
                           ? QStringLiteral("no decoder for the movie's video")
                           : QStringLiteral("not a movie: it holds no video"));
    d->stream = d->format->streams[index];
    if (d->stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return d->fail(QStringLiteral("not a movie: it holds only a still picture"));
    const AVCodecParameters* par = d->stream->codecpar;
    if (par->width <= 0 || par->height <= 0 ||
        std::int64_t(par->width) * par->height > kMaxFramePixels)
        return d->fail(QStringLiteral("the movie claims a frame size of %1 x %2 pixels")
                           .arg(par->width)
                           .arg(par->height));
    d->codec = ff.avcodec_alloc_context3(decoder);
    if (!d->codec || ff.avcodec_parameters_to_context(d->codec, par) < 0)
        return d->fail(QStringLiteral("not enough memory for the decoder"));
    d->codec->thread_count = 0; // as many as the machine has
    rc = ff.avcodec_open2(d->codec, decoder, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("the %1 decoder refuses the movie (%2)")
                           .arg(QString::fromUtf8(decoder->name), ff.errorText(rc)));
    d->packet = ff.av_packet_alloc();
    d->decoded = ff.av_frame_alloc();
    if (!d->packet || !d->decoded)
        return d->fail(QStringLiteral("not enough memory for the decoder"));

    AVRational rate = d->stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = d->stream->r_frame_rate;
    d->rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    d->startTime = d->stream->start_time == AV_NOPTS_VALUE ? 0 : d->stream->start_time;
    if (d->stream->duration != AV_NOPTS_VALUE && d->stream->duration > 0)
        d->duration = ff.av_rescale_q(d->stream->duration, d->stream->time_base, kMediaTimeBase);
    else if (d->format->duration != AV_NOPTS_VALUE && d->format->duration > 0)
        d->duration = ff.av_rescale(d->format->duration, kMediaUnitsPerSecond, AV_TIME_BASE);
    d->exactCount = d->stream->nb_frames > 0;
    d->frameCount = d->exactCount
                        ? int(std::min<std::int64_t>(d->stream->nb_frames, INT32_MAX))
                        : int(Round(double(d->duration) / kMediaUnitsPerSecond * d->rate));
    if (d->duration <= 0 && d->frameCount > 0)
        d->duration = Round64(d->frameCount / d->rate * kMediaUnitsPerSecond);
    if (d->frameCount <= 0)
        d->frameCount = 1; // a movie of unknown length still has its first frame
    d->size = QSize(par->width, par->height);
    return {};
}

void MediaReader::close() {
    d->release();
    *d = Impl{};
}

bool MediaReader::isOpen() const { return d->format != nullptr; }
QString MediaReader::fileName() const { return d->fileName; }
double MediaReader::frameRate() const { return d->rate; }
double MediaReader::length() const { return double(d->duration) / kMediaUnitsPerSecond; }
std::int64_t MediaReader::duration() const { return d->duration; }
int MediaReader::frameCount() const { return d->frameCount; }
QSize MediaReader::frameSize() const { return d->size; }
std::int64_t MediaReader::position() const { return d->position; }
QString MediaReader::errorText() const { return d->error; }
bool MediaReader::damaged() const { return d->damaged; }

QString MediaReader::seek(std::int64_t position) {
    if (!isOpen())
        return QStringLiteral("no movie is open");
    const media::FFmpegLibrary& ff = *d->ff;
    position = std::max<std::int64_t>(0, position);
    const std::int64_t target =
        ff.av_rescale_q(position, kMediaTimeBase, d->stream->time_base) + d->startTime;
    const int rc = ff.av_seek_frame(d->format, d->stream->index, target, AVSEEK_FLAG_BACKWARD);
    if (rc < 0 && position > 0)
        return QStringLiteral("%1: cannot go to %2 s (%3)")
            .arg(d->fileName)
            .arg(double(position) / kMediaUnitsPerSecond)
            .arg(ff.errorText(rc));
    if (rc < 0) // some streams cannot seek at all; the start is where they already are
        ff.avformat_seek_file(d->format, -1, INT64_MIN, 0, 0, 0);
    ff.avcodec_flush_buffers(d->codec);
    d->inputEnded = false;
    d->skipBefore = position - d->frameTime() / 2;
    d->position = position;
    return {};
}

MediaReader::Status MediaReader::readFrame(QImage& frame) {
    if (!isOpen()) {
        d->error = QStringLiteral("no movie is open");
        return Status::Error;
    }
    const media::FFmpegLibrary& ff = *d->ff;
    for (;;) {
        int rc = ff.avcodec_receive_frame(d->codec, d->decoded);
        if (rc == 0) {
            std::int64_t pts = d->decoded->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE)
                pts = ff.av_rescale_q(d->position + d->frameTime(), kMediaTimeBase,
                                      d->stream->time_base) +
                      d->startTime;
            const std::int64_t position =
                ff.av_rescale_q(pts - d->startTime, d->stream->time_base, kMediaTimeBase);
            if (d->skipBefore >= 0 && position < d->skipBefore) {
                ff.av_frame_unref(d->decoded);
                continue;
            }
            d->skipBefore = -1;
            d->position = std::max<std::int64_t>(0, position);
            const bool ok = d->convert(frame);
            ff.av_frame_unref(d->decoded);
            return ok ? Status::Frame : Status::Error;
        }
        if (rc == AVERROR_EOF) {
            const int last =
                int(Round(double(d->position) / std::max<std::int64_t>(1, d->frameTime())));
            if (d->exactCount && last + 2 < d->frameCount)
                d->markDamaged(QStringLiteral("the movie ends at frame %1 although it announces "
                                              "%2 frames; it is damaged or truncated")
                                   .arg(last)
                                   .arg(d->frameCount));
            return Status::End;
        }
        // Any other error: the frame is lost; go on with the next packet.
        if (rc != AVERROR(EAGAIN))
            d->markDamaged(
                QStringLiteral("damaged or truncated video data (%1)").arg(ff.errorText(rc)));
        if (d->inputEnded) {
            // The decoder wants input that will never come.
            return Status::End;
        }
        rc = ff.av_read_frame(d->format, d->packet);
        if (rc < 0) {
            if (rc != AVERROR_EOF)
                d->markDamaged(
                    QStringLiteral("the movie cannot be read further (%1)").arg(ff.errorText(rc)));
            d->inputEnded = true;
            ff.avcodec_send_packet(d->codec, nullptr); // drain the frames still inside
            continue;
        }
        if (d->packet->stream_index == d->stream->index) {
            rc = ff.avcodec_send_packet(d->codec, d->packet);
            if (rc < 0 && rc != AVERROR(EAGAIN))
                d->markDamaged(
                    QStringLiteral("damaged or truncated video data (%1)").arg(ff.errorText(rc)));
        }
        ff.av_packet_unref(d->packet);
    }
}

QString GrabFrame(MediaReader& reader, int frameNumber, QImage& frame) {
    if (!reader.isOpen())
        return QStringLiteral("no movie is open");
    if (frameNumber < 0 || frameNumber >= reader.frameCount())
        return QStringLiteral("%1: frame %2 is outside the movie's frames 0..%3")
            .arg(reader.fileName())
            .arg(frameNumber)
            .arg(reader.frameCount() - 1);
    const double frameTime = double(reader.duration()) / reader.frameCount();
    if (const QString e = reader.seek(Round64(frameNumber * frameTime)); !e.isEmpty())
        return e;
    switch (reader.readFrame(frame)) {
    case MediaReader::Status::Frame:
        return {};
    case MediaReader::Status::Error:
        return reader.errorText();
    case MediaReader::Status::End:
        break;
    }
    return reader.damaged() ? reader.errorText()
                            : QStringLiteral("%1: frame %2 cannot be decoded")
                                  .arg(reader.fileName())
                                  .arg(frameNumber);
}

} // namespace quill
