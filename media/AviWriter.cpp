/*
 * Encodes a sequence of images into an AVI through FFmpeg, with an optional sound track
 * interleaved beside them. create() sets everything up in order: it drops any earlier movie,
 * resolves the compressor from AviCodecs, creates a pending temporary file, configures and opens
 * the encoder, adds the video stream and the optional AviAudioTrack, opens the file, writes the
 * header and allocates a frame buffer. appendFrame() converts each picture into that buffer,
 * encodes it with the frame count as its timestamp, then writes sound up to the end of that frame.
 * close() flushes the encoder, writes the trailer, and renames the temporary file over the target.
 * Any error goes through fail(), which frees everything and deletes the temporary file.
 */
#include "media/AviWriter.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>

#include "media/AviCodecs.h"
#include "media/FFmpegLibrary.h"
#include "raster/PendingFiles.h"

namespace quill {

namespace {

// Packs the first four Latin-1 characters little-endian, as AVI tags are stored; a shorter code is
// padded with spaces and a longer one is cut to four.
unsigned tagOf(const QString& fourCC) {
    const QByteArray b = fourCC.toLatin1().leftJustified(4, ' ', true);
    return unsigned(uint8_t(b[0])) | unsigned(uint8_t(b[1])) << 8 | unsigned(uint8_t(b[2])) << 16 |
           unsigned(uint8_t(b[3])) << 24;
}

// Codecs of the MPEG family take a fixed quantiser; their default bit rate would blur the thin
// strokes of characters beyond reading.
bool takesQuantiser(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_MJPEG:
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
    case AV_CODEC_ID_MPEG4:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
    case AV_CODEC_ID_H263:
    case AV_CODEC_ID_H263P:
    case AV_CODEC_ID_FLV1:
    case AV_CODEC_ID_H261:
        return true;
    default:
        return false;
    }
}

// Lossy encoders get their first (usual) pixel format, which players expect; lossless ones the
// format that keeps RGB frames best.
AVPixelFormat pixelFormatFor(const media::FFmpegLibrary& ff, const AVCodec* encoder) {
    // Raw frames, and encoders that list no formats, take 24-bit BGR, the layout of the
    // uncompressed "DIB " choice.
    if (encoder->id == AV_CODEC_ID_RAWVIDEO || !encoder->pix_fmts)
        return AV_PIX_FMT_BGR24;
    const AVCodecDescriptor* desc = ff.avcodec_descriptor_get(encoder->id);
    // Codecs that are only lossless get the listed format that loses least from a BGR24 source.
    if (desc && (desc->props & AV_CODEC_PROP_LOSSLESS) && !(desc->props & AV_CODEC_PROP_LOSSY))
        return ff.avcodec_find_best_pix_fmt_of_list(encoder->pix_fmts, AV_PIX_FMT_BGR24, 0,
                                                    nullptr);
    return encoder->pix_fmts[0];
}

// The umask can only be read by setting it, so it is put back at once; with a umask of 022, this
// gives 0644.
mode_t creationMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

struct AviWriter::Impl {
    const media::FFmpegLibrary* ff = nullptr; // set when create() finds FFmpeg
    QString fileName, fourCC;
    PendingFile temp; // the movie until close() renames it into place
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    QSize size;
    // Counts the frames encoded; it gives each frame its pts and sets how far the sound reaches.
    int frames = 0;
    std::unique_ptr<AviAudioTrack> sound;
    // A copy, so writeSound() can reach the range start and frame time after create() returns.
    MovieSoundSource soundSource;

    // The sound up to the end of the frames appended.
    QString writeSound() {
        if (!sound)
            return {};
        // The end of the frames appended, rounded to the nearest media unit; with frameTime 400000
        // and 3 frames, sound is written to 1200000 units past the start.
        return sound->writeUntil(soundSource.start +
                                 std::int64_t(soundSource.frameTime * frames + 0.5));
    }

    ~Impl() { drop(); }

