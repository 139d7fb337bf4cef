#pragma once
// The File menu's save commands: the picture (Save1), the metafile, an SVG page, the text rows
// (Savetext1) and the HTML page (SaveHTML1). Each asks for a name, writes through the output
// library and reports any failure in a message that names the file; none throws.
#include <QString>
#include <QStringList>

#include "ui/Dialogs.h"
#include "ui/Document.h"

#include <functional>

class QWidget;

namespace quill::ui {

class StatusBar;

class SaveCommands {
  public:
    SaveCommands(Document& doc, Dialogs& dialogs, QWidget* parent)
        : doc_(doc), dialogs_(dialogs), parent_(parent) {}
    // Where a save is told while it goes on.
    void setStatusBar(StatusBar* status) { status_ = status; }

    void savePicture();
    // The picture of the active mode written to `path` as Save picture writes it, the format by
    // the extension (.png, .jpg or .jpeg, .bmp); "" or the message. For scripted saves.
    [[nodiscard]] QString savePictureTo(const QString& path);
    // The filter of an extension, or -1 for one that is no picture type we write.
    static int pictureFilterOf(const QString& path);
    void saveAsMetaFile();
    void saveAsSVG();
    void saveText();
    void saveHTML();

    // Whether the active mode has something each command can save: a command with nothing to
    // save is disabled, and says so before any dialog when it is called all the same.
    bool hasPicture() const;
    bool hasVectorPicture() const;
    bool hasText() const;
    bool hasHTML() const;

    // The dialogs' filters, in the order of their indexes.
    static QStringList pictureFilters();
    static QStringList metaFileFilters();
    static QStringList svgFilters();
    static QStringList textFilters();

  private:
    FileAnswer askName(const QStringList& filters, int filterIndex, const QString& suffix);
    bool mayReplace(const QString& confirmed, const QString& target);
    void report(const QString& error);
    QString writePicture(const QString& name, int filterIndex);
    void saveLines(int filterIndex, const QString& suffix,
                   QString (*save)(const Workspace&, const QString&), bool has);
    // Says why there is nothing to save; false then.
    bool somethingToSave(bool has, int messageKey);
    // Writes with `write`, telling the status panel, and reports what failed.
    void writeTold(const QString& target, const std::function<QString()>& write);

    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    StatusBar* status_ = nullptr;
};

} // namespace quill::ui
