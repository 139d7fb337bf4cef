#pragma once
// What the fuzz targets share: the toolkit started once, and the input handed to readers that
// take a file name.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "workspace/Workspace.h"

namespace quill::fuzz {

// Starts the toolkit on first use (no window system), as the command line does.
void EnsureApplication();

// A workspace as the program has it once started: the built-in English texts loaded, so that
// the readers' messages come out whole.
void PrepareWorkspace(Workspace& ws);

// The bytes as a file in a private temporary folder, named "input" + suffix; the same file is
// rewritten for every input, so a long run leaves nothing behind.
QString WriteInput(const std::uint8_t* data, std::size_t size, const QString& suffix);

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
