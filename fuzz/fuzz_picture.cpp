// Picture files: opening one whole (LoadPicture and the source picture's mask and thumbnail)
// and streaming it row by row (the JPEG reader of the ASCII and block modes).
#include "fuzz/FuzzSupport.h"
#include "raster/PictureStream.h"
#include "workspace/SourcePicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    // No extension: the readers go by the content, as they must for a misnamed file.
    const QString path = quill::fuzz::WriteInput(data, size, QString());
    quill::Workspace ws;
    quill::fuzz::PrepareWorkspace(ws);
    (void)quill::OpenPicture(ws, path);

    QString error;
    if (auto stream = quill::PictureStream::Open(path, error)) {
        const int width = stream->size().width();
        quint32 sum = 0;
        // Touch every pixel handed out, so that a row shorter than announced is caught.
        (void)stream->readRows([&](int, const quill::Color32* row) {
            for (int x = 0; x < width; ++x)
                sum += row[x];
        });
        (void)sum;
    }
    return 0;
}
