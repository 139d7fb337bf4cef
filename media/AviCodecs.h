#pragma once
// The compressors a movie can be written with: the video encoders of this FFmpeg that the AVI
// muxer accepts and whose movies a test writes and reads back, one per FourCC, with the FourCC from
// the muxer's tag table. The ones a user would pick first lead the list (MJPG at index 0, then
// H264, FMP4, XVID, FFV1, HFYU, raw).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace quill {

struct AviCodec {
    QString fourCC;     // four characters; "DIB " for uncompressed frames
    QString name;       // readable description
    QByteArray encoder; // FFmpeg's encoder name
};

// Empty when FFmpeg's libraries cannot be loaded; AviCodecsError() then says why.
const std::vector<AviCodec>& AviCodecs();
// Why AviCodecs() is empty ("movies need the FFmpeg libraries: ..."), or "" when FFmpeg is there.
QString AviCodecsError();
// Index in AviCodecs() of a FourCC (exact, else without regard to case); -1 when unknown.
int FindAviCodec(const QString& fourCC);

} // namespace quill
