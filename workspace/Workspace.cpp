#include "workspace/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <sys/stat.h>
#include <unistd.h>

#include "raster/ProgramFiles.h"
#include "workspace/Messages.h"

namespace quill {

QString DefaultLangText(int key) {
    // clang-format off
    switch (key) {
    case 31: return QStringLiteral("Brightness");
    case 37: return QStringLiteral("Contrast");
    case 36: return QStringLiteral("Codec");
    case 54: return QStringLiteral("Frame count");
    case 57: return QStringLiteral("Frame rate");
    case 58: return QStringLiteral("Frame size");
    case 71: return QStringLiteral("Mosaic size");
    case 105: return QStringLiteral("Movie length");
    case 102: return QStringLiteral("Luminance limit");
    case 106: return QStringLiteral("Number of characters");
    case 110: return QStringLiteral("Saturation limit");
    case 111: return QStringLiteral("Saturation");
    case 199: return QStringLiteral("ASCII art");
    case 200: return QStringLiteral("Text mosaic");
    case 232: return QStringLiteral("Word art");
    case 236: return QStringLiteral("Creating ASCII art");
    case 237: return QStringLiteral("Creating block art");
    case 241: return QStringLiteral("Creating word art");
    case 244: return QStringLiteral("Number of lines");
    case 246: return QStringLiteral("is too few: word art needs a text of at least 65 lines");
    case 231: return QStringLiteral("Crazy art");
    case 234: return QStringLiteral("Preparing the picture");
    case 235: return QStringLiteral("Finishing");
    case 239: return QStringLiteral("Painting");
    case 256: return QStringLiteral("Preparing");
    case 230: return QStringLiteral("Cinetyping");
    case 242: return QStringLiteral("Time remaining");
    case 267: return QStringLiteral("The cinetyped movie cannot be opened");
    case 268: return QStringLiteral("The source movie cannot be opened");
    case 270: return QStringLiteral("Cancel");
    case 272: return QStringLiteral("Progress");
    case kMsgNoSourcePicture: return QStringLiteral("no source picture is open: open a picture first");
    case kMsgOutputTooLarge: return QStringLiteral("%1: the output would be %2 x %3 pixels, more than this program makes; choose a smaller size multiplier");
    case kMsgOutOfMemory: return QStringLiteral("not enough memory for this run; try a smaller size");
    case kMsgRunStopped: return QStringLiteral("the run stopped: %1");
    case kMsgRunStoppedUnknown: return QStringLiteral("the run stopped on an unexpected error");
    case kMsgNoTextFileChosen: return QStringLiteral("no source text file is chosen");
    case kMsgNoSuchTextFile: return QStringLiteral("%1: no such text file");
    case kMsgCannotRead: return QStringLiteral("%1: cannot be read (%2)");
    case kMsgNoScratchFolder: return QStringLiteral("%1: no scratch folder");
    case kMsgNoPrivateTempDir: return QStringLiteral("%1: cannot create a private scratch folder");
    case kMsgNoUsableTextLine: return QStringLiteral("%1: the source text has no usable line");
    case kMsgNoMemoryForOutput: return QStringLiteral("not enough memory for an output of %1 x %2 pixels");
    case kMsgCreatingTextMosaic: return QStringLiteral("Creating text mosaic");
    case kMsgCreatingCircularMosaic: return QStringLiteral("Creating circular text mosaic");
    case kMsgCodecNotListed: return QStringLiteral("compressor %1 is not in the list of %2");
    case kMsgFirstFrameNotNumber: return QStringLiteral("the first frame '%1' is not a whole number");
    case kMsgLastFrameNotNumber: return QStringLiteral("the last frame '%1' is not a whole number");
    case kMsgFramesOutOfRange: return QStringLiteral("%1: the frames %2 to %3 are not within the movie's frames 0 to %4 (the first must not come after the last)");
    case kMsgNoSourceMovie: return QStringLiteral("no source movie is open");
    case kMsgNoFrameRead: return QStringLiteral("%1: no frame could be read from frame %2 on");
    case kMsgTextArtTooLarge: return QStringLiteral("the text art would be %1 x %2 pixels, more than this program makes; choose a smaller MacroSizeBar or MicroSizeBar");
    case kMsgTextArtTooLong: return QStringLiteral("the text art text has %1 characters; at most %2 can be rendered");
    case kMsgNoFillCharacter: return QStringLiteral("the fill character (CharEdit) is empty");
    case kMsgNoDrawLayers: return QStringLiteral("the draw view has no layers for this picture");
    case kMsgNotAPictureFilter: return QStringLiteral("%1: filter %2 is not a picture type (1 JPEG, 2 BMP)");
    case kMsgNoPictureToSave: return QStringLiteral("there is no picture to save in this mode yet");
    case kMsgCannotWrite: return QStringLiteral("%1: cannot be written (%2)");
    case kMsgNoScratchFolderForFrame: return QStringLiteral("no scratch folder for the frame");
    case kMsgMetafileNotStarted: return QStringLiteral("%1: the metafile could not be started");
    case kMsgMetafileNotCompleted: return QStringLiteral("%1: the metafile could not be completed");
    case kMsgNoPicturesFolder: return QStringLiteral("%1: there is no pictures folder to write it to");
    case kMsgCannotCreateFolder: return QStringLiteral("%1: the folder cannot be created");
    case kMsgNoResultToSave: return QStringLiteral("%1: there is no result to save in this mode yet");
    case kMsgResultNotKept: return QStringLiteral("%1; the last result was not kept: run the mode again");
    case kMsgFileLine: return QStringLiteral("%1: line %2: %3");
    case kMsgFXTooFewFields: return QStringLiteral("the first point needs five fields (number, frame, size, angle, rand), not %1");
    case kMsgFXFieldNotNumber: return QStringLiteral("field %1 (%2) is '%3', not a whole number");
    case kMsgFXBadFontSize: return QStringLiteral("field 3 (size) is %1; a font size is 1 to %2 points");
    case kMsgNoFXPoint: return QStringLiteral("%1: holds no FX point");
    case kMsgNoTextureChosen: return QStringLiteral("no texture is chosen");
    case kMsgTextureMissing: return QStringLiteral("%1: the texture file is missing");
    case kMsgNothingToTexture: return QStringLiteral("nothing to texture yet: run this mode first");
    case kMsgNoTextureOverMovies: return QStringLiteral("textures are not laid over movies");
    case kMsgNoTextureLoaded: return QStringLiteral("no texture is loaded: choose one first");
    case kMsgNothingToTextureAutomation: return QStringLiteral("nothing to texture yet: run the automation first");
    default: return {};
    }
    // clang-format on
}

QSize Workspace::SourceSize() const {
    if (SourceBmp.isEmpty())
        return SourceStream ? SourceStream->size() : QSize(0, 0);
    return QSize(SourceBmp.width(), SourceBmp.height());
}

Workspace::Workspace() {
    WorkFont.face = FontList().at(0);
    WorkFont.size = 24;
    WorkFont.setBold(true);
    WorkFont.color = kBlack;
    FontDlg = WorkFont;
    PlacedGlyphs.resize(1);
    LangTexts.resize(kLastMessageKey + 1);
    // No picture is open until the user opens one: SourceBmp stays empty (0 x 0).
    TargetBmp.setSize(10, 10);
    SampleBmp.setSize(10, 10);
    AlphaMaskBmp.setSize(10, 10);
    CellBmp.setSize(10, 10);
}

QString Workspace::LangText(int key) const {
    if (key >= 1 && key < int(LangTexts.size()) && !LangTexts[key].isEmpty())
        return LangTexts[key];
    return DefaultLangText(key);
}

namespace {
// Single ASCII characters share one string each. A video run records 100000 glyphs; with an
// allocation each, those small long-lived strings pin the memory of every frame's short-lived
// text between them, and the run's memory climbs until the list is full.
const std::array<QString, 128>& sharedAscii() {
    static const std::array<QString, 128> shared = [] {
        std::array<QString, 128> table;
        for (int c = 0; c < 128; ++c)
            table[std::size_t(c)] = QString(QChar(c));
        return table;
    }();
    return shared;
}

const QString& SharedGlyphText(const QString& text) {
    if (text.size() == 1 && text[0].unicode() < 128)
        return sharedAscii()[text[0].unicode()];
    return text;
}
} // namespace

const QString& AsciiCharText(char32_t code) { return sharedAscii()[std::size_t(code & 0x7F)]; }

void Workspace::AppendPlacedGlyph(int x, int y, int angle, TColor color, int size,
                                  const QString& text) {
    if (PlacedLimit > 0 && PlacedCount >= PlacedLimit)
        return; // the list is full: further glyphs are not recorded
    ++PlacedCount;
    if (int(PlacedGlyphs.size()) <= PlacedCount)
        PlacedGlyphs.emplace_back(); // the list grows one entry at a time, within its capacity
    TPlaced& p = PlacedGlyphs[PlacedCount];
    p.X = x;
    p.Y = y;
    p.Color = std::int32_t(color);
    p.Text = SharedGlyphText(text);
    p.Size = size;
    p.Angle = angle;
}

void Workspace::ReservePlacedGlyphs(int more) {
    std::size_t wanted = std::size_t(PlacedCount) + std::size_t(std::max(0, more)) + 1;
    if (PlacedLimit > 0)
        wanted = std::min(wanted, std::size_t(PlacedLimit) + 1);
    PlacedGlyphs.reserve(wanted);
}

void Workspace::ReleaseMemory() {
    TargetBmp.setSize(10, 10);
    SampleBmp.setSize(10, 10);
    GlyphAngle = 0;
    Chaoticness = 0;
}

Workspace::~Workspace() = default;

namespace {
// A folder of our own under the system temp folder: the scratch files have fixed names, so the
// folder must not be one that another user could have planted.
QString privateTempDir() {
    const QString base = QDir::tempPath();
    const QString path = base + QStringLiteral("/quillomat-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) == 0)
        return path;
    struct stat st {};
    if (lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 0077) == 0)
        return path;
    // Taken by someone else or unsafe: fall back to a fresh unique folder.
    QTemporaryDir unique(base + "/quillomat-XXXXXX");
    unique.setAutoRemove(false);
    return unique.isValid() ? unique.path() : QString();
}
} // namespace

QString InitFolders(Workspace& ws, const QString& exeDir) {
    ws.ExeDir = exeDir.endsWith('/') ? exeDir : exeDir + "/";
    ws.DataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 "/OVK/Quillomat Pro";
    ws.TexturesDir = ws.DataDir + "/Textures";
    ws.ProjectsDir = ws.DataDir + "/Projects";
    ws.LanguagesDir = BundledLanguagesDir(ws.ExeDir);
    ws.PicturesDir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ws.DocumentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ws.TempDir = privateTempDir();
    if (ws.TempDir.isEmpty())
        return ws.LangText(kMsgNoPrivateTempDir).arg(QDir::tempPath());
    return {};
}

} // namespace quill
