// Language files (.lan).
#include "fuzz/FuzzSupport.h"
#include "persist/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QString path = quill::fuzz::WriteInput(data, size, QStringLiteral(".lan"));
    QString error;
    // Errors are ignored. Padding then runs on whatever was read, even an empty list.
    std::vector<QString> texts = quill::ReadLanguageTexts(path, &error);
    quill::PadLanguageTexts(texts);
    return 0;
}
