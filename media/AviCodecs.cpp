#include "media/AviCodecs.h"

#include "media/FFmpegLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quill {

namespace {

// The encoders offered: those whose movies tests/test_media_avi.cpp writes and reads back at the
// frame rates of the video mode and ordinary frame sizes. Left out: encoders that stop after the
// first frames ("experimental": amv, cljr), write what nothing decodes (utvideo: its tag says
// RGBA, its frames have no alpha plane; speedhq at odd sizes), write wrong colours (vc2), take
// only a few frame sizes or rates (dvvideo, h261, h263, mpeg1video), and those that drive
// graphics hardware or another framework.
constexpr std::array<const char*, 45> kTestedEncoders = {
    "asv1",      "asv2",       "ayuv",       "cfhd",    "cinepak",   "dpx",      "ffv1",
    "ffvhuff",   "flashsv",    "flv",        "huffyuv", "jpeg2000",  "jpegls",   "libaom-av1",
    "libtheora", "libvpx",     "libvpx-vp9", "libx264", "libxvid",   "ljpeg",    "magicyuv",
    "mjpeg",     "mpeg2video", "mpeg4",      "msmpeg4", "msmpeg4v2", "msvideo1", "png",
    "r10k",      "r210",       "rawvideo",   "rpza",    "snow",      "svq1",     "targa",
    "v210",      "v308",       "v408",       "v410",    "wmv1",      "wmv2",     "y41p",
    "yuv4",      "zlib",       "zmbv"};

bool isTested(const AVCodec* c) {
    return std::any_of(kTestedEncoders.begin(), kTestedEncoders.end(),
                       [c](const char* name) { return std::strcmp(c->name, name) == 0; });
}

QString tagText(unsigned tag) {
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QChar(char((tag >> (8 * i)) & 0xFF));
    return text;
}

unsigned tagOf(const QString& fourCC) {
    const QByteArray b = fourCC.toLatin1().leftJustified(4, ' ', true);
    return unsigned(uint8_t(b[0])) | unsigned(uint8_t(b[1])) << 8 | unsigned(uint8_t(b[2])) << 16 |
           unsigned(uint8_t(b[3])) << 24;
}

// Encoders that share a codec with an earlier one but have a FourCC of their own that players
// know them by; used when the muxer's table maps it to the same codec.
QString aliasFourCC(const QByteArray& encoder) {
    if (encoder == "libxvid")
        return QStringLiteral("XVID");
    return {};
}

std::vector<AviCodec> listCodecs() {
    const media::FFmpegLibrary& ff = media::FFmpeg();
    if (!ff.loaded())
        return {}; // AviCodecsError() tells why
    const AVOutputFormat* avi = ff.av_guess_format("avi", nullptr, nullptr);
    std::vector<AviCodec> codecs;
    if (!avi)
        return codecs;
    void* it = nullptr;
    while (const AVCodec* c = ff.av_codec_iterate(&it)) {
        if (!ff.av_codec_is_encoder(c) || c->type != AVMEDIA_TYPE_VIDEO || !isTested(c))
            continue;
        if (ff.avformat_query_codec(avi, c->id, FF_COMPLIANCE_NORMAL) != 1)
            continue;
        QString fourCC;
        if (c->id == AV_CODEC_ID_RAWVIDEO) {
            fourCC = QStringLiteral("DIB ");
        } else {
            const unsigned tag = ff.av_codec_get_tag(avi->codec_tag, c->id);
            if (tag == 0)
                continue;
            fourCC = tagText(tag);
        }
        const QString alias = aliasFourCC(c->name);
        if (!alias.isEmpty() && ff.av_codec_get_id(avi->codec_tag, tagOf(alias)) == c->id)
            fourCC = alias;
        const bool taken = std::any_of(codecs.begin(), codecs.end(),
                                       [&](const AviCodec& k) { return k.fourCC == fourCC; });
        if (taken)
            continue;
        const QString description = QString::fromUtf8(c->long_name ? c->long_name : c->name);
        codecs.push_back({fourCC, description, QByteArray(c->name)});
    }
    static const QStringList preferred = {"MJPG", "H264", "FMP4", "XVID", "FFV1", "HFYU", "DIB "};
    std::stable_sort(codecs.begin(), codecs.end(), [](const AviCodec& a, const AviCodec& b) {
        auto rank = [](const AviCodec& k) {
            const qsizetype i = preferred.indexOf(k.fourCC);
            return i < 0 ? preferred.size() : i;
        };
        return rank(a) < rank(b);
    });
    for (AviCodec& k : codecs)
        if (k.fourCC == QLatin1String("DIB "))
            k.name = QStringLiteral("Uncompressed frames (24-bit RGB)");
    return codecs;
}

} // namespace

const std::vector<AviCodec>& AviCodecs() {
    static const std::vector<AviCodec> codecs = listCodecs();
    return codecs;
}

QString AviCodecsError() { return media::FFmpeg().error(); }

int FindAviCodec(const QString& fourCC) {
    const std::vector<AviCodec>& codecs = AviCodecs();
    const QString wanted = fourCC.leftJustified(4, ' ', true);
    for (std::size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].fourCC == wanted)
            return int(i);
    for (std::size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].fourCC.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace quill
