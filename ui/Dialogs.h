#pragma once
// Every question the window asks the user goes through this interface, so that tests script the
// answers and never block on a real dialog. The program gives the window a QtDialogs.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quill::ui {

struct FileRequest {
    QString title;
    QString folder;        // where the dialog opens
    QString fileName;      // proposed name (without folder), may be empty
    QStringList filters;   // "JPEG picture (*.jpg *.jpeg)", ...
    int filterIndex = 0;   // the filter selected at the start
    QString defaultSuffix; // added to a typed name without extension ("txt"), may be empty
};

struct FileAnswer {
    QString path;        // empty: the user cancelled
    int filterIndex = 0; // the filter the user left selected
    bool cancelled() const { return path.isEmpty(); }
};

enum class MessageKind { Information, Warning, Error };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual FileAnswer openFile(QWidget* parent, const FileRequest& request) = 0;
    // A name to save under; the dialog itself asks before replacing an existing file.
    virtual FileAnswer saveFile(QWidget* parent, const FileRequest& request) = 0;
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual std::optional<QString> textInput(QWidget* parent, const QString& title,
                                             const QString& prompt, const QString& value) = 0;
    virtual std::optional<QColor> colour(QWidget* parent, const QColor& initial,
                                         const QString& title) = 0;
    virtual std::optional<QFont> font(QWidget* parent, const QFont& initial,
                                      const QString& title) = 0;
    virtual void message(QWidget* parent, const QString& title, const QString& text,
                         MessageKind kind = MessageKind::Information) = 0;
};

// A message as its box shows it: each line starts with a capital letter. Many texts start in
// lower case because they also go after a file name ("photo.png: cannot be read"); a line that
// starts with a file name or a path (a first word with a dot, a slash or a colon) stays as it is.
QString SentenceCase(const QString& message);

// The toolkit's own dialogs.
// Where a file dialog opens: the folder of the last file chosen in one, else the folder the
// command asks for, else the home folder; only a folder that exists (the file dialog takes a
// missing one's name for a file name).
QString DialogStartFolder(const QString& lastFolder, const QString& requested);

class QtDialogs : public Dialogs {
  public:
    FileAnswer openFile(QWidget* parent, const FileRequest& request) override;
    FileAnswer saveFile(QWidget* parent, const FileRequest& request) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> textInput(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& value) override;
    std::optional<QColor> colour(QWidget* parent, const QColor& initial,
                                 const QString& title) override;
    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& title) override;
    void message(QWidget* parent, const QString& title, const QString& text,
                 MessageKind kind) override;

  private:
    FileAnswer runFileDialog(QWidget* parent, const FileRequest& request, bool save);
    QString lastFolder_; // of the last file chosen in a file dialog
};

// For runs with nobody at the screen (checks from outside, benchmarks): every question is
// answered "cancel" and messages are dropped, since the window writes each one to the terminal.
class UnattendedDialogs : public Dialogs {
  public:
    FileAnswer openFile(QWidget*, const FileRequest&) override { return {}; }
    FileAnswer saveFile(QWidget*, const FileRequest&) override { return {}; }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> textInput(QWidget*, const QString&, const QString&,
                                     const QString&) override {
        return std::nullopt;
    }
    std::optional<QColor> colour(QWidget*, const QColor&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override {
        return std::nullopt;
    }
    void message(QWidget*, const QString&, const QString&, MessageKind) override {}
};

} // namespace quill::ui
