#include "media/MediaReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/FFmpegLibrary.h"
#include "raster/Rounding.h"

namespace quill {

namespace {
constexpr AVRational kMediaTimeBase{1, int(kMediaUnitsPerSecond)};
// Larger frames than this are refused rather than decoded: a damaged header can claim any size.
constexpr std::int64_t kMaxFramePixels = 16384LL * 16384;

// The decoders copy a frame's colour fields from the file as they stand, so they may hold
// numbers that none of the enumeration's names has: read as an enumeration, such a number is
// undefined behaviour. Read them as the integers they are.
template <typename Enum> int RawEnum(const Enum& field) {
    static_assert(sizeof(Enum) == sizeof(int));
    int value = 0;
    std::memcpy(&value, &field, sizeof value);
    return value;
}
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
    // Frames are numbered in presentation order from the stream's first frame: `origin` is the
    // timestamp of that frame as the decoder gives it (stream time base) and `ticksPerFrame` the
    // timestamp step of one frame. Containers disagree about where a stream starts (a transport
    // stream starts at its clock, an AVI of a reordering codec at its decoding delay), so the
    // first decoded frame is the only reference that holds for all of them.
    std::int64_t origin = 0;
    double ticksPerFrame = 1;
    int frameCount = 0;
    bool exactCount = false; // the container announces its frame count
    QSize size;
    std::int64_t frameNumber = -1; // of the last decoded frame
    std::int64_t wantedFrame = -1; // after a seek: frames numbered before this are dropped
    bool pending = false;          // `decoded` holds a frame readFrame has not returned yet
    bool inputEnded = false;
    bool damaged = false;
    QString error;
    const std::atomic<bool>* keepRunning = nullptr; // kept from one open to the next

    ~Impl() { release(); }

    void release() {
        if (!ff)
            return; // nothing of FFmpeg's was made
        ff->sws_freeContext(scaler);
        scaler = nullptr;
        ff->av_frame_free(&decoded);
        pending = false;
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

    // The number of the frame in `decoded`, counted in presentation order from the first frame.
    std::int64_t numberOf(const AVFrame* f) const {
        const std::int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            return frameNumber + 1;
        return std::llround(double(pts - origin) / ticksPerFrame);
    }

    void dropPending() {
        if (pending)
            ff->av_frame_unref(decoded);
        pending = false;
    }

    // Decodes the next frame into `decoded`, reading packets as the decoder asks for them.
    // False at the end of the stream (the frames inside the decoder drained).
    bool decodeNext() {
        for (;;) {
            int rc = ff->avcodec_receive_frame(codec, decoded);
            if (rc == 0)
                return true;
            if (rc == AVERROR_EOF)
                return false;
            // Any other error: the frame is lost; go on with the next packet.
            if (rc != AVERROR(EAGAIN))
                markDamaged(
                    QStringLiteral("damaged or truncated video data (%1)").arg(ff->errorText(rc)));
            if (inputEnded)
                return false; // the decoder wants input that will never come
            rc = ff->av_read_frame(format, packet);
            if (rc < 0) {
                if (rc != AVERROR_EOF)
                    markDamaged(QStringLiteral("the movie cannot be read further (%1)")
                                    .arg(ff->errorText(rc)));
                inputEnded = true;
                ff->avcodec_send_packet(codec, nullptr); // drain the frames still inside
                continue;
            }
            if (packet->stream_index == stream->index) {
                rc = ff->avcodec_send_packet(codec, packet);
                if (rc < 0 && rc != AVERROR(EAGAIN))
                    markDamaged(QStringLiteral("damaged or truncated video data (%1)")
                                    .arg(ff->errorText(rc)));
            }
            ff->av_packet_unref(packet);
        }
    }

    void afterSeek() {
        dropPending();
        ff->avcodec_flush_buffers(codec);
        inputEnded = false;
    }

    // Program and transport streams may carry timestamps for some frames only (several frames in
    // one packet of the stream); FFmpeg fills in the others from the ones before, and after a
    // seek it has other ones before, so a frame can get a timestamp up to two frames off the one
    // it has when the movie is read from its start. In such movies a frame is found by reading
    // forward from the start (or from the frame where reading stands): exact, and as fast as
    // reading when a run or a player goes forward. Set by countPackets.
    bool timestampsInterpolated = false;

    // Back to the first packet of the movie.
    int rewind() {
        frameNumber = -1;
        int rc = -1;
        // Program and transport streams have no index: their demuxers seek by searching for
        // timestamps, which lands past the first group of pictures. Their start is their first
        // byte.
        if ((format->iformat->flags & AVFMT_TS_DISCONT) &&
            !(format->iformat->flags & AVFMT_NO_BYTE_SEEK))
            rc = ff->av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE);
        if (rc < 0)
            rc = ff->av_seek_frame(format, stream->index, std::min(origin, startTime),
                                   AVSEEK_FLAG_BACKWARD);
        if (rc < 0)
            rc = ff->avformat_seek_file(format, -1, INT64_MIN, 0, 0, 0);
        afterSeek();
        return rc;
    }

