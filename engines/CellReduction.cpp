/*
 * Sets the workspace's cell grid and reduces the source to one pixel per cell in ws.CellBmp. A
 * raster in memory is resampled whole; with an empty source and an open picture stream, rows are
 * decoded in batches into a ring buffer and pushed through a row resampler, which writes finished
 * rows straight into CellBmp's bits. A cleared KeepRunning unwinds the decoding, and a decode
 * error becomes RunRefused.
 */
#include "engines/CellReduction.h"

#include <cstring>
#include <memory>

#include "raster/PictureStream.h"
#include "workspace/RunProtocol.h"

namespace quill {

namespace {
// Thrown from the batch callback to leave readRowsInto on cancel; only the constructor catches it.
struct Stopped {};
} // namespace

bool SetCellGrid(Workspace& ws, const Raster& target, QSize box) {
    const QSize grid = CellGridSize(target, box);
    ws.GridCols = grid.width();
    ws.GridRows = grid.height();
    return ws.GridCols > 0 && ws.GridRows > 0;
}

bool SetBlockGrid(Workspace& ws, const Raster& target, QSize box) {
    const QSize grid = BlockGridSize(target, box);
    ws.GridCols = grid.width();
    ws.GridRows = grid.height();
    return ws.GridCols > 0 && ws.GridRows > 0;
}

bool SetCellGrid(Workspace& ws, const Raster& target) {
    return SetCellGrid(ws, target, MBox(target));
}

CellReduction::CellReduction(Workspace& ws, const Raster& source, int cols, int rows) : ws_(ws) {
    if (!source.isEmpty() || !ws.SourceStream) {
        ws.CellBmp = source;
        ResampleBitmap32(ws.CellBmp, cols, rows);
        return;
    }
    PictureStream& stream = *ws.SourceStream;
    ws.CellBmp.font = source.font;
    ws.CellBmp.setSize(cols, rows);
    if (ws.CellBmp.isEmpty())
        throw std::bad_alloc();
    QImage& cells = ws.CellBmp.image();
    uchar* bits = cells.bits();
    const qsizetype stride = cells.bytesPerLine();
    const int width = stream.size().width();
    // One batch of decoded rows; a batch may start anywhere in it and wrap around.
    constexpr int kRingRows = PictureStream::kBatchRows;
    // Decoded row y lives in ring slot y % kRingRows.
    const auto ring = std::make_unique_for_overwrite<Color32[]>(std::size_t(width) * kRingRows);
    RowResampler resampler(width, stream.size().height(), cols, rows, ResampleFilter::Lanczos3,
                           !stream.hasAlpha(), [bits, stride, cols](int y, const Color32* row) {
                               // Output rows start at y * stride because CellBmp's lines may be
                               // padded past cols * 4 bytes.
                               std::memcpy(bits + y * stride, row, std::size_t(cols) * 4);
                           });
    QString error;
    try {
        error = stream.readRowsInto(
            [&](int y) { return ring.get() + std::size_t(y % kRingRows) * width; },
            [&](int first, int count) {
                // A batch that wraps past the ring's end is pushed as two runs: if the ring held
                // 16 rows, first 14 and count 5 push rows 14..15, then slots 0..2.
                while (count > 0) {
                    const int slot = first % kRingRows;
                    const int run = std::min(count, kRingRows - slot);
                    resampler.pushRows(
                        reinterpret_cast<const uchar*>(ring.get() + std::size_t(slot) * width),
                        qsizetype(width) * 4, run);
                    first += run;
                    count -= run;
                }
                if (!ws.KeepRunning)
                    throw Stopped{};
            });
    } catch (const Stopped&) {
        // Cancelled: rows the resampler had not reached stay as setSize left them, and no error is
        // reported.
        return;
    }
    if (!error.isEmpty())
        throw RunRefused(error);
}

} // namespace quill
