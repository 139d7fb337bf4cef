/*
 * Carries a source movie's sound into an AVI that is being muxed, either by copying the source's
 * compressed packets or by decoding them to 16-bit PCM. add() picks the path: it keeps the source
 * open with FFmpeg only when the AVI muxer accepts its codec, and otherwise opens MovieAudio and
 * describes a PCM stream. copied() tells the two paths apart by whether the input context is still
 * open. start() runs after the header and moves the reader to the range's start. Each writeUntil()
 * call then writes everything up to a media time, so calls with rising ends interleave the sound
 * with the caller's video.
 */
#include "media/AviAudioTrack.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

#include "media/FFmpegLibrary.h"
#include "media/MediaReader.h"
#include "media/MovieAudio.h"

namespace quill {

namespace {
// The time base of media time, so av_rescale_q turns a media time into stream ticks; for example,
// one second of media time in a 1/44100 stream becomes 44100 ticks.
constexpr AVRational kMediaTimeBase{1, int(kMediaUnitsPerSecond)};
} // namespace

// Holds the state of both paths; only one of them is active after add(), and the packet is shared
// by both.
struct AviAudioTrack::Impl {
    const media::FFmpegLibrary* ff = nullptr;
    MovieSoundSource source;
    AVFormatContext* output = nullptr;
    AVStream* outStream = nullptr;
    // Copying: the source's own packets.
    AVFormatContext* input = nullptr;
    AVStream* inStream = nullptr;
    AVPacket* packet = nullptr;
    bool held = false; // `packet` holds a packet read but not written yet
    // Set once the source has no more packets or samples; every later writeUntil() then returns at
    // once without writing.
    bool ended = false;
    std::int64_t startTs = 0; // the range's start in the input stream's time base
    // PCM: decoded samples.
    MovieAudio pcm;
    // Counts sample frames, not bytes; it also serves as the next packet's timestamp in a 1/rate
    // time base.
    std::int64_t samplesWritten = 0;

    // output and outStream belong to the caller's format context, so only the input and the packet
    // are freed here; ff is null when add() never found FFmpeg.
    ~Impl() {
        if (!ff)
            return;
        ff->av_packet_free(&packet);
        ff->avformat_close_input(&input);
    }

    // Succeeds only when the source opens, has an audio stream, and the AVI muxer can store that
    // stream's codec unchanged.
    bool openCopy() {
        const QByteArray path = QFile::encodeName(source.path);
        if (ff->avformat_open_input(&input, path.constData(), nullptr, nullptr) < 0 ||
            ff->avformat_find_stream_info(input, nullptr) < 0)
            return false;
        const int index = ff->av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index < 0)
            return false;
        inStream = input->streams[index];
        // avformat_query_codec gives 1 only for a codec the muxer supports; 0 or a negative error
        // both send the caller to the PCM path.
        return ff->avformat_query_codec(output->oformat, inStream->codecpar->codec_id,
                                        FF_COMPLIANCE_NORMAL) == 1;
    }

    QString writeCopied(std::int64_t end) {
        // Both the start and end bounds are offsets from the stream's start_time, so a stream that
        // does not begin at 0 still maps media time correctly.
        const std::int64_t first =
            inStream->start_time == AV_NOPTS_VALUE ? 0 : inStream->start_time;
        const std::int64_t endTs =
            first + ff->av_rescale_q(end, kMediaTimeBase, inStream->time_base);
        while (!ended) {
            if (!held) {
                // A read error is treated the same as the end of the file: the track stops and the
                // movie keeps the sound written so far.
                if (ff->av_read_frame(input, packet) < 0) {
                    ended = true;
                    break;
                }
                // Packets of other streams, packets without a pts, and packets before the range
                // start are dropped. The start() seek lands on or before startTs, so early packets
                // do occur.
                if (packet->stream_index != inStream->index || packet->pts == AV_NOPTS_VALUE ||
                    packet->pts < startTs) {
                    ff->av_packet_unref(packet);
                    continue;
                }
                held = true;
            }
            // The packet stays held, so the next call starts with it instead of reading a new one.
            if (packet->pts >= endTs)
                break; // kept for the next call
            // Shifting by startTs makes the written sound begin at 0, in step with the first video
            // frame.
            packet->pts -= startTs;
            packet->dts = packet->dts == AV_NOPTS_VALUE ? packet->pts : packet->dts - startTs;
            // A missing dts takes the pts; dts is then clamped into 0..pts, because the muxer
            // rejects negative timestamps and a dts greater than the pts.
            packet->dts = std::max<std::int64_t>(0, std::min(packet->dts, packet->pts));
            // The byte position in the source file means nothing in the output.
            packet->pos = -1;
            // The muxer may have changed outStream's time base when it wrote the header, so the
            // timestamps are converted instead of assumed equal.
            ff->av_packet_rescale_ts(packet, inStream->time_base, outStream->time_base);
            packet->stream_index = outStream->index;
            const int rc = ff->av_interleaved_write_frame(output, packet);
            held = false;
            if (rc < 0)
                return QStringLiteral("the sound cannot be written (%1)").arg(ff->errorText(rc));
        }
        return {};
    }

