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
    const QString text = key >= 1 && key < int(LangTexts.size()) ? LangTexts[key] : QString();
    // An error text is never blank, or it would read as success; a front end that has loaded no
    // language still shows which message it was and what it names.
    if (text.isEmpty() && key >= kFirstMessageKey && key < kEndOfMessageKeys)
        return QStringLiteral("message %1:").arg(key) + QStringLiteral(" %1 %2 %3");
    return text;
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
// A folder of this process's own: the scratch files have fixed names, so the folder must be one
// that no other user or process could have planted or could share. The user's runtime folder is
// private and cleared at logout; the system temp folder is the fallback.
std::unique_ptr<QTemporaryDir> privateTempDir() {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    // mkdtemp: a new folder with mode 0700, never an existing one.
    auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quillomat-XXXXXX"));
    if (!dir->isValid())
        return nullptr;
    return dir;
}
} // namespace

QString InitFolders(Workspace& ws, const QString& exeDir, ScratchFolder scratch) {
    ws.ExeDir = exeDir.endsWith('/') ? exeDir : exeDir + "/";
    ws.DataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 "/OVK/Quillomat Pro";
    ws.TexturesDir = ws.DataDir + "/Textures";
    ws.ProjectsDir = ws.DataDir + "/Projects";
    ws.LanguagesDir = BundledLanguagesDir(ws.ExeDir);
    ws.PicturesDir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    ws.DocumentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (scratch == ScratchFolder::None)
        return {};
    ws.TempFolder = privateTempDir();
    ws.TempDir = ws.TempFolder ? ws.TempFolder->path() : QString();
    if (ws.TempDir.isEmpty())
        return ws.LangText(kMsgNoPrivateTempDir).arg(QDir::tempPath());
    return {};
}

} // namespace quill
