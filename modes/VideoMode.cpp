#include "modes/VideoMode.h"

#include "engines/VideoRun.h"

namespace quill {

QString OpenSourceMovie(Workspace& ws, MediaReader& reader, const QString& fileName) {
    return OpenMovieSource(ws, reader, fileName);
}

QStringList SourceMovieInformation(const Workspace& ws, const MediaReader& reader) {
    return MovieInfoLabels(ws, reader);
}

QString ChooseMovieCodec(Workspace& ws, int index) { return SelectCodec(ws, index); }

RunOutcome RunMovieConversion(Workspace& ws, MediaReader& reader, const MovieFrameHook& hook) {
    // The hook belongs to this run only: the workspace never keeps one that outlives it.
    struct HookScope {
        Workspace& ws;
        ~HookScope() { ws.video.FrameMade = nullptr; }
    } scope{ws};
    ws.video.FrameMade = hook;
    return StartCinetyper(ws, reader);
}

} // namespace quill
