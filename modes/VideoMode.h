#pragma once
// The video mode as the window sees it: opening the source movie, its information, the
// compressor choice and the run that converts it, reached without including an engine.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

#include "media/MediaReader.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

// Opens `fileName` in `reader` as the source movie and takes its figures (frame size and count,
// SpinRate, LastEdit). "" or a message naming the file; on failure nothing changes.
[[nodiscard]] QString OpenSourceMovie(Workspace& ws, MediaReader& reader, const QString& fileName);
// The four information labels of the open movie.
QStringList SourceMovieInformation(const Workspace& ws, const MediaReader& reader);
// Chooses a compressor by its index in the list; returns the codec label's text.
QString ChooseMovieCodec(Workspace& ws, int index);

// Called on the run's thread with each frame as it is made and its number in the source.
using MovieFrameHook = std::function<void(const QImage& frame, int frameNumber)>;
// Converts the source movie of `reader` into TempMovieName, handing each frame made to `hook`.
RunOutcome RunMovieConversion(Workspace& ws, MediaReader& reader, const MovieFrameHook& hook);

} // namespace quill
