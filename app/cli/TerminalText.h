#pragma once
// What the command line prints can hold the user's own text: it is printed with its control
// characters escaped (raster/ControlText.h).
#include <QIODevice>
#include <QString>

#include "raster/ControlText.h"

namespace quill::cli {

using quill::EscapeControls;

// A device that escapes the control characters of what is written to it, line breaks and tabs
// excepted, and passes the rest on to `target` (UTF-8 text).
class ControlEscapingDevice : public QIODevice {
  public:
    explicit ControlEscapingDevice(QIODevice& target);

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    QIODevice& target_;
    bool pendingC2_ = false; // the last byte written was 0xC2, the lead byte of a C1 control
};

} // namespace quill::cli
