// quillomat video: every frame of a movie as a text mosaic or ASCII art, written as an AVI;
// quillomat frame: one frame of a movie as a picture.
#include <QFileInfo>

#include "app/cli/Cli.h"
#include "app/cli/CliSupport.h"
#include "engines/TextMosaic.h"
#include "engines/VideoRun.h"
#include "media/AviCodecs.h"
#include "media/MediaReader.h"
#include "output/PictureExport.h"
#include "persist/FXFile.h"
#include "raster/Rounding.h"

namespace quill::cli {
namespace {

// Choose the art: --mosaic is the default, so only --ascii changes the radio, and --block needs
// --ascii.
const QCommandLineOption kMosaic{"mosaic"};
const QCommandLineOption kAscii{"ascii"};
const QCommandLineOption kBlock{"block"};
const QCommandLineOption kStyle{"style", "", "STYLE"};
const QCommandLineOption kCircular{"circular"};
// --first and --last are only checked as integers here and become the FirstEdit and LastEdit
// texts; ReadFrameRange reads the range back after configuration.
const QCommandLineOption kFirst{"first", "", "N"};
const QCommandLineOption kLast{"last", "", "N"};
const QCommandLineOption kFps{"fps", "", "N"};
const QCommandLineOption kCodec{"codec", "", "FOURCC"};
const QCommandLineOption kListCodecs{"list-codecs"};
const QCommandLineOption kFx{"fx", "", "FILE"};
// Used by the frame command only.
const QCommandLineOption kAt{"at", "", "N"};
const QCommandLineOption kNoAudio{"no-audio"};

const char* kVideoHelp = R"(Options of video:
  -o, --output OUT.avi    the movie to write (an AVI file)
  --mosaic                every frame as a text mosaic (the default)
  --ascii                 every frame as ASCII art
  --block                 with --ascii: block characters
  --style STYLE           the mosaic's style: normal, emboss or blend
  --circular              lay the mosaic's characters along a spiral
  --first N, --last N     the frame range (default: the whole movie); the run ends with the
                          first frame after N
  --fps N                 frame rate of the new movie, 10 to 30 (default: the source's)
  --codec FOURCC          the compressor (default MJPG); see --list-codecs
  --list-codecs           list the compressors and their FourCCs
  --fx FILE               FX data points: lines "number, frame, size, angle, rand" that change
                          the font size, angle and chaoticness over the frames
  --font-size N           the character size (FontSizeBar and LineDistBar, as for mosaic)
  --no-audio              leave the source's sound out (by default the new movie keeps it, cut
                          to the frames converted)
  Ctrl+C ends the run after the frame being made; the movie of the frames so far is kept.

Examples:
  quillomat video clip.mp4 -o clip-text.avi
  quillomat video clip.mp4 -o clip-ascii.avi --ascii --font-size 10 --codec H264
  quillomat video clip.avi -o part.avi --first 100 --last 340 --fx zoom.txt --fps 25
)";

const char* kFrameHelp = R"(Options of frame:
  --at N                  the frame's number, from 0
  -o, --output OUT        the picture to write: .png, .jpg, .jpeg or .bmp

Examples:
  quillomat frame clip.mp4 --at 120 -o still.png
)";

// Prints one row per compressor under a header, with the index right-aligned and the FourCC
// left-aligned in fixed widths. An empty list is a Failure carrying the reason AviCodecsError
// gives.
int listCodecs(CommandContext& ctx) {
    const std::vector<AviCodec>& codecs = AviCodecs();
    if (codecs.empty())
        throw Failure(AviCodecsError());
    ctx.out << QStringLiteral("%1 %2 %3\n").arg("INDEX", -5).arg("FOURCC", -6).arg("COMPRESSOR");
    for (std::size_t i = 0; i < codecs.size(); ++i)
        ctx.out << QStringLiteral("%1 %2 %3\n")
                       .arg(int(i), 5)
                       .arg(codecs[i].fourCC, -6)
                       .arg(codecs[i].name);
    return 0;
}

// -o is required and must end in .avi in any case: OUT.AVI passes and out.mp4 is refused. suffix()
// takes the part after the last dot, so clip.tar.avi passes too.
QString requireMovieOutput(const CommandContext& ctx) {
    if (!ctx.parser.isSet(ctx.common.output))
        throw UsageError(QStringLiteral("the output movie is missing: add -o OUT.avi"));
    const QString out = ctx.parser.value(ctx.common.output);
    if (QFileInfo(out).suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) != 0)
        throw UsageError(QStringLiteral("%1: the output movie must end in .avi").arg(out));
    return out;
}

// An unknown FourCC is a usage error listing the known ones, trimmed. An empty list is a Failure
// instead, since no name could match.
int requireCodec(const QString& fourCC) {
    const int index = FindAviCodec(fourCC);
    if (index >= 0)
        return index;
    if (AviCodecs().empty())
        throw Failure(AviCodecsError());
    QStringList names;
    for (const AviCodec& c : AviCodecs())
        names << c.fourCC.trimmed();
    throw UsageError(
        QStringLiteral("--codec must be one of %1, not '%2'").arg(names.join(", "), fourCC));
}

