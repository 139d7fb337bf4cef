// quillomat draw: freehand lines turned into the characters whose shapes match them.
#include <QRegularExpression>

#include "app/cli/CliSupport.h"
#include "app/cli/VectorOutput.h"
#include "engines/TextDraw.h"
#include "output/PictureExport.h"
#include "output/TextExport.h"
#include "raster/ImageIO.h"
#include "raster/Resample.h"
#include "workspace/DrawingViews.h"

namespace quill::cli {
namespace {

// The peak of a draw run per pixel of the drawing: the scaled lines and the text layer
// (bench/run_memory_bench.sh measures it).
constexpr int kDrawBytesPerPixel = 9;

const QCommandLineOption kSize{"size", "", "WxH"};
const QCommandLineOption kPicture{"picture", "", "FILE"};
const QCommandLineOption kSigns{"signs", "", "TEXT"};
const QCommandLineOption kTxt{"txt", "", "FILE"};
const QCommandLineOption kHtml{"html", "", "FILE"};

const QString kHelp =
    QStringLiteral(R"(LINES is a picture of the drawn lines: dark strokes on white.

Options of draw:
  --size WxH              size of the drawing in pixels (default: the size of LINES, or of
                          --picture); LINES is scaled to it
  --picture FILE          the source picture under the drawing (default: plain white)
  --signs TEXT            the characters to choose from (SignEdit; default \|/-_',^, also
                          when TEXT is empty), at most 100
  --font-size N           size of the grid cells and the characters (FontSizeBar5, 8..256)
  --txt FILE              also write the characters as plain text, one line per grid row
                          ('-': standard output)
  --html FILE             also write them as an HTML page ('-': standard output)
)") +
    VectorOptionsHelp() + QStringLiteral(R"(
The picture written (-o) is the text layer: the characters in black on white.
CutOffBar2 (0..25) is the sharpness: the higher, the more ink a cell needs to get a character.

Examples:
  quillomat draw lines.png -o text.png --txt text.txt
  quillomat draw lines.png --size 800x600 -o text.png --signs "\|/-_" --font-size 24
)");

// Accepts 1 to 5 digits on each side of x or X, with optional spaces, so " 800 X 600 " gives 800 x
// 600. "0x600" gives an empty size, and text that does not match gives an invalid QSize. Both
// count as empty and are refused, as is "30000x10" for passing 20000.
QSize parseSize(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    const auto m = re.match(text);
    const QSize size = m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
    if (size.isEmpty() || size.width() > 20000 || size.height() > 20000)
        throw UsageError(QStringLiteral("--size: '%1' is not a size such as 800x600 (1 to 20000 "
                                        "pixels each way)")
                             .arg(text));
    return size;
}

QImage loadOrFail(const QString& path, const std::atomic<bool>& keepRunning) {
    // Ctrl+C is checked before the load error. An interrupted load therefore ends as Cancelled
    // (exit 130), not as a Failure naming the file.
    LoadedPicture loaded = LoadPicture(path, &keepRunning);
    StopIfCancelled();
    if (!loaded.error.isEmpty())
        throw Failure(loaded.error);
    return std::move(loaded.image);
}

// The lines picture scaled to `size` and laid on white: transparent parts count as paper. Made
// a band of rows at a time straight into the result, without a scaled copy in between; null
// when Ctrl+C stopped it.
QImage linesOnWhite(const QImage& picture, QSize size, const std::atomic<bool>& keepRunning) {
    // Every pixel written gets alpha 255. A null image, as when the allocation fails for a large
    // size, is reported as std::bad_alloc.
    QImage out(size, QImage::Format_ARGB32);
    if (out.isNull())
        throw std::bad_alloc();
    SetScreenResolution(out);
    uchar* bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const auto onWhite = [bits, stride, width = size.width()](int y, const Color32* in) {
        auto* o = reinterpret_cast<Color32*>(bits + stride * y);
        for (int x = 0; x < width; ++x) {
            const int a = AlphaOf32(in[x]);
            // This is compositing over white with rounding. An opaque pixel (a = 255) keeps its
            // value c. A fully transparent one (a = 0) becomes 255, which is white. Black at a =
            // 128 gives 255 - (255*128 + 127)/255 = 255 - 128 = 127.
            auto over = [a](int c) { return 255 - ((255 - c) * a + 127) / 255; };
            o[x] = MakeColor32(255, over(RedOf32(in[x])), over(GreenOf32(in[x])),
                               over(BlueOf32(in[x])));
        }
    };
    // Source rows go to the resampler 16 at a time. keepRunning is polled between bands, so Ctrl+C
    // stops within 16 source rows. With an equal size, no resampler is used, and each row is
    // composited directly and polled separately.
    constexpr int kBand = 16;
    const int h = picture.height();
    if (picture.size() == size) {
        for (int y = 0; y < h && keepRunning; ++y)
            onWhite(y, reinterpret_cast<const Color32*>(picture.constScanLine(y)));
    } else {
        // The resampler hands each finished scaled row to onWhite, which writes it straight into
        // `out` at row y.
        RowResampler resampler(picture.width(), h, size.width(), size.height(),
                               ResampleFilter::Triangle, false, onWhite);
        for (int y = 0; y < h && keepRunning; y += kBand)
            resampler.pushRows(picture.constScanLine(y), picture.bytesPerLine(),
                               std::min(kBand, h - y));
    }
    // A stopped loop leaves `out` only partly filled. The null result stands for that, and the
    // caller's StopIfCancelled then throws.
    return keepRunning ? out : QImage();
}

int runDraw(CommandContext& ctx) {
    RequirePositional(ctx, 1);
    const QString linesPath = ctx.positional[0];
    const QString output = RequirePictureOutput(ctx);
    const QCommandLineParser& p = ctx.parser;
    // --size is parsed first, so a malformed size is a usage error before any input or output is
    // checked.
    const QSize asked = p.isSet(kSize) ? parseSize(p.value(kSize)) : QSize();
    OutputTransaction tx;
    tx.addInput(linesPath);
    tx.addInput(OptionalPath(ctx, kPicture));
    AddCommonInputs(tx, ctx);
    const QString path = ReservePictureOutput(tx, ctx);
    const QString txt = OptionalPath(ctx, kTxt), html = OptionalPath(ctx, kHtml);
    // `txt` is empty when --txt is not given. WriteLines then writes nothing for it, and the empty
    // txtPath is never used.
    const QString txtPath = txt.isEmpty() ? QString() : tx.add("--txt", txt, true);
    const QString htmlPath = html.isEmpty() ? QString() : tx.add("--html", html, true);
    const VectorTargets vectors = ReserveVectorOutputs(tx, ctx);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, kDrawMode, [&ctx, &p](Workspace& w) {
        // An empty set means the default one, as the control starts with.
        if (p.isSet(kSigns))
            ApplyText(w, &Panel::SignEdit,
                      p.value(kSigns).isEmpty() ? Panel().SignEdit : p.value(kSigns));
        if (p.isSet(ctx.common.fontSize)) {
            SetRangedControl(w, QStringLiteral("--font-size (for draw)"), w.WorkFont.size,
                             &Panel::FontSizeBar5);
        }
    });
    // This runs after --set, so a long SignEdit given through --set is noted too. It is a note,
    // not an error: only the first kMaxSigns characters are used.
    if (ws.panel.SignEdit.size() > kMaxSigns)
        ctx.err << QStringLiteral("quillomat: note: the sign set has %1 characters; only the "
                                  "first %2 are used\n")
                       .arg(ws.panel.SignEdit.size())
                       .arg(kMaxSigns);
    QImage lines = loadOrFail(linesPath, ws.KeepRunning);
    // The size comes from --size, else from --picture, else from LINES. For example, lines of 400
    // x 300 with a 1600 x 1200 --picture and no --size give 1600 x 1200, and the lines are scaled
    // up.
    QSize size = asked.isValid() ? asked : lines.size();
    if (p.isSet(kPicture)) {
        OpenSourcePicture(ws, p.value(kPicture));
        if (!asked.isValid())
            size = ws.SourceBmp.image().size();
        StopIfCancelled();
    } else {
        // Without --picture, the lines file is recorded as the source file name.
        ws.SourceFileName = linesPath;
    }
    // The check is made once the size is final and before the lines are scaled. For 800 x 600,
    // that is 480000 pixels times 9, or 4320000 bytes.
    RequireMemory(ws, output, size, kDrawBytesPerPixel);
    // Only the picture's size counts here: the result is the text layer alone, and nothing shows
    // the picture under the drawing.
    ws.SourceBmp.setLayoutSize(size.width(), size.height());
    ws.AlphaMaskBmp.setLayoutSize(size.width(), size.height());
    ws.SampleBmp.setSize(10, 10);
    // The scaled image replaces the loaded one, so the unscaled copy in `lines` is released.
    lines = linesOnWhite(lines, size, ws.KeepRunning);
    StopIfCancelled();
    SetUpDrawViewForLines(ws, lines);
    // The local image is dropped before the run starts, so this reference adds nothing to the
    // run's peak memory.
    lines = QImage();

