#include "engines/CellReduction.h"

#include <cstring>
#include <utility>

#include "workspace/RunProtocol.h"

namespace quill {

namespace {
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
        done_ = rows;
        ended_ = true;
        return;
    }
    const PictureStream& stream = *ws.SourceStream;
    ws.CellBmp.font = source.font;
    ws.CellBmp.setSize(cols, rows);
    if (ws.CellBmp.isEmpty())
        throw std::bad_alloc();
    QImage& cells = ws.CellBmp.image();
    uchar* bits = cells.bits();
    const qsizetype stride = cells.bytesPerLine();
    sourceWidth_ = stream.size().width();
    // Not cleared: every slot is written before it is read.
    ring_ = std::make_unique_for_overwrite<Color32[]>(std::size_t(sourceWidth_) * kRingRows);
    // The worker starts decoding while the resampler's tables are made (a millisecond or two);
    // it reduces nothing before they are there.
    std::unique_lock hold(resampling_);
    worker_ = std::thread([this] { decode(); });
    try {
        resampler_ = std::make_unique<RowResampler>(
            sourceWidth_, stream.size().height(), cols, rows, ResampleFilter::Lanczos3,
            !stream.hasAlpha(), [this, bits, stride, cols](int y, const Color32* row) {
                std::memcpy(bits + y * stride, row, std::size_t(cols) * 4);
                std::lock_guard lock(mutex_);
                done_ = y + 1;
                changed_.notify_all();
            });
    } catch (...) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            changed_.notify_all();
        }
        hold.unlock();
        worker_.join();
        throw;
    }
}

CellReduction::~CellReduction() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    if (worker_.joinable())
        worker_.join();
}

void CellReduction::reduceWaiting(bool wait) {
    std::unique_lock hold(resampling_, std::defer_lock);
    if (wait)
        hold.lock();
    else if (!hold.try_lock())
        return;
    for (;;) {
        int next = 0, count = 0;
        {
            std::lock_guard lock(mutex_);
            if (reduced_ == decoded_ || stop_)
                return;
            next = reduced_;
            // The waiting rows up to the end of the ring: they lie one after the other.
            count = std::min(decoded_ - reduced_, kRingRows - next % kRingRows);
        }
        // The decoder never writes a slot that has not been taken yet.
        resampler_->pushRows(reinterpret_cast<const uchar*>(
                                 ring_.get() + std::size_t(next % kRingRows) * sourceWidth_),
                             qsizetype(sourceWidth_) * 4, count);
        std::lock_guard lock(mutex_);
        reduced_ = next + count;
        changed_.notify_all();
    }
}

void CellReduction::decode() {
    QString error;
    try {
        // The rows are decoded straight into the ring. A slot is handed out once the row that
        // held it has gone into the resampler.
        const auto place = [this](int y) {
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock,
                              [&] { return stop_ || y - reduced_ < kRingRows || !engineWaiting_; });
                if (stop_)
                    throw Stopped{};
                if (y - reduced_ < kRingRows)
                    return ring_.get() + std::size_t(y % kRingRows) * sourceWidth_;
                // The ring is full and the engine no longer takes rows: make room.
                lock.unlock();
                reduceWaiting(true);
                lock.lock();
            }
        };
        const auto placed = [this](int first, int count) {
            {
                std::lock_guard lock(mutex_);
                decoded_ = first + count;
                changed_.notify_all();
                // Once the engine waits for rows it reduces them while this thread decodes;
                // before that (it is measuring characters) and after it (it has all its rows)
                // this thread does both.
                if (decoded_ - reduced_ < kBatchRows || engineWaiting_)
                    return;
            }
            reduceWaiting(false);
        };
        error = ws_.SourceStream->readRowsInto(place, placed);
        if (error.isEmpty())
            reduceWaiting(true);
    } catch (const Stopped&) {
    } catch (const std::bad_alloc&) {
        error =
            QStringLiteral("%1: not enough memory to reduce the picture").arg(ws_.SourceFileName);
    } catch (const std::exception& e) {
        error = QStringLiteral("%1: %2").arg(ws_.SourceFileName, QString::fromLocal8Bit(e.what()));
    }
    std::lock_guard lock(mutex_);
    error_ = error;
    decodeEnded_ = true;
    ended_ = true;
    changed_.notify_all();
}

const Color32* CellReduction::row(int y) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            engineWaiting_ = true;
            changed_.wait(lock, [&] {
                return done_ > y || decoded_ - reduced_ >= kBatchRows || decodeEnded_;
            });
            if (done_ > y)
                break;
            if (decodeEnded_ && decoded_ == reduced_ && done_ <= y) {
                lock.unlock();
                finish();
                throw RunRefused(
                    QStringLiteral("%1: the picture ended early").arg(ws_.SourceFileName));
            }
        }
        reduceWaiting(true);
    }
    return std::as_const(ws_.CellBmp).row(y);
}

void CellReduction::finish() {
    {
        std::unique_lock lock(mutex_);
        engineWaiting_ = false; // the worker reduces what is left
        changed_.notify_all();
        changed_.wait(lock, [&] { return ended_; });
    }
    if (worker_.joinable())
        worker_.join();
    if (!error_.isEmpty())
        throw RunRefused(error_);
}

} // namespace quill
