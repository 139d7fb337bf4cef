#pragma once
// The source reduced to one pixel per grid cell (CellBmp) for the ASCII and block engines.
// A picture opened for cells (OpenPictureForCells) is decoded on a worker thread while the
// engine measures its characters, and the engine takes the rows as they are done; the
// reduction of the decoded rows is done by whichever of the two threads is free. A raster in
// memory is reduced at once. Both give the same pixels: ResampleBitmap32's.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engines/CellGrid.h"
#include "raster/Resample.h"
#include "workspace/Workspace.h"

namespace quill {

// GridCols x GridRows: the target's size over its font's M box, rounded. False for an empty grid.
bool SetCellGrid(Workspace& ws, const Raster& target);
// The same for a given box.
bool SetCellGrid(Workspace& ws, const Raster& target, QSize box);
// The block engine's grid (BlockGridSize) for a given box. False for an empty grid.
bool SetBlockGrid(Workspace& ws, const Raster& target, QSize box);

class CellReduction {
  public:
    // Reduces `source` to cols x rows into ws.CellBmp. An empty source with a picture opened for
    // cells in the workspace means that picture's file.
    CellReduction(Workspace& ws, const Raster& source, int cols, int rows);
    // Stops a reduction still running and waits for the worker.
    ~CellReduction();
    CellReduction(const CellReduction&) = delete;
    CellReduction& operator=(const CellReduction&) = delete;

    // Row y of CellBmp once it is finished (helping with the reduction meanwhile).
    const Color32* row(int y);
    // Waits for every row. Throws RunRefused when the picture file turned out to be damaged.
    void finish();

  private:
    void decode();
    // Feeds the decoded rows waiting in the ring to the resampler. Without `wait` it does
    // nothing when the other thread is at it.
    void reduceWaiting(bool wait);

    static constexpr int kRingRows = 64;  // decoded rows waiting for the resampler, at most
    static constexpr int kBatchRows = 16; // rows handed over at a time

    Workspace& ws_;
    std::unique_ptr<RowResampler> resampler_;
    std::unique_ptr<Color32[]> ring_; // kRingRows source rows
    int sourceWidth_ = 0;
    std::thread worker_;
    std::mutex resampling_; // held while rows go into the resampler; taken before mutex_
    std::mutex mutex_;      // guards the counters below
    std::condition_variable changed_;
    int decoded_ = 0; // source rows in the ring so far (all time)
    int reduced_ = 0; // source rows taken from the ring
    int done_ = 0;    // finished rows of the result
    bool decodeEnded_ = false;
    bool ended_ = false;         // the worker has stopped, with or without an error
    bool stop_ = false;          // asked to stop early
    bool engineWaiting_ = false; // the engine takes rows: it does the reducing meanwhile
    QString error_;
};

} // namespace quill