    // The sound track is released even when ff was never set. The IO context must be closed before
    // the format context is freed, because freeing the format context does not close it.
    void freeAll() {
        sound.reset();
        if (!ff)
            return; // nothing of FFmpeg's was made
        ff->sws_freeContext(scaler);
        scaler = nullptr;
        ff->av_frame_free(&frame);
        ff->av_packet_free(&packet);
        ff->avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                ff->avio_closep(&format->pb);
            ff->avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
    }

    // Removing the temporary file leaves the target untouched. Zeroing frames makes
    // framesWritten() report nothing for a dropped movie.
    void drop() {
        freeAll();
        temp.remove();
        frames = 0;
    }

    // After any failure, the writer is closed (isOpen() is false) and the message names the target
    // file.
    QString fail(const QString& problem) {
        drop();
        return QStringLiteral("%1: %2").arg(fileName, problem);
    }

    // Sends a frame (or the end, for nullptr) to the encoder and writes what comes out.
    QString encode(AVFrame* input) {
        // A nullptr frame starts the flush. The loop then drains every packet until the encoder
        // asks for more input (EAGAIN) or has finished flushing (EOF).
        int rc = ff->avcodec_send_frame(codec, input);
        if (rc < 0)
            return QStringLiteral("the %1 compressor failed (%2)").arg(fourCC, ff->errorText(rc));
        for (;;) {
            rc = ff->avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return {};
            if (rc < 0)
                return QStringLiteral("the %1 compressor failed (%2)")
                    .arg(fourCC, ff->errorText(rc));
            // The codec counts in frames (1/frameRate); the muxer may have chosen another time
            // base for the stream when the header was written.
            ff->av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = ff->av_interleaved_write_frame(format, packet);
            // Unreferencing lets the same packet be reused on the next pass.
            ff->av_packet_unref(packet);
            if (rc < 0)
                return QStringLiteral("cannot be written (%1)").arg(ff->errorText(rc));
        }
    }
};

AviWriter::AviWriter() : d(std::make_unique<Impl>()) {}
AviWriter::~AviWriter() = default;

bool AviWriter::isOpen() const { return d->format != nullptr; }
bool AviWriter::hasSound() const { return d->sound != nullptr; }
int AviWriter::framesWritten() const { return d->frames; }
QString AviWriter::fileName() const { return d->fileName; }
void AviWriter::abandon() { d->drop(); }

QString AviWriter::create(const QString& fileName, int frameRate, const QString& fourCC, QSize size,
                          const MovieSoundSource* sound) {
    // Any movie still open is dropped first, so its temporary file does not linger.
    d->drop();
    d->fileName = fileName;
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return d->fail(ff.error());
    d->ff = &ff;
    d->fourCC = fourCC;
    d->size = size;
    const int index = FindAviCodec(fourCC);
    if (index < 0)
        return d->fail(QStringLiteral("no compressor with the code '%1'").arg(fourCC));
    const AviCodec& choice = AviCodecs()[std::size_t(index)];
    // The listed code replaces the one given, so a code found without regard to case, such as
    // "mjpg", is used as "MJPG".
    d->fourCC = choice.fourCC;
    const AVCodec* encoder = ff.avcodec_find_encoder_by_name(choice.encoder.constData());
    if (!encoder)
        return d->fail(QStringLiteral("the %1 compressor is missing").arg(choice.fourCC));
    if (frameRate <= 0 || size.width() <= 0 || size.height() <= 0)
        return d->fail(QStringLiteral("a movie of %1 x %2 pixels at %3 frames per second "
                                      "cannot be made")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(frameRate));

    // The movie goes to a temporary file beside the target, so that the final rename stays on
    // one file system and is atomic.
    if (!d->temp.create(fileName))
        return d->fail(QStringLiteral("cannot be written (%1)").arg(d->temp.errorString()));
    d->temp.file().close(); // FFmpeg opens it by name; it stays pending until renamed

    // A failed allocation leaves its pointer null; all four are checked together below.
    ff.avformat_alloc_output_context2(&d->format, nullptr, "avi", nullptr);
    d->codec = ff.avcodec_alloc_context3(encoder);
    d->packet = ff.av_packet_alloc();
    d->frame = ff.av_frame_alloc();
    if (!d->format || !d->codec || !d->packet || !d->frame)
        return d->fail(QStringLiteral("not enough memory for the compressor"));
    d->codec->width = size.width();
    d->codec->height = size.height();
    d->codec->time_base = AVRational{1, frameRate};
    d->codec->framerate = AVRational{frameRate, 1};
    d->codec->pix_fmt = pixelFormatFor(ff, encoder);
    // Zero lets FFmpeg choose the number of encoder threads.
    d->codec->thread_count = 0;
    if (takesQuantiser(encoder->id)) {
        d->codec->flags |= AV_CODEC_FLAG_QSCALE;
        // Sets a fixed quantiser of 3; appendFrame() copies global_quality into each frame,
        // because in qscale mode the encoder reads the quality from the frame.
        d->codec->global_quality = FF_QP2LAMBDA * 3;
    }
    // Muxers that want codec headers out of band get them as extradata from the encoder.
    if (d->format->oformat->flags & AVFMT_GLOBALHEADER)
        d->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The encoder is opened before its parameters are copied to the stream, so the stream receives
    // any extradata the encoder creates.
    int rc = ff.avcodec_open2(d->codec, encoder, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("the %1 compressor refuses frames of %2 x %3 pixels (%4)")
                           .arg(choice.fourCC)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(ff.errorText(rc)));
    d->stream = ff.avformat_new_stream(d->format, nullptr);
    if (!d->stream || ff.avcodec_parameters_from_context(d->stream->codecpar, d->codec) < 0)
        return d->fail(QStringLiteral("not enough memory for the compressor"));
    // This is only a starting value; avformat_write_header may replace it, which is why encode()
    // converts timestamps.
    d->stream->time_base = d->codec->time_base;
    d->stream->avg_frame_rate = d->codec->framerate;
    // Raw video gets tag 0, so the muxer chooses its own tag; other codecs get the listed FourCC,
    // such as XVID for libxvid.
    d->stream->codecpar->codec_tag = encoder->id == AV_CODEC_ID_RAWVIDEO ? 0 : tagOf(choice.fourCC);
    // Every stream must exist before the header is written, so the sound is added here, before the
    // file is opened.
    if (sound) {
        // A source without sound (or with none that can be carried) gives a silent movie.
        d->sound = std::make_unique<AviAudioTrack>();
        d->soundSource = *sound;
        if (!d->sound->add(d->format, *sound))
            d->sound.reset();
    }

    const QByteArray path = QFile::encodeName(d->temp.fileName());
    // FFmpeg writes to the pending temporary file by name; the target file is only touched by the
    // rename in close().
    rc = ff.avio_open(&d->format->pb, path.constData(), AVIO_FLAG_WRITE);
    if (rc < 0)
        return d->fail(QStringLiteral("cannot be written (%1)").arg(ff.errorText(rc)));
    rc = ff.avformat_write_header(d->format, nullptr);
    if (rc < 0)
        return d->fail(QStringLiteral("cannot be written (%1)").arg(ff.errorText(rc)));
    // The sound can only be positioned once the header has fixed the stream's time base.
    if (d->sound)
        if (const QString e = d->sound->start(); !e.isEmpty())
            return d->fail(e);

    // The frame matches the encoder's pixel format and the movie's size, so sws_scale writes into
    // it directly.
    d->frame->format = d->codec->pix_fmt;
    d->frame->width = size.width();
    d->frame->height = size.height();
    if (ff.av_frame_get_buffer(d->frame, 0) < 0)
        return d->fail(QStringLiteral("not enough memory for a frame"));
    return {};
}

QString AviWriter::appendFrame(const QImage& picture) {
    if (!isOpen())
        return QStringLiteral("%1: the movie is not open for writing").arg(d->fileName);
    const media::FFmpegLibrary& ff = *d->ff;
    // 32-bit pictures are read as 24-bit by skipping their alpha byte; anything else is made
    // 24-bit first.
    QImage rgb;
    const QImage* source = &picture;
    // 32-bit QImage pixels lie in memory as B, G, R, then alpha on a little-endian machine, so
    // BGR0 reads them while skipping the alpha byte.
    AVPixelFormat sourceFormat = AV_PIX_FMT_BGR0;
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32) {
        rgb = picture.convertToFormat(QImage::Format_RGB888);
        source = &rgb;
        sourceFormat = AV_PIX_FMT_RGB24;
    }
    // A null image, or a conversion that failed, ends the movie rather than writing a gap.
    if (source->isNull())
        return d->fail(QStringLiteral("an empty frame cannot be written"));
    // The cached context is reused while the source size and format stay the same; a picture of
    // another size is scaled to the movie's size.
    d->scaler = ff.sws_getCachedContext(d->scaler, source->width(), source->height(), sourceFormat,
                                        d->size.width(), d->size.height(), d->codec->pix_fmt,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->scaler)
        return d->fail(
            QStringLiteral("frames cannot be converted for the %1 compressor").arg(d->fourCC));
    // The encoder may still hold a reference to the previous frame's buffer; this gives the frame
    // a buffer of its own before it is overwritten.
    if (ff.av_frame_make_writable(d->frame) < 0)
        return d->fail(QStringLiteral("not enough memory for a frame"));
    const uint8_t* src[4] = {source->constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(source->bytesPerLine()), 0, 0, 0};
    ff.sws_scale(d->scaler, src, srcStride, 0, source->height(), d->frame->data,
                 d->frame->linesize);
    // The frame index, counted in 1/frameRate: the fifth frame appended gets pts 4.
    d->frame->pts = d->frames;
    d->frame->quality = d->codec->global_quality;
    if (const QString e = d->encode(d->frame); !e.isEmpty())
        return d->fail(e);
    // The count goes up before writeSound(), so the sound then reaches the end of the frame just
    // appended.
    ++d->frames;
    if (const QString e = d->writeSound(); !e.isEmpty())
        return d->fail(e);
    return {};
}

