#pragma once
// A picture read one row at a time, top to bottom, so that it can be reduced while it is
// decoded and is never held whole. JPEG files in colour or grey are decoded
// row by row; every other picture is read whole by LoadPicture and then handed out by rows.
// Either way the rows are exactly the pixels LoadPicture gives for the same file, and the
// errors are its messages.
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "raster/Color.h"

namespace quill {

class PictureStream {
  public:
    using RowSink = std::function<void(int y, const Color32* row)>;

    // Reads the header (or, for formats that are not streamed, the whole picture). Returns null
    // and sets `error` when the file cannot be read as a picture.
    static std::unique_ptr<PictureStream> Open(const QString& path, QString& error);
    virtual ~PictureStream() = default;

    const QString& path() const { return path_; }
    QSize size() const { return size_; }
    bool hasAlpha() const { return hasAlpha_; }
    // Whether the rows are decoded as they are read (false: the picture is already in memory).
    virtual bool decodesRows() const = 0;

    // Hands every row in order to `sink` (ARGB32, alpha 255 where the picture has none). Returns
    // an empty string, or a message naming the file when its data turn out to be damaged; the
    // rows handed out before that are then not to be used. Reading again starts afresh.
    [[nodiscard]] QString readRows(const RowSink& sink);

    // The same rows decoded straight into memory the caller gives, without a copy where the
    // format allows: `place(y)` says where row y (width pixels) goes, and `placed(first, count)`
    // tells when rows first..first+count-1 are there. At most kBatchRows rows are placed before
    // they are announced, and a row may be asked for again if a batch came out short.
    using RowPlace = std::function<Color32*(int y)>;
    using RowsPlaced = std::function<void(int first, int count)>;
    static constexpr int kBatchRows = 16;
    virtual QString readRowsInto(const RowPlace& place, const RowsPlaced& placed) = 0;

  protected:
    QString path_;
    QSize size_;
    bool hasAlpha_ = false;
};

} // namespace quill
