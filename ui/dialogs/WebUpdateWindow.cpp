/*
 * Shows a product's name, file and version from a remote product file beside this program's
 * version, and saves a newer file where the user chooses. check() asks WebUpdate for the product
 * file, and its infoArrived signal reaches AfterGetInfo, which stores info_ and enables Download
 * only for a newer version. StartDownload asks Dialogs for a path, then hands info_ and that path
 * to WebUpdate::download. The progress, downloaded and failed signals drive the gauge, the two
 * status lines and the Download button. info_ is the state the info step leaves for the download;
 * while its url is empty, Download stays inert.
 */
#include "ui/dialogs/WebUpdateWindow.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/dialogs/AboutWindow.h"
#include "workspace/Workspace.h"

namespace quill::ui {

namespace {
// The language's dialog texts of the window: 280.. (product, installed, available, date, press
// Download, Download, Close, the header, checking, info arrived, compared, new version, complete,
// downloading).
enum DialogKey {
    kProduct = 280,
    kInstalled = 281,
    kAvailable = 282,
    kPressDownload = 284,
    kDownload = 285,
    kClose = 286,
    kHeader = 287,
    kChecking = 288,
    kInfoArrived = 289,
    kCompared = 290,
    kNewVersion = 291,
    kComplete = 292,
    kDownloading = 293,
};
} // namespace

WebUpdateWindow::WebUpdateWindow(const Workspace& ws, Dialogs& dialogs, const QUrl& productFile,
                                 const QString& settingsFile, QWidget* parent)
    : QDialog(parent), ws_(ws), dialogs_(dialogs), productFile_(productFile),
      settingsFile_(settingsFile), update_(new WebUpdate(ws, this)) {
    setObjectName(QStringLiteral("WebUpdateWindow"));
    setWindowTitle(ws.LangText(255));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Closing destroys the window, so the pointer from webUpdate() and the widget getters must not
    // be used after Close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Every child below is placed by absolute geometry with no layout, so the size is fixed to
    // keep them in view.
    setFixedSize(360, 290);
    auto* box = new QGroupBox(this);
    box->setGeometry(8, 8, 343, 195);
    auto* header = new QLabel(QLatin1Char(' ') + ws.LangText(kHeader) + QLatin1Char(' '), box);
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSize(10);
    header->setFont(bold);
    header->setStyleSheet(QStringLiteral("color: #454545"));
    header->setGeometry(11, 2, 300, 18);
    // captions, tops and values_ share an index: 0 product, 1 file name, 2 available version, 3
    // installed version. AfterGetInfo fills 0 to 2 in that order.
    const int captions[] = {kProduct, kMsgFileCaption, kAvailable, kInstalled};
    const int tops[] = {24, 40, 78, 94};
    for (int i = 0; i < 4; ++i) {
        const QString caption = ws.LangText(captions[i]);
        auto* label = new QLabel(caption + QLatin1Char(':'), box);
        label->setGeometry(15, tops[i], 160, 16);
        values_[i] = new QLabel(box);
        values_[i]->setGeometry(180, tops[i], 155, 16);
    }
    // The installed version never changes, so it is set once here and AfterGetInfo leaves it
    // alone.
    values_[3]->setText(QLatin1String(kProgramVersion));
    status1_ = new QLabel(box);
    status1_->setObjectName(QStringLiteral("WebUpdateStatus1"));
    status1_->setFont(bold);
    status1_->setStyleSheet(QStringLiteral("color: #454545"));
    status1_->setGeometry(15, 120, 320, 18);
    status2_ = new QLabel(box);
    status2_->setObjectName(QStringLiteral("WebUpdateStatus2"));
    // Two lines of room: a message names an address or a file.
    status2_->setGeometry(15, 138, 320, 30);
    status2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status2_->setWordWrap(true);
    // The gauge starts at 0 to 100. progress switches its range to kilobytes, and downloaded and
    // failed set it back to 0 to 100 at zero.
    gauge_ = new QProgressBar(box);
    gauge_->setGeometry(8, 170, 326, 16);
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setTextVisible(false);
    download_ = new QPushButton(ws.LangText(kDownload), this);
    download_->setGeometry(83, 212, 90, 25);
    download_->setCursor(Qt::PointingHandCursor);
    download_->setEnabled(false);
    auto* close = new QPushButton(ws.LangText(kClose), this);
    close->setGeometry(183, 212, 90, 25);
    close->setCursor(Qt::PointingHandCursor);
    connect(download_, &QPushButton::clicked, this, &WebUpdateWindow::StartDownload);
    // Any running check or download is cancelled before the window closes and deletes itself.
    connect(close, &QPushButton::clicked, this, [this] {
        update_->cancel();
        this->close();
    });

    connect(update_, &WebUpdate::infoArrived, this, &WebUpdateWindow::AfterGetInfo);
    connect(update_, &WebUpdate::progress, this, [this](qint64 done, qint64 total) {
        // The gauge counts in kilobytes, so that a large file stays within its range.
        gauge_->setMaximum(total > 0 ? int(std::max<qint64>(1, total / 1024)) : 0);
        gauge_->setValue(int(done / 1024));
    });
    connect(update_, &WebUpdate::downloaded, this, [this](const QString& path) {
        gauge_->setMaximum(100);
        gauge_->setValue(0);
        // Download stays off after success, so the same file is not fetched twice.
        setStatus(ws_.LangText(kComplete), ws_.LangText(kMsgUpdateSaved).arg(path));
        download_->setEnabled(false);
    });
    connect(update_, &WebUpdate::failed, this, [this](const QString& message) {
        gauge_->setMaximum(100);
        gauge_->setValue(0);
        setStatus({}, message);
        download_->setEnabled(!info_.url.isEmpty());
    });
}

QString WebUpdateWindow::status() const { return status1_->text() + '\n' + status2_->text(); }

void WebUpdateWindow::setStatus(const QString& line1, const QString& line2) {
    status1_->setText(line1);
    status2_->setText(line2);
    // The tooltip holds the whole text when it wraps past the label's two lines.
    status2_->setToolTip(line2);
}

void WebUpdateWindow::check() {
    // Nothing is requested and Download stays disabled. The message takes the settings file name
    // as its argument.
    if (productFile_.isEmpty()) {
        setStatus({}, ws_.LangText(kMsgNoUpdateSource).arg(settingsFile_));
        return;
    }
    setStatus({}, ws_.LangText(kChecking) + QStringLiteral("..."));
    update_->check(productFile_);
}

void WebUpdateWindow::AfterGetInfo(const ProductInfo& info) {
    // info_ is stored before anything else, so that StartDownload and the failed handler see this
    // product's url.
    info_ = info;
    gauge_->setValue(0);
    values_[0]->setText(info.product);
    values_[1]->setText(info.fileName);
    values_[2]->setText(info.version);
    if (IsNewerVersion(info.version, QLatin1String(kProgramVersion))) {
        setStatus(ws_.LangText(kNewVersion), ws_.LangText(kPressDownload));
        download_->setEnabled(true);
    } else {
        setStatus(ws_.LangText(kInfoArrived), ws_.LangText(kMsgUpToDate).arg(info.version));
        download_->setEnabled(false);
    }
}

void WebUpdateWindow::StartDownload() {
    // StartDownload is public, so it checks for itself that a product's info has arrived and that
    // no transfer is running.
    if (info_.url.isEmpty() || update_->running())
        return;
    FileRequest request;
    request.title = ws_.LangText(kDownload);
    // When the workspace has no documents folder, the save dialog opens in the home folder.
    request.folder = ws_.DocumentsDir.isEmpty() ? QDir::homePath() : ws_.DocumentsDir;
    request.fileName = info_.fileName;
    request.filters = {QStringLiteral("All files (*)")};
    const FileAnswer answer = dialogs_.saveFile(this, request);
    // Cancelling the save dialog leaves the status and the enabled Download button as they were.
    if (answer.cancelled())
        return;
    // Disabled before the transfer starts so a second click cannot start another. downloaded keeps
    // it off, and failed decides again.
    download_->setEnabled(false);
    setStatus({}, QStringLiteral("%1: %2").arg(ws_.LangText(kDownloading), info_.fileName));
    update_->download(info_, answer.path);
}

} // namespace quill::ui
