#pragma once
// FFmpeg's error codes as text, for messages that name the file and the problem.
#include <QString>

extern "C" {
#include <libavutil/error.h>
}

namespace quill::media {

inline QString AvErrorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace quill::media

extern "C" {
#include <libavutil/log.h>
}
#include <cstdlib>

namespace quill::media {

// FFmpeg's own console messages would interleave with the progress bar and repeat what our
// messages say; QUILL_FFMPEG_LOG=1 brings them back for debugging.
inline void QuietLibraryLog() {
    static const bool once = [] {
        av_log_set_level(std::getenv("QUILL_FFMPEG_LOG") ? AV_LOG_INFO : AV_LOG_FATAL);
        return true;
    }();
    (void)once;
}

} // namespace quill::media
