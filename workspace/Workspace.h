#pragma once
// The process-wide state of the current work, as one object owned by the application.
#include <QImage>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "raster/Fonts.h"
#include "raster/LayeredPicture.h"
#include "raster/PictureStream.h"
#include "raster/Raster.h"
#include "raster/Sampling.h"
#include "workspace/Panel.h"
#include "workspace/Progress.h"
#include "workspace/ScratchStore.h"
#include "workspace/VideoData.h"

class QTemporaryDir;

namespace quill {

// One character as it was drawn, so that the result can be rebuilt as vector text.
// (X, Y) is the top-left corner of the text box for unrotated characters and its centre for
// rotated ones; Angle is in tenths of a degree, clockwise on screen.
struct TPlaced {
    int X = 0;
    int Y = 0;
    std::int32_t Color = 0; // TColor
    QString Text;
    int Size = 0;  // points
    int Angle = 0; // tenths of a degree
};

enum ArtModes : int {
    kMosaicMode = 1,
    kASCIIMode = 2,
    kWordMode = 3,
    kCrazyMode = 4,
    kDrawMode = 5,
    kVideoMode = 6
};

// The one shared string of an ASCII character (code 0..127), for engines that place many.
const QString& AsciiCharText(char32_t code);

class Workspace {
  public:
    Workspace();

    Panel panel; // every control value

    // Rasters. AlphaMaskBmp, the source's alpha as grey (white where opaque), is SourceBmp's
    // alpha channel: it keeps the size of the source but no pixels of its own.
    Raster SourceBmp, TargetBmp, SampleBmp, AlphaMaskBmp, CellBmp;
    QImage ThumbView; // the source at twice the thumbnail's displayed size
    // ThumbView's transparency (Format_Alpha8), for a view to show what lies behind; null
    // where the source is opaque.
    QImage ThumbAlpha;
    QImage ViewerImage; // the viewer's own raster: the shown result
    // A picture opened only to be reduced to a cell grid (OpenPictureForCells): its file is
    // decoded while it is reduced, and SourceBmp stays empty.
    std::shared_ptr<PictureStream> SourceStream;
    // The open picture's size: SourceBmp's, or that of the picture opened for cells.
    QSize SourceSize() const;

    // Lists
    QStringList TextLines, TextPadLines, HTMLPadLines, CodecFourCCs, CodecNames;
    std::vector<int> LengthOrder;

    // Scalar state
    int ArtMode = kMosaicMode;
    // A run is going. Written only on the thread that owns the workspace (the window's, or the
    // command line's), so that it can always tell whether it may touch the rest.
    std::atomic<bool> Busy{false};
    // Set by the run controller when it hands a run to its worker thread having claimed the
    // workspace for it (Busy set, KeepRunning set); the run protocol then takes the claim over.
    bool RunPreclaimed = false;
    // Control edits made while a run is going: the panel the controls show, and the edits to apply
    // when the run has ended (workspace/ApplyControl.h).
    std::optional<Panel> DeferredPanel;
    std::vector<std::function<void(Workspace&)>> DeferredEdits;
    bool Updating = true;
    int FontSize = 0;
    int LineDistance = 0;
    int SizeMultiplier = 0;
    int Chaoticness = 0;
    int GlyphAngle = 0;
    bool FontBold = true;
    bool FontItalic = false;
    GlyphFont WorkFont; // "Arial", 24 points, bold, black
    // The font dialog's copy of the work font as the user chose it: the face and style the
    // metafile export writes in, whatever face the engines' random font changes left in WorkFont.
    GlyphFont FontDlg;
    bool MosaicReady = false;
    bool TextEdited = false;
    int TextLastIndex = 0;
    int TextCharCount = 0;
    TColor BackgroundColor = kWhite;
    TColor HTMLTextColor = kBlack;
    TColor ShadeColor = kBlack;
    TColor WorkspaceColor = MakeTColor(181, 171, 145);
    int VideoState = 0;
    VideoData video; // the video mode's movie, frame range and FX points
    bool CrazyScratchValid = false;
    // The painting was changed by hand (a stroke, an undo) since the last run kept its copy: a
    // run or a texture goes on from the canvas, not from that copy.
    bool CrazyPaintedByHand = false;
    QString Label2; // "Mosaic size: C x R", the estimated grid of the last mosaic run

