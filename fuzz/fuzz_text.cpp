// The text decoder (byte-order marks, UTF-8 or Windows-1252) and the source text's line index.
#include "fuzz/FuzzSupport.h"
#include "raster/TextCodec.h"
#include "workspace/SourceText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QStringList lines = quill::SplitLines(quill::DecodeText(quill::fuzz::Bytes(data, size)));
    // Edited text is taken as it stands, so the index is built without a file.
    quill::Workspace ws;
    quill::fuzz::PrepareWorkspace(ws);
    ws.TextEdited = true;
    ws.TextLines = lines;
    (void)quill::ReadText(ws, QString());
    (void)quill::EncodeLines(lines);
    return 0;
}
