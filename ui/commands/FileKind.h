#pragma once
// What a file holds, judged by its type (the name's extension, else its contents) as the open
// commands' file filters would: a picture, a text, a movie, or something none of them opens.
#include <QString>

namespace quill::ui {

enum class FileKind { Picture, Text, Movie, Unknown };

FileKind KindOfFile(const QString& path);

} // namespace quill::ui