    QString writePcm(std::int64_t end) {
        const int rate = pcm.sampleRate();
        // Turns the range's length into a sample count; at 44100 Hz, one second of media time
        // gives a target of 44100 samples.
        const std::int64_t target = ff->av_rescale(std::max<std::int64_t>(0, end - source.start),
                                                   rate, kMediaUnitsPerSecond);
        // Each sample frame holds two bytes per channel, so stereo takes 4 bytes.
        const int frameBytes = pcm.channels() * 2;
        QByteArray samples;
        while (!ended && samplesWritten < target) {
            // Reads at most a tenth of a second per packet (4410 samples at 44100 Hz), so each
            // write stays small enough to interleave with the video.
            const std::int64_t want = std::min<std::int64_t>(target - samplesWritten, rate / 10);
            samples.clear();
            if (!pcm.read(samples, int(want) * frameBytes)) {
                ended = true;
                break;
            }
            // A short read at the end of the source still yields a whole packet of however many
            // full frames came back.
            const int count = int(samples.size() / frameBytes);
            if (ff->av_new_packet(packet, int(samples.size())) < 0)
                return QStringLiteral("not enough memory for the sound");
            std::copy(samples.cbegin(), samples.cend(), packet->data);
            // PCM has no reordering, so dts equals pts; both count samples from the range start.
            packet->pts = packet->dts = samplesWritten;
            packet->duration = count;
            ff->av_packet_rescale_ts(packet, AVRational{1, rate}, outStream->time_base);
            packet->stream_index = outStream->index;
            const int rc = ff->av_interleaved_write_frame(output, packet);
            samplesWritten += count;
            if (rc < 0)
                return QStringLiteral("the sound cannot be written (%1)").arg(ff->errorText(rc));
        }
        return {};
    }
};

AviAudioTrack::AviAudioTrack() : d(std::make_unique<Impl>()) {}

AviAudioTrack::~AviAudioTrack() = default;

// The PCM fallback in add() closes the input, which is what makes this false.
bool AviAudioTrack::copied() const { return d->input != nullptr; }

bool AviAudioTrack::add(AVFormatContext* output, const MovieSoundSource& source) {
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return false;
    d->ff = &ff;
    d->source = source;
    d->output = output;
    // One packet is used by both paths and is freed by Impl's destructor.
    d->packet = ff.av_packet_alloc();
    if (!d->packet)
        return false;
    if (d->openCopy()) {
        d->outStream = ff.avformat_new_stream(output, nullptr);
        if (!d->outStream ||
            ff.avcodec_parameters_copy(d->outStream->codecpar, d->inStream->codecpar) < 0)
            return false;
        d->outStream->codecpar->codec_tag = 0; // the AVI muxer's own tag for the codec
        // The stream starts with the source's time base, so copied timestamps need no conversion
        // unless the muxer changes it.
        d->outStream->time_base = d->inStream->time_base;
        return true;
    }
    // openCopy() may have opened the input before it failed; closing it here keeps copied() false
    // for the PCM path.
    ff.avformat_close_input(&d->input);
    d->inStream = nullptr;
    // Not a codec the AVI muxer takes: decoded and written as PCM.
    if (!d->pcm.open(source.path).isEmpty())
        return false;
    d->outStream = ff.avformat_new_stream(output, nullptr);
    if (!d->outStream)
        return false;
    AVCodecParameters* par = d->outStream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = AV_CODEC_ID_PCM_S16LE;
    par->sample_rate = d->pcm.sampleRate();
    ff.av_channel_layout_default(&par->ch_layout, d->pcm.channels());
    par->bits_per_coded_sample = 16;
    // For 16-bit interleaved samples, one block is one sample frame: two bytes per channel.
    par->block_align = d->pcm.channels() * 2;
    par->bit_rate = std::int64_t(d->pcm.bytesPerSecond()) * 8;
    // A 1/rate time base lets sample counts be used directly as timestamps.
    d->outStream->time_base = AVRational{1, d->pcm.sampleRate()};
    return true;
}

QString AviAudioTrack::start() {
    const media::FFmpegLibrary& ff = *d->ff;
    if (!copied())
        return d->pcm.seek(d->source.start);
    const std::int64_t first =
        d->inStream->start_time == AV_NOPTS_VALUE ? 0 : d->inStream->start_time;
    // startTs is what writeCopied() subtracts from every pts and uses to drop earlier packets.
    d->startTs = first + ff.av_rescale_q(d->source.start, kMediaTimeBase, d->inStream->time_base);
    // No seek is needed at media time 0. AVSEEK_FLAG_BACKWARD lands on a point at or before
    // startTs, so no sound from the range start is lost.
    if (d->source.start > 0)
        ff.av_seek_frame(d->input, d->inStream->index, d->startTs, AVSEEK_FLAG_BACKWARD);
    return {};
}

QString AviAudioTrack::writeUntil(std::int64_t end) {
    return copied() ? d->writeCopied(end) : d->writePcm(end);
}

} // namespace quill
