#include "engines/VideoRun.h"

#include <QElapsedTimer>

#include "engines/TextMosaic.h"
#include "engines/VideoPipeline.h"
#include "engines/VideoStages.h"
#include "media/AviCodecs.h"
#include "media/AviWriter.h"
#include "raster/Rounding.h"
#include "workspace/Messages.h"
#include "workspace/SourceText.h"

namespace quill {

namespace {

// Puts VideoState back to 0 and the placed-glyph limit back to what it was however the run
// ends, so that a run that throws leaves no run state behind.
class VideoRunGuard {
  public:
    explicit VideoRunGuard(Workspace& ws) : ws_(ws), limit_(ws.PlacedLimit) {
        ws_.PlacedLimit = kVideoPlacedLimit;
        // The whole list at once: growing it by doubling in the middle of a long movie would
        // make the run's memory climb long after its start.
        if (ws_.PlacedGlyphs.size() < std::size_t(kVideoPlacedLimit) + 1)
            ws_.PlacedGlyphs.resize(std::size_t(kVideoPlacedLimit) + 1);
    }
    ~VideoRunGuard() {
        ws_.VideoState = 0;
        ws_.PlacedLimit = limit_;
    }
    VideoRunGuard(const VideoRunGuard&) = delete;
    VideoRunGuard& operator=(const VideoRunGuard&) = delete;

