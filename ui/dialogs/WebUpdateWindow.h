#pragma once
// Tools > Web update: the product, the file, the version on the server and this program's, two
// status lines, a gauge of its own and the Download and Close buttons. Download asks where to
// save the file; nothing downloaded is ever run. The window's Close cancels only its own
// transfer: it shares no gauge and no cancel flag with a run.
#include <QDialog>
#include <QUrl>

#include "ui/Dialogs.h"
#include "ui/commands/WebUpdate.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quill {
class Workspace;
}

namespace quill::ui {

class WebUpdateWindow : public QDialog {
    Q_OBJECT

  public:
    // `productFile` empty: the window says that no update source is set (`settingsFile` names
    // where to set one).
    WebUpdateWindow(const Workspace& ws, Dialogs& dialogs, const QUrl& productFile,
                    const QString& settingsFile, QWidget* parent);

    WebUpdate& webUpdate() { return *update_; }
    QPushButton* downloadButton() const { return download_; }
    QProgressBar* gauge() const { return gauge_; }
    QString status() const;
    // Starts the check (the window's opening does it once it is shown).
    void check();
    void StartDownload();

  private:
    void AfterGetInfo(const ProductInfo& info);
    void setStatus(const QString& line1, const QString& line2);

    const Workspace& ws_;
    Dialogs& dialogs_;
    QUrl productFile_;
    QString settingsFile_;
    WebUpdate* update_;
    ProductInfo info_;
    QLabel* values_[4] = {};
    QLabel* status1_ = nullptr;
    QLabel* status2_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QPushButton* download_ = nullptr;
};

} // namespace quill::ui
