#pragma once
// Opening the sources: File > New picture and Text > New text with their dialogs, the files
// named on the command line or reopened at start-up, and the text viewer. A file that opened goes
// on its recent list in the profile; a file that did not is reported, naming it, and the work
// stays as it was.
#include <QString>
#include <functional>

#include "persist/Profile.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill::ui {

class StatusBar;

class OpenCommands {
  public:
    // `activated` runs after each of the window's own dialogs (the activation steps).
    OpenCommands(Document& doc, Dialogs& dialogs, QWidget* parent, std::function<void()> activated);

    // The profile whose recent lists the opened files go on (none until start-up has read it).
    void setProfile(Profile* profile) { profile_ = profile; }
    // Where reading a file is told while it goes on (none in tests that do not look).
    void setStatusBar(StatusBar* status) { status_ = status; }
    // Called once a file has gone on its recent list.
    void setOpened(std::function<void()> opened) { opened_ = std::move(opened); }

    // False, with the message shown, when the file cannot be opened.
    bool openPicture(const QString& path);
    bool readText(const QString& path);
    void chooseNewPicture();
    void chooseNewText();
    void showTextViewer();

  private:
    void report(const QString& message);

    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    std::function<void()> activated_;
    Profile* profile_ = nullptr;
    std::function<void()> opened_;
    StatusBar* status_ = nullptr;
};

} // namespace quill::ui
