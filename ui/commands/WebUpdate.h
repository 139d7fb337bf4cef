#pragma once
// The web update, in a safe form: it reads a product information file over HTTPS, compares the
// version there with the program's own and, when the user asks, downloads the new file to a name
// the user chose. The download is checked against the SHA-256 the product file gives, capped in
// size, written atomically, never made executable and never run: installing it stays the user's
// (or the package manager's) decision.
//
// The product file is plain text, one "key=value" per line ('#' starts a comment):
//   product=Quillomat Pro 4
//   version=4.3.1.41
//   file=QuillomatPro4_4.3.1_amd64.deb
//   url=https://downloads.example.org/QuillomatPro4_4.3.1_amd64.deb
//   sha256=<64 hexadecimal digits>
#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;

namespace quill {
class AtomicFile;
class Workspace;
} // namespace quill

namespace quill::ui {

// The settings value that names the product file's address (empty: no update source is set).
inline constexpr const char* kUpdateAddressKey = "Update Address";
// The most a product file and a download may hold.
inline constexpr qint64 kMaxProductFileBytes = 64 * 1024;
inline constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;

enum WebUpdateMessageKey : int {
    kMsgNoUpdateSource = 395,      // %1 the settings file
    kMsgNotHttps = 396,            // %1 address
    kMsgNotAWebAddress = 397,      // %1 address
    kMsgRedirectRefused = 398,     // %1 address, %2 where it led
    kMsgProductFileTooLarge = 399, // %1 address, %2 bytes
    kMsgProductFieldMissing = 400, // %1 address, %2 field
    kMsgBadChecksumField = 401,    // %1 address
    kMsgBadFileName = 402,         // %1 address
    kMsgDownloadTooLarge = 403,    // %1 address, %2 bytes
    kMsgChecksumMismatch = 404,    // %1 address, %2 the download's, %3 the product file's
    kMsgNetworkError = 405,        // %1 address, %2 the reason
    kMsgUpToDate = 406,            // %1 version
    kMsgUpdateSaved = 407,         // %1 file
    kMsgFileCaption = 408,         // the caption of the row of the file offered
};

struct ProductInfo {
    QString product, version, fileName, sha256;
    QUrl url;
};

// The product file's fields, or "" and `error` set (a missing field, an address that is not
// HTTPS, a checksum that is not 64 hexadecimal digits, a file name that leaves nothing once its
// folders are taken off).
ProductInfo ParseProductInfo(const QByteArray& text, const QUrl& from, const Workspace& ws,
                             QString* error);
// A file name as the server gives it, reduced to its last part ("../x" and "a\\b/x" give "x");
// "" when nothing usable is left.
QString BareFileName(const QString& name);
// Whether dotted version `available` is newer than `installed` ("4.3.0.40").
bool IsNewerVersion(const QString& available, const QString& installed);
// "" for an HTTPS address, else why it is refused.
QString RefusedAddress(const QUrl& address, const Workspace& ws);

class WebUpdate : public QObject {
    Q_OBJECT

  public:
    // Messages come in the language of `ws`.
    WebUpdate(const Workspace& ws, QObject* parent = nullptr);
    ~WebUpdate() override;

    // Certificates trusted besides the system's (a test server's own).
    void setExtraCertificates(const QList<QSslCertificate>& certificates);

    // Reads the product file; ends with infoArrived or failed.
    void check(const QUrl& productFile);
    // Downloads the file the product file names to `target`; ends with downloaded or failed.
    void download(const ProductInfo& info, const QString& target);
    // Stops what is going; the download's partial file is removed. Ends with failed("").
    void cancel();
    bool running() const { return reply_ != nullptr; }

  signals:
    void infoArrived(const quill::ui::ProductInfo& info);
    void progress(qint64 done, qint64 total);
    void downloaded(const QString& path);
    // Why it stopped, naming the address or the file; "" when cancelled.
    void failed(const QString& message);

  private:
    QNetworkReply* get(const QUrl& address);
    void finishCheck();
    void takeData();
    void finishDownload();
    void stop(const QString& message);

    const Workspace& ws_;
    QNetworkAccessManager* network_;
    QList<QSslCertificate> extra_;
    QPointer<QNetworkReply> reply_;
    QByteArray info_;
    ProductInfo pending_;
    QString target_;
    std::unique_ptr<AtomicFile> file_;
    std::unique_ptr<QCryptographicHash> hash_;
    qint64 received_ = 0;
    QString refused_; // why the reply was stopped from here
    bool cancelled_ = false;
};

} // namespace quill::ui

Q_DECLARE_METATYPE(quill::ui::ProductInfo)