    const RunOutcome outcome = RunWithProgress(ws, ctx, StartFindDrawLines);
    StopIfNothingDrawn(ws, outcome);
    const QImage text = ModePicture(ws);
    WriteResultPicture(tx, text, path, output);
    QStringList report{
        QStringLiteral("wrote %1 (%2 x %3 pixels, %4 characters in a grid of %5 x %6)")
            .arg(output)
            .arg(text.width())
            .arg(text.height())
            .arg(ws.PlacedCount)
            .arg(ws.DrawGridCols)
            .arg(ws.DrawGridRows)};
    QStringList written{output};
    // TextPadLines and HTMLPadLines are filled by the run. With '-' as the target, they go to
    // standard output.
    WriteLines(tx, ws.TextPadLines, txt, txtPath, report, written);
    WriteLines(tx, ws.HTMLPadLines, html, htmlPath, report, written);
    WriteVectorOutputs(ws, tx, vectors, report, written);
    return FinishRun(ctx, tx, outcome, written, report);
}

const bool registered = RegisterCommand(
    {"draw", "draw LINES -o OUT",
     "text draw: drawn lines turned into the characters that match them", kHelp,
     [](QCommandLineParser& p) {
         p.addOptions({kSize, kPicture, kSigns, kTxt, kHtml, EmfOption(), SvgOption()});
     },
     runDraw});

} // namespace
} // namespace quill::cli
