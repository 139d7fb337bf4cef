#pragma once
// The video mode's files: the finished movie saved under the user's name, and a frame of the
// source movie taken as the source picture.
#include <QString>

#include "media/MediaReader.h"
#include "workspace/Workspace.h"

namespace quill {

// Copies TempMovieName to `fileName` (".avi" appended unless it ends so), replacing an
// existing file only once the copy is complete; the temporary movie is deleted only after that.
// `savedAs` receives the name written.
[[nodiscard]] QString SaveCinetypedMovie(Workspace& ws, const QString& fileName,
                                         QString* savedAs = nullptr);

// Frame as source: the frame becomes the source picture, through the file temp~.bmp in TempDir.
[[nodiscard]] QString CopyFrameToSource(Workspace& ws, MediaReader& reader, int frameNumber);

} // namespace quill
