#pragma once
// FFmpeg, opened on first use. FFmpeg's libraries pull in about a hundred more (codecs, network,
// graphics drivers) whose loading would slow the start of every command, so the programs are not
// linked with them: media/ opens them with dlopen the first time a movie is touched and calls
// FFmpeg only through the function table below.
//
// media/ is compiled with FFmpeg's headers (types, constants, inline helpers such as av_q2d) but
// linked without its libraries, so a direct call to an FFmpeg function fails to link. Inline
// helpers that call into the libraries (av_err2str, av_make_error_string, ...) must not be used;
// FFmpegLibrary::errorText stands for them.
#include <QByteArray>
#include <QString>
#include <array>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace quill::media {

// FFmpeg's libraries in the order they are opened: each after the ones it depends on.
enum FFmpegLib { AvUtil, SwScale, SwResample, AvCodec, AvFormat, FFmpegLibCount };

// Every FFmpeg function media/ calls, with the library that exports it.
#define QUILL_FFMPEG_FUNCTIONS(F)                                                                  \
    F(AvUtil, av_channel_layout_default)                                                           \
    F(AvUtil, av_channel_layout_uninit)                                                            \
    F(AvUtil, av_frame_alloc)                                                                      \
    F(AvUtil, av_frame_free)                                                                       \
    F(AvUtil, av_frame_get_buffer)                                                                 \
    F(AvUtil, av_frame_make_writable)                                                              \
    F(AvUtil, av_frame_unref)                                                                      \
    F(AvUtil, av_get_pix_fmt_name)                                                                 \
    F(AvUtil, av_log_set_level)                                                                    \
    F(AvUtil, av_pix_fmt_desc_get)                                                                 \
    F(AvUtil, av_rescale)                                                                          \
    F(AvUtil, av_rescale_q)                                                                        \
    F(AvUtil, av_strerror)                                                                         \
    F(SwScale, sws_freeContext)                                                                    \
    F(SwScale, sws_getCachedContext)                                                               \
    F(SwScale, sws_getCoefficients)                                                                \
    F(SwScale, sws_getColorspaceDetails)                                                           \
    F(SwScale, sws_scale)                                                                          \
    F(SwScale, sws_setColorspaceDetails)                                                           \
    F(SwResample, swr_alloc_set_opts2)                                                             \
    F(SwResample, swr_convert)                                                                     \
    F(SwResample, swr_free)                                                                        \
    F(SwResample, swr_init)                                                                        \
    F(AvCodec, av_codec_is_encoder)                                                                \
    F(AvCodec, av_codec_iterate)                                                                   \
    F(AvCodec, av_new_packet)                                                                      \
    F(AvCodec, av_packet_alloc)                                                                    \
    F(AvCodec, av_packet_free)                                                                     \
    F(AvCodec, av_packet_rescale_ts)                                                               \
    F(AvCodec, av_packet_unref)                                                                    \
    F(AvCodec, avcodec_alloc_context3)                                                             \
    F(AvCodec, avcodec_descriptor_get)                                                             \
    F(AvCodec, avcodec_find_best_pix_fmt_of_list)                                                  \
    F(AvCodec, avcodec_find_encoder_by_name)                                                       \
    F(AvCodec, avcodec_flush_buffers)                                                              \
    F(AvCodec, avcodec_free_context)                                                               \
    F(AvCodec, avcodec_open2)                                                                      \
    F(AvCodec, avcodec_parameters_copy)                                                            \
    F(AvCodec, avcodec_parameters_from_context)                                                    \
    F(AvCodec, avcodec_parameters_to_context)                                                      \
    F(AvCodec, avcodec_receive_frame)                                                              \
    F(AvCodec, avcodec_receive_packet)                                                             \
    F(AvCodec, avcodec_send_frame)                                                                 \
    F(AvCodec, avcodec_send_packet)                                                                \
    F(AvFormat, av_codec_get_id)                                                                   \
    F(AvFormat, av_codec_get_tag)                                                                  \
    F(AvFormat, av_find_best_stream)                                                               \
    F(AvFormat, av_guess_format)                                                                   \
    F(AvFormat, av_interleaved_write_frame)                                                        \
    F(AvFormat, av_read_frame)                                                                     \
    F(AvFormat, av_seek_frame)                                                                     \
    F(AvFormat, av_write_trailer)                                                                  \
    F(AvFormat, avformat_alloc_context)                                                            \
    F(AvFormat, avformat_alloc_output_context2)                                                    \
    F(AvFormat, avformat_close_input)                                                              \
    F(AvFormat, avformat_find_stream_info)                                                         \
    F(AvFormat, avformat_free_context)                                                             \
    F(AvFormat, avformat_new_stream)                                                               \
    F(AvFormat, avformat_open_input)                                                               \
    F(AvFormat, avformat_query_codec)                                                              \
    F(AvFormat, avformat_seek_file)                                                                \
    F(AvFormat, avformat_write_header)                                                             \
    F(AvFormat, avio_closep)                                                                       \
    F(AvFormat, avio_open)

using FFmpegLibraryFiles = std::array<QByteArray, FFmpegLibCount>;

// The libraries' file names for the FFmpeg the program was compiled with: the major versions of
// its headers name the ABI, as in libavcodec.so.59.
FFmpegLibraryFiles FFmpegLibraryFileNames();

class FFmpegLibrary {
  public:
    // Opens the libraries `files` (in the order of FFmpegLib) and looks up every function, each
    // in the library that exports it. Nothing throws: a missing library or function leaves the
    // table empty and error() says which.
    explicit FFmpegLibrary(const FFmpegLibraryFiles& files);
    ~FFmpegLibrary();
    FFmpegLibrary(const FFmpegLibrary&) = delete;
    FFmpegLibrary& operator=(const FFmpegLibrary&) = delete;

    bool loaded() const { return error_.isEmpty(); }
    // "" when loaded, else "movies need the FFmpeg libraries: " and the loader's reason.
    const QString& error() const { return error_; }

    // FFmpeg's text for one of its error codes (what av_err2str gives).
    QString errorText(int code) const;

#define QUILL_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_MEMBER)
#undef QUILL_FFMPEG_MEMBER

  private:
    void fail(const QString& reason);

    std::array<void*, FFmpegLibCount> handles_{};
    QString error_;
};

// The program's FFmpeg: loaded by the first call (from any thread, once) and kept to the end.
// Every entry point of media/ asks for it before touching FFmpeg and, when it is not loaded,
// refuses with its error().
const FFmpegLibrary& FFmpeg();

} // namespace quill::media