// Only a given option turns its box on; nothing here turns one off.
void applyArtOptions(Workspace& w, const CommandContext& ctx) {
    const QCommandLineParser& p = ctx.parser;
    const bool ascii = p.isSet(kAscii);
    // VidRadio2 selects ASCII art and VidRadio1 the mosaic, so --mosaic itself needs no step.
    ApplyControl(w, ascii ? &Panel::VidRadio2 : &Panel::VidRadio1, 1);
    if (p.isSet(kBlock))
        ApplyControl(w, &Panel::BlokBox, 1);
    if (p.isSet(kStyle))
        ApplyControl(w, RequireStyleButton(p.value(kStyle)), 1);
    if (p.isSet(kCircular))
        ApplyControl(w, &Panel::CircBox, 1);
    // As moving the font-size slider does: the row pitch follows.
    if (p.isSet(ctx.common.fontSize))
        ApplyControl(w, &Panel::FontSizeBar, w.WorkFont.size);
}

// Validates the options, reserves the movie, opens the source and configures the video mode. It
// then loads FX data and the codec and converts the frames with progress. The movie is committed
// even after a cancel or damage, and the exit status is picked last.
int runVideo(CommandContext& ctx) {
    const QCommandLineParser& p = ctx.parser;
    // Handled first, so --list-codecs needs neither MOVIE nor -o.
    if (p.isSet(kListCodecs))
        return listCodecs(ctx);
    RequirePositional(ctx, 1);
    const QString movie = ctx.positional[0];
    const QString output = requireMovieOutput(ctx);
    if (p.isSet(kMosaic) && p.isSet(kAscii))
        throw UsageError(QStringLiteral("--mosaic and --ascii exclude each other"));
    if (p.isSet(kBlock) && !p.isSet(kAscii))
        throw UsageError(QStringLiteral("--block goes with --ascii"));
    // Without --codec the index is 0, the first compressor of the list.
    const int codec = p.isSet(kCodec) ? requireCodec(p.value(kCodec)) : 0;
    // 0 keeps the source's rate: SpinRate is set only for a positive fps, and the check below
    // keeps a given rate within the SpinRate control's range.
    int fps = 0;
    if (p.isSet(kFps)) {
        fps = RequireInt("--fps", p.value(kFps));
        const ControlSpec& spin = ControlOf(&Panel::SpinRate);
        if (fps < spin.min || fps > spin.max)
            throw UsageError(QStringLiteral("--fps must be between %1 and %2, not %3")
                                 .arg(spin.min)
                                 .arg(spin.max)
                                 .arg(fps));
    }
    if (p.isSet(kFirst))
        RequireInt("--first", p.value(kFirst));
    if (p.isSet(kLast))
        RequireInt("--last", p.value(kLast));
    OutputTransaction tx;
    tx.addInput(movie);
    // addInput skips an empty path and '-'.
    tx.addInput(OptionalPath(ctx, kFx));
    AddCommonInputs(tx, ctx);
    // add hands back the target itself for an existing device, pipe or terminal, and a temporary
    // name for a file, so equality below means the output is not a plain file.
    const QString path = tx.add(QStringLiteral("-o"), output);
    // An AVI file goes back to its start when it is finished: a pipe or device cannot take it.
    if (path == output)
        throw UsageError(
            QStringLiteral("%1: a movie can only be written to a file, not to a device or pipe")
                .arg(output));

    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    MediaReader source;
    // The reader shares the workspace's flag, so a cancel reaches the movie's reading too.
    source.setKeepRunning(&ws.KeepRunning);
    if (const QString e = OpenMovieSource(ws, source, movie); !e.isEmpty()) {
        // A cancel while opening ends as a cancel, not as the open error.
        StopIfCancelled();
        throw Failure(e);
    }
    ConfigureWorkspace(ws, ctx, kVideoMode, [&](Workspace& w) {
        applyArtOptions(w, ctx);
        if (fps > 0)
            ApplyControl(w, &Panel::SpinRate, fps);
        if (p.isSet(kFirst))
            ApplyText(w, &Panel::FirstEdit, p.value(kFirst).trimmed());
        if (p.isSet(kLast))
            ApplyText(w, &Panel::LastEdit, p.value(kLast).trimmed());
    });
    // Read after configuration, from the FirstEdit and LastEdit values set above; a bad range is a
    // usage error.
    int first = 0, last = 0;
    if (const QString e = ReadFrameRange(ws, first, last); !e.isEmpty())
        throw UsageError(e);
    // ApplyFXBox is turned on only once the FX file has loaded.
    if (p.isSet(kFx)) {
        if (const QString e = LoadFXfile(ws, p.value(kFx)); !e.isEmpty())
            throw Failure(e);
        ApplyControl(ws, &Panel::ApplyFXBox, 1);
    }
    // The codec list is filled before the index from --codec is selected in it.
    ListCodecs(ws);
    SelectCodec(ws, codec);
    ws.video.KeepAudio = !p.isSet(kNoAudio);

    RunOutcome outcome;
    // A Failure from the run names the temporary file; tx.named puts the real output name in its
    // place.
    try {
        outcome =
            RunWithProgress(ws, ctx, [&](Workspace& w) { return StartCinetyper(w, source, path); });
    } catch (const Failure& e) {
        // The movie writer names the temporary file it was given.
        throw Failure(tx.named(QString::fromStdString(e.what())));
    }
    // Committed before the outcome is checked, so a movie cut short by damage or a cancel still
    // replaces the target.
    tx.commit(ctx.out);
    const VideoData& v = ws.video;
    // A cancel stops the movie's reading too, which then looks like damaged data.
    if (!v.SourceDamage.isEmpty() && !outcome.cancelled) {
        ctx.err << QStringLiteral("quillomat: error: %1; partial result: the %2 frames before the "
                                  "damage were written to %3\n")
                       .arg(v.SourceDamage)
                       .arg(v.OutFrameCount)
                       .arg(output);
        return kExitPartial;
    }
    // Reached on a cancel, with or without damage; it reports how many frames were written.
    if (outcome.cancelled) {
        ctx.err << QStringLiteral("quillomat: cancelled; the %1 frames made so far were written "
                                  "to %2\n")
                       .arg(v.OutFrameCount)
                       .arg(output);
        return kExitCancelled;
    }
    // The rate printed is SpinRate as the run left it; value() gives an empty FourCC for an index
    // outside the list.
    if (!ctx.quiet())
        ctx.out << QStringLiteral("wrote %1 (%2 frames of %3 x %4 pixels at %5 fps, %6)\n")
                       .arg(output)
                       .arg(v.OutFrameCount)
                       .arg(v.FrameWidth)
                       .arg(v.FrameHeight)
                       .arg(ws.panel.SpinRate)
                       .arg(ws.CodecFourCCs.value(v.VideoCodecIndex).trimmed());
    return kExitOk;
}

