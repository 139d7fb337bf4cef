#include "media/FFmpegLibrary.h"

#include <cstdlib>
#include <dlfcn.h>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace quill::media {

FFmpegLibraryFiles FFmpegLibraryFileNames() {
    FFmpegLibraryFiles files;
    files[AvUtil] = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
    files[SwScale] = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);
    files[SwResample] = "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
    files[AvCodec] = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
    files[AvFormat] = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    return files;
}

FFmpegLibrary::FFmpegLibrary(const FFmpegLibraryFiles& files) {
    // RTLD_LOCAL keeps FFmpeg's symbols out of the global scope (each function is looked up in
    // its own library); RTLD_NODELETE keeps a library mapped once loaded, so closing a handle
    // never pulls code from under a table that is still in use.
    for (std::size_t i = 0; i < files.size(); ++i) {
        handles_[i] = ::dlopen(files[i].constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handles_[i]) {
            const char* why = ::dlerror();
            fail(why ? QString::fromLocal8Bit(why)
                     : QStringLiteral("%1 cannot be loaded").arg(QString::fromLocal8Bit(files[i])));
            return;
        }
    }
    const auto find = [this, &files](FFmpegLib lib, const char* name) -> void* {
        ::dlerror(); // clears an earlier error
        void* address = ::dlsym(handles_[lib], name);
        if (!address) {
            const char* why = ::dlerror();
            fail(why ? QString::fromLocal8Bit(why)
                     : QStringLiteral("%1: no function %2")
                           .arg(QString::fromLocal8Bit(files[lib]), QString::fromLatin1(name)));
        }
        return address;
    };
#define QUILL_FFMPEG_LOOKUP(lib, name)                                                             \
    name = reinterpret_cast<decltype(name)>(find(lib, #name));                                     \
    if (!name)                                                                                     \
        return;
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_LOOKUP)
#undef QUILL_FFMPEG_LOOKUP
}

FFmpegLibrary::~FFmpegLibrary() {
    for (void* handle : handles_)
        if (handle)
            ::dlclose(handle);
}

void FFmpegLibrary::fail(const QString& reason) {
    error_ = QStringLiteral("movies need the FFmpeg libraries: %1").arg(reason);
#define QUILL_FFMPEG_CLEAR(lib, name) name = nullptr;
    QUILL_FFMPEG_FUNCTIONS(QUILL_FFMPEG_CLEAR)
#undef QUILL_FFMPEG_CLEAR
    for (void*& handle : handles_)
        if (handle) {
            ::dlclose(handle);
            handle = nullptr;
        }
}

QString FFmpegLibrary::errorText(int code) const {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    if (!av_strerror)
        return QStringLiteral("error %1").arg(code);
    av_strerror(code, buffer, sizeof buffer); // an unknown code still gets a generic text
    return QString::fromUtf8(buffer);
}

const FFmpegLibrary& FFmpeg() {
    // Never destroyed: objects destroyed at exit may still free FFmpeg's contexts through it.
    static const FFmpegLibrary* const library = [] {
        auto* lib = new FFmpegLibrary(FFmpegLibraryFileNames());
        // FFmpeg's own console messages would interleave with the progress bar and repeat what
        // our messages say; QUILL_FFMPEG_LOG=1 brings them back for debugging.
        if (lib->loaded())
            lib->av_log_set_level(std::getenv("QUILL_FFMPEG_LOG") ? AV_LOG_INFO : AV_LOG_FATAL);
        return lib;
    }();
    return *library;
}

} // namespace quill::media