  private:
    Workspace& ws_;
    int limit_;
};

int spinRateRange(int value) {
    const ControlSpec& spec = ControlOf(&Panel::SpinRate);
    return std::clamp(value, spec.min, spec.max);
}

void requireText(Workspace& ws) {
    if (const QString e = LoadRunText(ws); !e.isEmpty())
        throw RunRefused(e);
    if (!HasUsableText(ws))
        throw RunRefused(
            ws.LangText(kMsgNoUsableTextLine)
                .arg(ws.panel.QuickBox ? QStringLiteral("QuickText") : ws.TextFileName));
}

QString chosenFourCC(Workspace& ws) {
    if (ws.CodecFourCCs.isEmpty())
        ListCodecs(ws);
    const int index = ws.video.VideoCodecIndex;
    if (index < 0 || index >= ws.CodecFourCCs.size())
        throw RunRefused(ws.LangText(kMsgCodecNotListed).arg(index).arg(ws.CodecFourCCs.size()));
    return ws.CodecFourCCs[index];
}

// The target of the next frame gets pixels no one else shares: the picture of the frame before
// may still be waiting to be compressed, and the video view shares the last one made.
void takeOwnTarget(Raster& target, FrameEncoder& encoder) {
    if (QImage written = encoder.reusable(); !written.isNull())
        target.setImage(written);
    else if (!target.image().isDetached())
        target.setImage(QImage()); // ProcessVideoFrame gives it new pixels
}

// The frames of the run, one after the other, until the run is told to end or the source ends.
// Returns the reader's state after the last frame taken.
SourceFrame feedFrames(Workspace& ws, MediaReader& source, AviWriter& movie, VideoThreads threads) {
    VideoData& v = ws.video;
    FramePipelineCache cache;
    FrameDecoder decoder(source, v.LastFrame, v.FrameTimeIn, threads);
    FrameEncoder encoder(movie, threads);
    SourceFrame taken;
    QImage previous; // the frame before, which the sample shared until this one
    QElapsedTimer sinceText;
    sinceText.start();
    while (ws.VideoState == 1) {
        taken = decoder.next();
        if (taken.status == MediaReader::Status::Error)
            throw RunRefused(taken.errorText);
        if (taken.status == MediaReader::Status::End)
            break;
        v.VideoBar = FrameNumberAt(taken.position, v.FrameTimeIn);
        takeOwnTarget(ws.TargetBmp, encoder);
        ProcessVideoFrame(ws, taken.picture, cache);
        decoder.recycle(std::move(previous));
        previous = std::move(taken.picture);
        if (const QString e = encoder.put(ws.TargetBmp.image()); !e.isEmpty())
            throw RunRefused(e);
        // A cancel during this frame ends the run with it, not after one frame more.
        if (!ws.KeepRunning)
            ws.VideoState = 2;
        if (v.VideoBar % 4 == 0)
            ws.progress->setValue(v.VideoBar - v.FirstFrame);
        // The remaining time is estimated once a second, as the status clock does.
        if (sinceText.elapsed() >= 1000) {
            ws.progress->setText(RemainingTimeText(ws, QDateTime::currentDateTime()));
            sinceText.restart();
        }
        ws.progress->pumpEvents();
    }
    if (const QString e = encoder.finish(); !e.isEmpty())
        throw RunRefused(e);
    return taken;
}

} // namespace

QString OpenMovieSource(Workspace& ws, MediaReader& reader, const QString& fileName) {
    if (const QString e = reader.open(fileName); !e.isEmpty())
        return e;
    VideoData& v = ws.video;
    v.SourceMovieName = fileName;
    v.FrameWidth = reader.frameSize().width();
    v.FrameHeight = reader.frameSize().height();
    v.FrameCount = reader.frameCount();
    v.FrameTimeIn = float(double(reader.duration()) / v.FrameCount);
    ws.panel.SpinRate = spinRateRange(int(Round(reader.frameRate())));
    ws.panel.LastEdit = QString::number(v.FrameCount);
    v.VideoBar = 0;
    return {};
}

QStringList MovieInfoLabels(const Workspace& ws, const MediaReader& reader) {
    return {ws.LangText(57) + QString::asprintf(": %4.2f fps", reader.frameRate()),
            ws.LangText(105) + QString::asprintf(": %5.2f sec", reader.length()),
            ws.LangText(54) + QString::asprintf(": %d", reader.frameCount()),
            ws.LangText(58) + QString::asprintf(": %dx%d pixels", reader.frameSize().width(),
                                                reader.frameSize().height())};
}

void ListCodecs(Workspace& ws) {
    ws.CodecFourCCs.clear();
    ws.CodecNames.clear();
    for (const AviCodec& c : AviCodecs()) {
        ws.CodecFourCCs << c.fourCC;
        ws.CodecNames << c.name;
    }
}

QString SelectCodec(Workspace& ws, int index) {
    if (ws.CodecNames.isEmpty())
        ListCodecs(ws);
    if (ws.CodecNames.isEmpty())
        return ws.LangText(36) + ": ";
    ws.video.VideoCodecIndex = std::clamp(index, 0, int(ws.CodecNames.size()) - 1);
    ws.panel.CodecListBox = ws.video.VideoCodecIndex;
    return ws.LangText(36) + ": " + ws.CodecNames[ws.video.VideoCodecIndex];
}

QString ReadFrameRange(const Workspace& ws, int& first, int& last) {
    bool firstOk = false, lastOk = false;
    const int f = ws.panel.FirstEdit.trimmed().toInt(&firstOk, 10);
    const int l = ws.panel.LastEdit.trimmed().toInt(&lastOk, 10);
    if (!firstOk)
        return ws.LangText(kMsgFirstFrameNotNumber).arg(ws.panel.FirstEdit);
    if (!lastOk)
        return ws.LangText(kMsgLastFrameNotNumber).arg(ws.panel.LastEdit);
    const int count = ws.video.FrameCount;
    if (f < 0 || f >= count || l < f || l > count)
        return ws.LangText(kMsgFramesOutOfRange)
            .arg(ws.video.SourceMovieName, QString::number(f), QString::number(l),
                 QString::number(count));
    first = f;
    last = l;
    return {};
}

RunOutcome StartCinetyper(Workspace& ws, MediaReader& source, const QString& moviePath,
                          VideoThreads threads) {
    RunSpec spec{ws.LangText(230), ws.LangText(256)};
    return RunCommand(ws, spec, [&] {
        VideoData& v = ws.video;
        v.SourceDamage.clear();
        if (!source.isOpen())
            throw RunRefused(ws.LangText(kMsgNoSourceMovie));
        if (v.FrameCount <= 0 || v.FrameTimeIn <= 0)
            throw RunRefused(ws.LangText(kMsgNotAMovieFile).arg(source.fileName()));
        int first = 0, last = 0;
        if (const QString e = ReadFrameRange(ws, first, last); !e.isEmpty())
            throw RunRefused(e);
        if (!ws.panel.VidRadio2)
            requireText(ws);
        const QString fourCC = chosenFourCC(ws);
        v.TempMovieName = ws.TempDir + QStringLiteral("/temp~.avi");
        const QString path = moviePath.isEmpty() ? v.TempMovieName : moviePath;

        VideoRunGuard guard(ws);
        ws.VideoState = 1;
        const Panel& p = ws.panel;
        ws.FontSize = p.FontSizeBar;
        ws.LineDistance = p.LineDistBar;
        ws.SizeMultiplier = p.SizeBar;
        ws.Chaoticness = p.ChaoticBar;
        ws.GlyphAngle = 0;
        v.FirstFrame = first;
        v.LastFrame = last;
        ws.TargetBmp.setSize(v.FrameWidth, v.FrameHeight);

        AviWriter movie; // abandoned, leaving nothing, unless closed below
        // The source's sound, cut to the frames converted, unless it is left out.
        const MovieSoundSource sound{source.fileName(), Round64(double(first) * v.FrameTimeIn),
                                     v.FrameTimeIn};
        if (const QString e =
                movie.create(path, int(Round(p.SpinRate)), fourCC,
                             QSize(v.FrameWidth, v.FrameHeight), v.KeepAudio ? &sound : nullptr);
            !e.isEmpty())
            throw RunRefused(e);
        if (const QString e = source.seek(Round64(double(first) * v.FrameTimeIn)); !e.isEmpty())
            throw RunRefused(e);
        v.RunStartTime = QDateTime::currentDateTime();
        v.VideoBar = first;
        ws.progress->setMax(last - first);

        const SourceFrame end = feedFrames(ws, source, movie, threads);

        if (movie.framesWritten() == 0)
            throw RunRefused(
                end.damaged
                    ? end.errorText
                    : ws.LangText(kMsgNoFrameRead).arg(source.fileName(), QString::number(first)));
        if (end.damaged)
            v.SourceDamage = end.errorText;
        ws.progress->setText(ws.LangText(235) + "...");
        if (const QString e = movie.close(); !e.isEmpty())
            throw RunRefused(e);
        if (const QString e = OpenMovieCinetyped(ws, path); !e.isEmpty())
            throw RunRefused(e);
    });
}

QString RemainingTimeText(const Workspace& ws, const QDateTime& now) {
    const VideoData& v = ws.video;
    return RemainingTimeText(ws.LangText(242), v.FirstFrame, v.LastFrame, v.VideoBar,
                             v.RunStartTime, now);
}

QString RemainingTimeText(const QString& label, int firstFrame, int lastFrame, int currentFrame,
                          const QDateTime& runStart, const QDateTime& now) {
    const qint64 elapsed = runStart.secsTo(now);
    const int done = std::max(1, currentFrame - firstFrame + 1);
    const float total = float(elapsed) * float(lastFrame - firstFrame) / float(done);
    const QDateTime end = runStart.addMSecs(qint64(Round(total)) * 1000);
    // Minutes are not wrapped at the hour: a long run shows 75:00, not 15:00.
    const qint64 remaining = std::max<qint64>(0, now.msecsTo(end)) / 1000;
    return label + QString::asprintf(": %02lld:%02lld", remaining / 60, remaining % 60);
}

QString OpenMovieCinetyped(Workspace& ws, const QString& moviePath) {
    MediaReader reader;
    if (const QString e = reader.open(moviePath); !e.isEmpty())
        return ws.LangText(267) + ": " + e;
    ws.video.OutFrameCount = reader.frameCount();
    ws.video.FrameTimeOut = float(double(reader.duration()) / reader.frameCount());
    return {};
}

} // namespace quill