    // The drawing views. Crazy: layer 0 the source, layer 1 the painting (PaintingLayer).
    // Draw: 0 background, 1 the source, 2 the grid, 3 the text result, 4 the drawn lines.
    LayeredPicture CrazyImgEn, DrawImgEn;
    LayeredPicture TextureImg; // the texture preview; layer 0 holds the chosen texture
    Raster ProcessView;        // the crazy mode's colour source
    QImage VideoViewFrame;     // the output frame the video view shows (null when none)
    // Crazy mode
    QPoint CrazyPoint;  // where the next character is painted
    int PenMode = 0;    // 0 paint, 1 erase, 2 write the text of WordEdit
    QPoint ShadeOffset; // displacement of the last character's shade
    bool CrazyAutoRunning = false;
    bool CrazyListStarted = false; // PlacedGlyphs holds the crazy painting
    bool CrazyMouseDown = false;   // the pen is down: painting happens only then
    int WordCharIndex = 1;         // 1-based index into WordEdit of the next letter to write
    QPoint WordPrevPoint;
    int WordStepCount = 0;
    int WordLineIndex = 0;
    // Draw mode
    int DrawGridCols = 0, DrawGridRows = 0;
    bool DrawGridBusy = false;
    bool DrawMouseDown = false; // a button is held on the draw view
    GlyphFont DrawFont{QStringLiteral("Courier New"), 11, 700, false, kBlack};
    // Textures: file names in TexturesDir, and the 1-based slot of the chosen one (0: none)
    QStringList TextureList;
    int TextureIndex = 0;

    // Placed glyphs: slots 1..PlacedCount (slot 0 unused). Unbounded unless PlacedLimit > 0
    // (a video run limits it to 100000).
    std::vector<TPlaced> PlacedGlyphs;
    int PlacedCount = 0;
    int PlacedLimit = 0;
    void AppendPlacedGlyph(int x, int y, int angle, TColor color, int size, const QString& text);
    // Room for `more` glyphs beyond those placed, allocated at once (within PlacedLimit).
    void ReservePlacedGlyphs(int more);

    CharMarginTable CharMargins;

    // ASCII art: ink coverage (0..255) and character index (1..94, code - 32) by level 1..94
    // and style 1..4 (regular, bold, italic, bold italic); MeasureStyle is the style read.
    std::array<std::array<int, 5>, 95> CoverageTable{};
    std::array<std::array<int, 5>, 95> CharTable{};
    int MeasureStyle = 2;
    // The character grid of the last ASCII or block run.
    int GridCols = 0;
    int GridRows = 0;
    // The block characters' tile picture: seven 8 x 16 bands, black on white (made at the
    // first block run).
    QImage BlokImg;

    // Folders (no trailing separator, except ExeDir) and the current files
    QString ExeDir, DataDir, TexturesDir, ProjectsDir, LanguagesDir, PicturesDir, DocumentsDir,
        TempDir;
    QString SourceFileName, TextFileName;
    // The file TextLines were read from (edited since, perhaps); empty while they are the
    // QuickText or a text that no file of the user's holds. Only such a text is saved over it.
    QString TextSource;
    // The folder TempDir names while this workspace lives: one per process, removed with it.
    std::unique_ptr<QTemporaryDir> TempFolder;

    // Language texts by key: 1..300 of the language files' sections and the program's own
    // messages from 301 (workspace/Messages.h); empty until a language file is loaded (persist/).
    std::vector<QString> LangTexts;
    QString LangText(int key) const;

    // The run protocol's channel from the user to a running engine.
    std::atomic<bool> KeepRunning{true};
    Progress* progress = &nullProgress_;
    void setProgress(Progress* p) { progress = p ? p : &nullProgress_; }

    // Shrinks TargetBmp and SampleBmp to 10 x 10 and resets GlyphAngle and Chaoticness.
    void ReleaseMemory();

    // Where runs keep their untextured results (in memory until a front end installs another
    // store, such as the scratch files of output/).
    ScratchStore& scratch() { return *scratch_; }
    void setScratchStore(std::unique_ptr<ScratchStore> store) {
        scratch_ = store ? std::move(store) : std::make_unique<ScratchInMemory>();
    }

    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace();

  private:
    Progress nullProgress_;
    std::unique_ptr<ScratchStore> scratch_ = std::make_unique<ScratchInMemory>();
};

// Whether a front end needs the scratch folder TempDir. The command line keeps its scratch copies
// in memory and makes nothing in the system temp folder.
enum class ScratchFolder { Make, None };

// Sets the folders: DataDir under the XDG data folder, the pictures and documents folders, and a
// private TempDir (mode 0700) of this process, under XDG_RUNTIME_DIR when it is set (else under
// the system temp folder), removed when the workspace ends; with ScratchFolder::None, TempDir is
// left "". Returns an error text or "".
[[nodiscard]] QString InitFolders(Workspace& ws, const QString& exeDir,
                                  ScratchFolder scratch = ScratchFolder::Make);

} // namespace quill
