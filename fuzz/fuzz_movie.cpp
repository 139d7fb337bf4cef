// Movies: opening one, its first frames, and a seek into the middle.
#include <QImage>

#include "fuzz/FuzzSupport.h"
#include "media/MediaReader.h"

namespace {
// Enough frames to pass the decoder's start-up, few enough to keep an input fast.
constexpr int kFramesRead = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QString path = quill::fuzz::WriteInput(data, size, QString());
    quill::MediaReader reader;
    if (!reader.open(path).isEmpty())
        return 0;
    QImage frame;
    for (int i = 0; i < kFramesRead; ++i) {
        if (reader.readFrame(frame) != quill::MediaReader::Status::Frame)
            break;
    }
    if (reader.seek(reader.duration() / 2).isEmpty())
        (void)reader.readFrame(frame);
    return 0;
}