// Needs no workspace: it opens the movie with its own reader, checks --at against the frame count,
// grabs that frame and writes it as a picture.
int runFrame(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString movie = ctx.positional[0];
    const QString output = RequirePictureOutput(ctx);
    if (!ctx.parser.isSet(kAt))
        throw UsageError(QStringLiteral("the frame is missing: add --at N"));
    const int at = RequireInt("--at", ctx.parser.value(kAt));
    OutputTransaction tx;
    tx.addInput(movie);
    const QString path = ReservePictureOutput(tx, ctx);
    // A flag of its own, since there is no workspace to hold one; the reader and the cancel scope
    // share it.
    std::atomic<bool> keepRunning{true};
    const CancelScope cancel(keepRunning);
    MediaReader reader;
    reader.setKeepRunning(&keepRunning);
    if (const QString e = reader.open(movie); !e.isEmpty()) {
        StopIfCancelled();
        throw Failure(e);
    }
    // Valid frames run from 0 to frameCount - 1: in a 300-frame movie, --at 299 is the last and
    // --at 300 is refused.
    if (at < 0 || at >= reader.frameCount())
        throw UsageError(QStringLiteral("--at %1 is outside the frames 0 to %2 of %3")
                             .arg(at)
                             .arg(reader.frameCount() - 1)
                             .arg(movie));
    QImage frame;
    const QString grabError = GrabFrame(reader, at, frame);
    BeginWriting();
    if (!grabError.isEmpty())
        throw Failure(grabError);
    WriteResultPicture(tx, frame, path, output);
    return FinishRun(ctx, tx, RunOutcome{}, {output},
                     {QStringLiteral("wrote %1 (frame %2 of %3, %4 x %5 pixels)")
                          .arg(output)
                          .arg(at)
                          .arg(movie)
                          .arg(frame.width())
                          .arg(frame.height())});
}

// The video and frame commands are registered separately; frame adds only --at.
const bool registeredVideo = RegisterCommand(
    {"video", "video MOVIE -o OUT.avi",
     "every frame of a movie as a text mosaic or ASCII art, written as an AVI movie", kVideoHelp,
     [](QCommandLineParser& p) {
         p.addOptions({kMosaic, kAscii, kBlock, kStyle, kCircular, kFirst, kLast, kFps, kCodec,
                       kListCodecs, kFx, kNoAudio});
     },
     runVideo});

const bool registeredFrame =
    RegisterCommand({"frame", "frame MOVIE --at N -o PICTURE", "one frame of a movie as a picture",
                     kFrameHelp, [](QCommandLineParser& p) { p.addOptions({kAt}); }, runFrame});

} // namespace
} // namespace quill::cli
