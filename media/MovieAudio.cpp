/*
 * Decodes the best sound stream of a movie through a table of FFmpeg functions and resamples it to
 * interleaved signed 16-bit samples at a chosen rate, with one or two channels. open() builds the
 * format, codec and resampler contexts in turn, and any failure goes through Impl::fail, which
 * releases everything and puts the file name in front of the message. read() pulls on
 * Impl::decodeMore, which sends the chosen stream's packets to the decoder and appends each
 * converted frame to the shared `pending` buffer. seek() moves the demuxer back to a keyframe and
 * arms `target`, so the first frame decoded afterwards drops the samples that come before the time
 * sought.
 */
#include "media/MovieAudio.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "media/FFmpegLibrary.h"
#include "media/MediaReader.h"

namespace quill {

namespace {
// The time base of the media units that seek() takes, so that av_rescale_q can convert between
// them and stream timestamps.
constexpr AVRational kMediaTimeBase{1, int(kMediaUnitsPerSecond)};
} // namespace

struct MovieAudio::Impl {
    const media::FFmpegLibrary* ff = nullptr;
    QString fileName;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    AVStream* stream = nullptr;
    int rate = 0;
    int channels = 0;
    QByteArray pending;         // samples decoded and not read yet
    std::int64_t dropBytes = 0; // samples before the position sought, still to be dropped
    std::int64_t target = -1;   // the media time sought, until the first frame after it
    bool ended = false;

