// FX files: the data points a video run interpolates.
#include "fuzz/FuzzSupport.h"
#include "persist/FXFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QString path = quill::fuzz::WriteInput(data, size, QStringLiteral(".fx"));
    quill::Workspace ws;
    quill::fuzz::PrepareWorkspace(ws);
    (void)quill::LoadFXfile(ws, path);
    return 0;
}
