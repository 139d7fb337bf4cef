#pragma once
// What the command line prints can hold the user's own text (file names, arguments, project
// names), and control characters in it would act on the terminal: an ESC starts a sequence that
// can rewrite the screen, a line break makes one name look like two. They are printed escaped.
#include <QIODevice>
#include <QString>

namespace quill::cli {

// `text` with its control characters (C0, DEL, C1) as "\n", "\r", "\t" or "\xHH"; with
// `keepLineBreaks`, "\n" stays a line break.
QString EscapeControls(const QString& text, bool keepLineBreaks);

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