    ~Impl() { release(); }
    // A null ff means open() never reached the library, so nothing was allocated through it. The
    // FFmpeg free functions take the pointer's address and set it to null, so release can run
    // twice, as in close() followed by the destructor. Clearing stream makes isOpen() false.
    void release() {
        if (!ff)
            return;
        ff->swr_free(&resampler);
        ff->av_frame_free(&decoded);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
        ff->avformat_close_input(&format);
        stream = nullptr;
        pending.clear();
    }
    // Used for every failure in open(), so a failed open leaves nothing allocated and isOpen()
    // false. The result reads "file: reason".
    QString fail(const QString& what) {
        release();
        return QStringLiteral("%1: %2").arg(fileName, what);
    }
    // Resamples one decoded frame onto `pending`.
    bool convert() {
        // Output room in sample frames: the input samples rescaled to the output rate, plus 256
        // for samples the resampler may still hold from earlier calls. For example, 1024 samples
        // from 44100 Hz to 48000 Hz rescale to 1115, giving 1371 frames, or 1371 × channels × 2
        // bytes reserved.
        const int room = int(ff->av_rescale(decoded->nb_samples, rate, codec->sample_rate)) + 256;
        const qsizetype start = pending.size();
        pending.resize(start + qsizetype(room) * channels * 2);
        auto* out = reinterpret_cast<uint8_t*>(pending.data() + start);
        const int made = ff->swr_convert(resampler, &out, room,
                                         const_cast<const uint8_t**>(decoded->extended_data),
                                         decoded->nb_samples);
        // Cuts the buffer back to the frames actually written; a negative result leaves pending as
        // it was before the call.
        pending.resize(start + qsizetype(std::max(made, 0)) * channels * 2);
        return made >= 0;
    }
    // Decodes until something is pending; false at the end.
    bool decodeMore() {
        // Send/receive decoding: it first takes a frame the decoder already holds, and reads
        // another packet only when the decoder answers EAGAIN.
        while (!ended) {
            int rc = ff->avcodec_receive_frame(codec, decoded);
            if (rc == 0) {
                if (target >= 0 && decoded->pts != AV_NOPTS_VALUE) {
                    // The first frame after a seek: the samples before the target are dropped.
                    const std::int64_t at = ff->av_rescale_q(
                        decoded->pts -
                            (stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time),
                        stream->time_base, kMediaTimeBase);
                    // How far the frame starts before the target, never negative. For example,
                    // with a target of 2.0 s and a frame starting at 1.9 s, 0.1 s is early; at
                    // 48000 Hz stereo that is 4800 frames, so 19200 bytes to drop.
                    const std::int64_t early = std::max<std::int64_t>(0, target - at);
                    dropBytes = ff->av_rescale(early, rate, kMediaUnitsPerSecond) * channels * 2;
                }
                // Cleared after any frame, so only the first frame after a seek is measured.
                target = -1;
                const bool ok = convert();
                ff->av_frame_unref(decoded);
                if (!ok)
                    return false;
                // dropBytes can be larger than one frame's output; the rest carries over to the
                // next frames. When a frame is dropped whole, the loop decodes on instead of
                // returning an empty buffer.
                const qsizetype drop = qsizetype(std::min<std::int64_t>(dropBytes, pending.size()));
                pending.remove(0, drop);
                dropBytes -= drop;
                if (!pending.isEmpty())
                    return true;
                continue;
            }
            // Any other receive result ends this call with false and leaves ended unset.
            if (rc != AVERROR(EAGAIN))
                return false;
            rc = ff->av_read_frame(format, packet);
            // End of file or a read error: the frames still in the decoder are converted into
            // pending, and ended is set so that later calls return false at once.
            if (rc < 0) {
                ff->avcodec_send_packet(codec, nullptr); // drains the decoder
                while (ff->avcodec_receive_frame(codec, decoded) == 0) {
                    convert();
                    ff->av_frame_unref(decoded);
                }
                ended = true;
                return !pending.isEmpty();
            }
            // Packets of other streams are unreferenced without being decoded.
            if (packet->stream_index == stream->index)
                ff->avcodec_send_packet(codec, packet);
            ff->av_packet_unref(packet);
        }
        return false;
    }
};

MovieAudio::MovieAudio() : d(std::make_unique<Impl>()) {}

MovieAudio::~MovieAudio() = default;

// Each open starts from a new Impl, so a failed open leaves the object closed instead of keeping
// the earlier movie.
QString MovieAudio::open(const QString& fileName, int rate, int channels) {
    d->release();
    *d = Impl{};
    d->fileName = fileName;
    if (!QFileInfo(fileName).isFile())
        return d->fail(QStringLiteral("no such movie file"));
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return d->fail(ff.error());
    // ff is set only once the library is loaded; the failures before this point find nothing to
    // release.
    d->ff = &ff;
    const QByteArray path = QFile::encodeName(fileName);
    int rc = ff.avformat_open_input(&d->format, path.constData(), nullptr, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("not a movie that can be read (%1)").arg(ff.errorText(rc)));
    if (rc = ff.avformat_find_stream_info(d->format, nullptr); rc < 0)
        return d->fail(
            QStringLiteral("the movie's streams cannot be read (%1)").arg(ff.errorText(rc)));
    const AVCodec* decoder = nullptr;
    // Picks the audio stream and its decoder. AVERROR_DECODER_NOT_FOUND means a stream exists but
    // has no decoder; any other negative result is reported as no sound.
    const int index = ff.av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (index < 0)
        return d->fail(index == AVERROR_DECODER_NOT_FOUND
                           ? QStringLiteral("no decoder for the movie's sound")
                           : QStringLiteral("the movie has no sound"));
    d->stream = d->format->streams[index];
    d->codec = ff.avcodec_alloc_context3(decoder);
    if (!d->codec || ff.avcodec_parameters_to_context(d->codec, d->stream->codecpar) < 0)
        return d->fail(QStringLiteral("not enough memory for the decoder"));
    if (rc = ff.avcodec_open2(d->codec, decoder, nullptr); rc < 0)
        return d->fail(QStringLiteral("the %1 decoder refuses the sound (%2)")
                           .arg(QString::fromUtf8(decoder->name), ff.errorText(rc)));
    if (d->codec->sample_rate <= 0 || d->codec->ch_layout.nb_channels <= 0)
        return d->fail(QStringLiteral("the sound has no sample rate or no channels"));
    d->rate = rate > 0 ? rate : d->codec->sample_rate;
    // A rate or channel count of 0 or less keeps the source's value. Channels are clamped to 1..2,
    // so a 48 kHz 5.1 source opened with (0, 0) is read as 48000 Hz stereo, with the resampler
    // mixing it down.
    d->channels = std::clamp(channels > 0 ? channels : d->codec->ch_layout.nb_channels, 1, 2);
    AVChannelLayout out{};
    ff.av_channel_layout_default(&out, d->channels);
    rc = ff.swr_alloc_set_opts2(&d->resampler, &out, AV_SAMPLE_FMT_S16, d->rate,
                                &d->codec->ch_layout, d->codec->sample_fmt, d->codec->sample_rate,
                                0, nullptr);
    ff.av_channel_layout_uninit(&out);
    if (rc < 0 || ff.swr_init(d->resampler) < 0)
        return d->fail(QStringLiteral("the sound cannot be resampled"));
    // The packet and frame are allocated last; success returns an empty string.
    d->packet = ff.av_packet_alloc();
    d->decoded = ff.av_frame_alloc();
    if (!d->packet || !d->decoded)
        return d->fail(QStringLiteral("not enough memory for the decoder"));
    return {};
}

void MovieAudio::close() { d->release(); }

bool MovieAudio::isOpen() const { return d->stream != nullptr; }

int MovieAudio::sampleRate() const { return d->rate; }

int MovieAudio::channels() const { return d->channels; }

// Converts the position to the stream's time base, adds the stream's start time and seeks
// backward, to a keyframe at or before that time.
QString MovieAudio::seek(std::int64_t position) {
    if (!isOpen())
        return d->fileName + QStringLiteral(": no sound open");
    const media::FFmpegLibrary& ff = *d->ff;
    const std::int64_t start = d->stream->start_time == AV_NOPTS_VALUE ? 0 : d->stream->start_time;
    const std::int64_t ts = start + ff.av_rescale_q(std::max<std::int64_t>(0, position),
                                                    kMediaTimeBase, d->stream->time_base);
    const int rc = ff.av_seek_frame(d->format, d->stream->index, ts, AVSEEK_FLAG_BACKWARD);
    // A failed seek is reported only for a positive position; for 0 the decoding state is reset
    // anyway.
    if (rc < 0 && position > 0)
        return d->fileName +
               QStringLiteral(": the sound cannot be sought (%1)").arg(ff.errorText(rc));
    // Flushing drops the frames buffered for the old position. Clearing ended lets decoding start
    // again after the end, and target arms the trimming in decodeMore.
    ff.avcodec_flush_buffers(d->codec);
    d->pending.clear();
    d->dropBytes = 0;
    d->target = std::max<std::int64_t>(0, position);
    d->ended = false;
    return {};
}

bool MovieAudio::read(QByteArray& out, int bytes) {
    if (!isOpen())
        return false;
    const int frame = d->channels * 2;
    // Rounds down to whole sample frames: for stereo (4 bytes), 1001 becomes 1000.
    bytes -= bytes % frame;
    while (d->pending.size() < bytes && d->decodeMore()) {
    }
    const qsizetype n = std::min<qsizetype>(bytes, d->pending.size() - d->pending.size() % frame);
    // n is 0 when fewer bytes than one frame were asked for or nothing is left; out is then
    // untouched.
    if (n <= 0)
        return false;
    out.append(d->pending.constData(), n);
    d->pending.remove(0, n);
    return true;
}

} // namespace quill