QString AviWriter::close() {
    if (!isOpen())
        return QStringLiteral("%1: the movie is not open for writing").arg(d->fileName);
    const media::FFmpegLibrary& ff = *d->ff;
    // Flushing writes the frames the encoder was still holding back.
    if (const QString e = d->encode(nullptr); !e.isEmpty())
        return d->fail(e);
    // After the flush, the last call writes any sound up to the end of the last frame.
    if (const QString e = d->writeSound(); !e.isEmpty())
        return d->fail(e);
    int rc = ff.av_write_trailer(d->format);
    if (rc < 0)
        return d->fail(QStringLiteral("cannot be written (%1)").arg(ff.errorText(rc)));
    rc = ff.avio_closep(&d->format->pb);
    if (rc < 0)
        return d->fail(QStringLiteral("cannot be written (%1)").arg(ff.errorText(rc)));
    const int frames = d->frames;
    // Everything is freed before the rename; format becomes null, so isOpen() is false from here
    // on.
    d->freeAll();
    const QByteArray from = QFile::encodeName(d->temp.fileName());
    const QByteArray to = QFile::encodeName(d->fileName);
    ::chmod(from.constData(), creationMode());
    // The temporary file lies beside the target, so the rename replaces the target in one step. On
    // failure, fail() deletes the temporary file and the old target stays.
    if (std::rename(from.constData(), to.constData()) != 0)
        return d->fail(QStringLiteral("cannot be replaced (%1)").arg(qt_error_string(errno)));
    // Marks the temporary file as kept, so the file now at the target name is not deleted later.
    d->temp.keep();
    // framesWritten() still reports the movie's length after a successful close.
    d->frames = frames;
    return {};
}

} // namespace quill