    // To the keyframe at or before the frame `number` (which may still lie after it: see seek).
    int seekBefore(std::int64_t number) {
        if (number <= 0)
            return rewind();
        const std::int64_t ts = origin + std::llround(double(number) * ticksPerFrame);
        const int rc = ff->av_seek_frame(format, stream->index, ts, AVSEEK_FLAG_BACKWARD);
        afterSeek();
        return rc;
    }

    // The number of video frames in the file, by reading all its packets; -1 when that fails.
    // For containers that announce no count and whose length is only estimated.
    int countPackets() {
        std::int64_t count = 0;
        int rc = 0;
        timestampsInterpolated = false;
        while ((rc = ff->av_read_frame(format, packet)) >= 0) {
            if (packet->stream_index == stream->index) {
                ++count;
                // A frame that begins a packet of the stream has a position and the packet's
                // own timestamp; the others share one.
                if (packet->pos < 0 || packet->pts == AV_NOPTS_VALUE)
                    timestampsInterpolated = true;
            }
            ff->av_packet_unref(packet);
        }
        // Back to the start even when a damaged file stopped the count.
        if (rewind() < 0 || rc != AVERROR_EOF || count <= 0)
            return -1;
        return int(std::min<std::int64_t>(count, INT32_MAX));
    }

    bool convert(QImage& out) {
        if (out.size() != size || out.format() != QImage::Format_ARGB32) {
            out = QImage(size, QImage::Format_ARGB32);
            // The rasters' resolution, set while no one shares the pixels: setting it later
            // copies a shared frame.
            out.setDotsPerMeterX(3780);
            out.setDotsPerMeterY(3780);
        }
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
        const int space =
            RawEnum(decoded->colorspace) == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        const int fullRange = RawEnum(decoded->color_range) == AVCOL_RANGE_JPEG ? 1 : 0;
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

void MediaReader::setKeepRunning(const std::atomic<bool>* keepRunning) {
    d->keepRunning = keepRunning;
}

namespace {
// FFmpeg's interrupt callback: nonzero stops the read in progress.
int stopRequested(void* keepRunning) {
    return !static_cast<const std::atomic<bool>*>(keepRunning)->load();
}
} // namespace

QString MediaReader::open(const QString& fileName) {
    d->release();
    const std::atomic<bool>* keepRunning = d->keepRunning;
    *d = Impl{};
    d->keepRunning = keepRunning;
    d->fileName = fileName;
    if (!QFileInfo(fileName).isFile())
        return d->fail(QStringLiteral("no such movie file"));
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return d->fail(ff.error());
    d->ff = &ff;
    const QByteArray path = QFile::encodeName(fileName);
    if (keepRunning) {
        d->format = ff.avformat_alloc_context();
        if (!d->format)
            return d->fail(QStringLiteral("not enough memory for the movie"));
        d->format->interrupt_callback.callback = stopRequested;
        d->format->interrupt_callback.opaque =
            const_cast<void*>(static_cast<const void*>(keepRunning));
    }
    int rc = ff.avformat_open_input(&d->format, path.constData(), nullptr, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("not a movie that can be read (%1)").arg(ff.errorText(rc)));
    // FFmpeg reads pictures too, as movies of one frame, through its image demuxers ("image2"
    // and the "..._pipe" ones); a picture is not taken for a movie.
    if (const QByteArray demuxer = d->format->iformat->name;
        demuxer.startsWith("image2") || demuxer.endsWith("_pipe"))
        return d->fail(QStringLiteral("not a movie: it holds only a still picture"));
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
    d->ticksPerFrame = double(d->stream->time_base.den) / (d->stream->time_base.num * d->rate);
    d->exactCount = d->stream->nb_frames > 0;
    d->frameCount = d->exactCount
                        ? int(std::min<std::int64_t>(d->stream->nb_frames, INT32_MAX))
                        : int(Round(double(d->duration) / kMediaUnitsPerSecond * d->rate));
    // Program and transport streams announce no count, and FFmpeg's estimate of their length
    // from a few timestamps can miss a fifth of the movie: they are counted.
    if (!d->exactCount && (d->format->iformat->flags & AVFMT_TS_DISCONT)) {
        if (const int counted = d->countPackets(); counted > 0) {
            d->frameCount = counted;
            d->exactCount = true;
            d->duration = Round64(counted / d->rate * kMediaUnitsPerSecond);
        }
    }
    if (d->duration <= 0 && d->frameCount > 0)
        d->duration = Round64(d->frameCount / d->rate * kMediaUnitsPerSecond);
    if (d->frameCount <= 0)
        d->frameCount = 1; // a movie of unknown length still has its first frame
    d->size = QSize(par->width, par->height);
    // The first frame fixes the numbering; it stays decoded for the first readFrame.
    if (!d->decodeNext()) {
        const QString why = d->damaged ? d->error
                                       : QStringLiteral("%1: the movie holds no frame that can "
                                                        "be decoded")
                                             .arg(fileName);
        d->release();
        return why;
    }
    d->pending = true;
    d->origin = d->decoded->best_effort_timestamp != AV_NOPTS_VALUE
                    ? d->decoded->best_effort_timestamp
                    : d->startTime;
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
std::int64_t MediaReader::position() const {
    return d->frameNumber < 0 ? 0 : Round64(double(d->frameNumber) * d->frameTime());
}
QString MediaReader::errorText() const { return d->error; }
bool MediaReader::damaged() const { return d->damaged; }

QString MediaReader::seek(std::int64_t position) {
    if (!isOpen())
        return QStringLiteral("no movie is open");
    const std::int64_t wanted = std::max<std::int64_t>(
        0, Round64(double(position) / std::max<std::int64_t>(1, d->frameTime())));
    if (d->timestampsInterpolated) {
        // Forward from the frame where reading stands, or from the start.
        if (wanted <= d->frameNumber && d->rewind() < 0)
            return QStringLiteral("%1: cannot go back to the start of the movie").arg(d->fileName);
        d->wantedFrame = wanted;
        return {};
    }
    // To a keyframe at or before the wanted frame, then forward frame by frame. An index can
    // lead past the frame (a demuxer that searches by timestamps, an AVI whose timestamps are
    // decoding times): the first frame decoded tells, and the seek goes back further, in
    // doubling steps, down to the start of the movie.
    std::int64_t back = 0;
    for (;;) {
        const std::int64_t from = std::max<std::int64_t>(0, wanted - back);
        const int rc = d->seekBefore(from);
        if (rc < 0 && from == 0)
            return QStringLiteral("%1: cannot go to %2 s (%3)")
                .arg(d->fileName)
                .arg(double(position) / kMediaUnitsPerSecond)
                .arg(d->ff->errorText(rc));
        if (rc >= 0 && d->decodeNext()) {
            d->pending = true;
            // A frame without a timestamp could be any frame: only one with a timestamp tells
            // where the seek landed.
            const bool known = d->decoded->best_effort_timestamp != AV_NOPTS_VALUE;
            if (from == 0 || (known && d->numberOf(d->decoded) <= wanted))
                break;
        } else if (rc >= 0 && from == 0) {
            break; // nothing can be decoded; readFrame says so
        }
        back = back == 0 ? 16 : back * 2;
    }
    if (d->decoded->best_effort_timestamp == AV_NOPTS_VALUE)
        d->frameNumber = wanted - 1; // frames without timestamps count on from the wanted one
    d->wantedFrame = wanted;
    return {};
}

MediaReader::Status MediaReader::readFrame(QImage& frame) {
    if (!isOpen()) {
        d->error = QStringLiteral("no movie is open");
        return Status::Error;
    }
    for (;;) {
        if (!d->pending && !d->decodeNext()) {
            if (d->exactCount && d->frameNumber + 2 < d->frameCount)
                d->markDamaged(QStringLiteral("the movie ends at frame %1 although it announces "
                                              "%2 frames; it is damaged or truncated")
                                   .arg(d->frameNumber)
                                   .arg(d->frameCount));
            return Status::End;
        }
        d->pending = false;
        const std::int64_t number = d->numberOf(d->decoded);
        if (number < d->wantedFrame) {
            d->frameNumber = number;
            d->ff->av_frame_unref(d->decoded);
            continue;
        }
        d->wantedFrame = -1;
        d->frameNumber = std::max<std::int64_t>(0, number);
        const bool ok = d->convert(frame);
        d->ff->av_frame_unref(d->decoded);
        return ok ? Status::Frame : Status::Error;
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
