#pragma once
// The video mode's commands: opening the source movie, the compressor choice, the run from
// FirstFrame to LastFrame that writes the new movie and reopening that movie. Saving the movie
// and taking a frame as the source picture are output/MovieFiles.h.
#include <QDateTime>
#include <QString>

#include "engines/VideoStages.h"
#include "media/MediaReader.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

constexpr int kVideoPlacedLimit = 100000; // placed glyphs kept over a whole movie

// Opens the source movie in `reader` and takes its figures: FrameWidth, FrameHeight,
// FrameCount, FrameTimeIn; SpinRate becomes the rounded frame rate (kept within its range) and
// LastEdit the frame count. On failure the workspace is left as it was.
[[nodiscard]] QString OpenMovieSource(Workspace& ws, MediaReader& reader, const QString& fileName);
// The four information labels of an open movie (rate, length, frame count, size).
QStringList MovieInfoLabels(const Workspace& ws, const MediaReader& reader);

// Fills CodecFourCCs and CodecNames with the compressors AVI can be written with.
void ListCodecs(Workspace& ws);
// Chooses compressor `index` (kept within the list); returns the CodecLbl text.
QString SelectCodec(Workspace& ws, int index);

// The frame range of FirstEdit and LastEdit: whole numbers with
// 0 <= first <= last <= FrameCount. Returns a message or "".
[[nodiscard]] QString ReadFrameRange(const Workspace& ws, int& first, int& last);

// The run: every source frame from FirstFrame on passes through ProcessVideoFrame into the AVI
// `moviePath` (TempMovieName when empty) until the frame after LastFrame, a cancel or the end
// of the source. Refusals (range, text, compressor) come before VideoState changes. A run that
// fails leaves no movie; a cancelled one leaves a complete movie of the frames made.
// When the source turned out damaged, video.SourceDamage says so and the frames before it are
// kept. Pipelined, the source is decoded and the movie compressed on threads of their own
// while the run's thread draws; VideoThreads::One does all on the run's thread and writes the
// same movie.
RunOutcome StartCinetyper(Workspace& ws, MediaReader& source, const QString& moviePath = {},
                          VideoThreads threads = VideoThreads::Pipelined);

// "Time remaining: mm:ss" for the run going, from RunStartTime and the frame being made.
QString RemainingTimeText(const Workspace& ws, const QDateTime& now);
// The same from the figures alone (`label` is language text 242), for a window that keeps its
// own copy of them while the run thread owns the workspace.
QString RemainingTimeText(const QString& label, int firstFrame, int lastFrame, int currentFrame,
                          const QDateTime& runStart, const QDateTime& now);

// Takes the figures of the movie a run wrote: OutFrameCount and FrameTimeOut.
[[nodiscard]] QString OpenMovieCinetyped(Workspace& ws, const QString& moviePath);

} // namespace quill
