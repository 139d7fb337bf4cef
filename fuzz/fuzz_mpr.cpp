// Project files (.mpr): every stored value applied to the panel's controls.
#include "fuzz/FuzzSupport.h"
#include "persist/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QString path = quill::fuzz::WriteInput(data, size, QStringLiteral(".mpr"));
    quill::Workspace ws;
    quill::fuzz::PrepareWorkspace(ws);
    quill::ProjectValues values;
    (void)quill::ReadProject(ws, path, values);
    return 0;
}
