/*
 * Checks for and downloads an update over HTTPS. check fetches a small product file of key=value
 * lines, capped at kMaxProductFileBytes, and finishCheck parses it into a ProductInfo sent by
 * infoArrived. download streams the named file into an AtomicFile while hashing it with SHA-256.
 * finishDownload commits the file only when the sum matches, then emits downloaded. One reply at a
 * time is kept in reply_; any failure is stored in refused_ or read from the reply, and every path
 * ends in stop, which emits failed with an empty message after cancel.
 */
#include "ui/commands/WebUpdate.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>

#include "raster/SaveFile.h"
#include "workspace/Messages.h"
#include "workspace/Workspace.h"

namespace quill::ui {

// Keeps only the last part of the path once backslashes are turned into slashes: "
// ..\dir\setup.exe " gives "setup.exe". An empty part, ".", "..", or any control character gives
// "", which callers refuse.
QString BareFileName(const QString& name) {
    QString path = name.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString last = path.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return {};
    for (const QChar c : last)
        if (c.category() == QChar::Other_Control)
            return {};
    return last;
}

QString RefusedAddress(const QUrl& address, const Workspace& ws) {
    if (!address.isValid() || address.host().isEmpty())
        return ws.LangText(kMsgNotAWebAddress).arg(address.toString());
    if (address.scheme() != QLatin1String("https"))
        return ws.LangText(kMsgNotHttps).arg(address.toDisplayString());
    return {};
}

ProductInfo ParseProductInfo(const QByteArray& text, const QUrl& from, const Workspace& ws,
                             QString* error) {
    ProductInfo info;
    QString url;
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("product"))
            info.product = value;
        else if (key == QLatin1String("version"))
            info.version = value;
        else if (key == QLatin1String("file"))
            info.fileName = value;
        else if (key == QLatin1String("url"))
            url = value;
        else if (key == QLatin1String("sha256"))
            info.sha256 = value.toLower();
    }
    auto fail = [error](const QString& why) {
        *error = why;
        return ProductInfo{};
    };
    // All five fields are required, and the message names the first one that is missing, in this
    // order.
    for (const auto& [value, name] :
         {std::pair{info.product, "product"}, std::pair{info.version, "version"},
          std::pair{info.fileName, "file"}, std::pair{url, "url"},
          std::pair{info.sha256, "sha256"}})
        if (value.isEmpty())
            return fail(ws.LangText(kMsgProductFieldMissing)
                            .arg(from.toDisplayString(), QLatin1String(name)));
    // sha256 was lowered when read, so upper-case hex is accepted too, but it must be exactly 64
    // hex digits.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(info.sha256).hasMatch())
        return fail(ws.LangText(kMsgBadChecksumField).arg(from.toDisplayString()));
    info.fileName = BareFileName(info.fileName);
    if (info.fileName.isEmpty())
        return fail(ws.LangText(kMsgBadFileName).arg(from.toDisplayString()));
    // In StrictMode a URL that does not parse strictly becomes invalid, which RefusedAddress then
    // turns away.
    info.url = QUrl(url, QUrl::StrictMode);
    if (QString refused = RefusedAddress(info.url, ws); !refused.isEmpty())
        return fail(refused);
    // error is cleared on success because callers test whether it is empty, not the returned info.
    error->clear();
    return info;
}

// Compares the dot-separated parts as numbers, counting a missing or non-numeric part as 0. "1.10"
// against "1.9" is newer because 10 > 9, while "2.0" against "2" is equal and gives false.
bool IsNewerVersion(const QString& available, const QString& installed) {
    const QStringList a = available.split(QLatin1Char('.')), b = installed.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const long long x = i < a.size() ? a[i].toLongLong() : 0;
        const long long y = i < b.size() ? b[i].toLongLong() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

WebUpdate::WebUpdate(const Workspace& ws, QObject* parent)
    : QObject(parent), ws_(ws), network_(new QNetworkAccessManager(this)) {}

// A reply still running when this object goes is aborted.
WebUpdate::~WebUpdate() {
    if (reply_)
        reply_->abort();
}

void WebUpdate::setExtraCertificates(const QList<QSslCertificate>& certificates) {
    extra_ = certificates;
}

QNetworkReply* WebUpdate::get(const QUrl& address) {
    QNetworkRequest request(address);
    // Each redirect is looked at here: only one to another HTTPS address is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // The request is sent with the default SSL settings plus any extra CA certificates, and at
    // most five redirects are followed.
    request.setMaximumRedirectsAllowed(5);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!extra_.isEmpty())
        ssl.addCaCertificates(extra_);
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("QuillomatPro4"));
    // Per-request state is reset here, so each request starts with no refusal and no bytes
    // counted.
    refused_.clear();
    received_ = 0;
    QNetworkReply* reply = network_->get(request);
    // Under UserVerifiedRedirectPolicy a redirect is followed only once redirectAllowed is
    // emitted. A target that RefusedAddress turns away records the message and aborts the reply,
    // and the finished handler reports that message.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
        if (!RefusedAddress(to, ws_).isEmpty()) {
            refused_ = ws_.LangText(kMsgRedirectRefused)
                           .arg(reply->url().toDisplayString(), to.toDisplayString());
            reply->abort();
            return;
        }
        emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 done, qint64 total) { emit progress(done, total); });
    reply_ = reply;
    return reply;
}

void WebUpdate::check(const QUrl& productFile) {
    if (running())
        return;
    if (QString refused = RefusedAddress(productFile, ws_); !refused.isEmpty())
        return stop(refused);
    // info_ collects the whole product file across readyRead signals and finishCheck.
    info_.clear();
    QNetworkReply* reply = get(productFile);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        info_ += reply->readAll();
        // The size is checked after appending, so the chunk that crosses the limit is the one that
        // aborts the reply.
        if (info_.size() > kMaxProductFileBytes) {
            refused_ = ws_.LangText(kMsgProductFileTooLarge)
                           .arg(reply->url().toDisplayString())
                           .arg(kMaxProductFileBytes);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &WebUpdate::finishCheck);
}

void WebUpdate::finishCheck() {
    // reply_ is cleared before stop or any signal, so their handlers can start a new request. The
    // reply goes through deleteLater because its own finished signal is being handled.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // refused_ is checked before the reply's error, since an abort also sets an error and the
    // stored message says more.
    if (!refused_.isEmpty())
        return stop(refused_);
    if (reply->error() != QNetworkReply::NoError)
        return stop(ws_.LangText(kMsgNetworkError)
                        .arg(reply->url().toDisplayString(), reply->errorString()));
    info_ += reply->readAll();
    QString error;
    const ProductInfo info = ParseProductInfo(info_, reply->url(), ws_, &error);
    if (!error.isEmpty())
        return stop(error);
    emit infoArrived(info);
}

void WebUpdate::download(const ProductInfo& info, const QString& target) {
    if (running())
        return;
    if (QString refused = RefusedAddress(info.url, ws_); !refused.isEmpty())
        return stop(refused);
    // pending_ and target_ are kept for takeData and finishDownload, which run later from the
    // reply's signals.
    pending_ = info;
    target_ = target;
    file_ = std::make_unique<AtomicFile>(target);
    // When the file cannot be opened, it is dropped and no request is sent.
    if (!file_->open()) {
        const QString why = file_->errorString();
        file_.reset();
        return stop(ws_.LangText(kMsgCannotWrite).arg(target, why));
    }
    hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    QNetworkReply* reply = get(info.url);
    connect(reply, &QNetworkReply::readyRead, this, &WebUpdate::takeData);
    connect(reply, &QNetworkReply::finished, this, &WebUpdate::finishDownload);
}

void WebUpdate::takeData() {
    // Nothing more is taken once a refusal is stored or no download is going on.
    if (!reply_ || !file_ || !refused_.isEmpty())
        return;
    const QByteArray data = reply_->readAll();
    received_ += data.size();
    // The byte count is checked before hashing and writing, so no data past kMaxDownloadBytes
    // reaches the file.
    if (received_ > kMaxDownloadBytes) {
        refused_ = ws_.LangText(kMsgDownloadTooLarge)
                       .arg(pending_.url.toDisplayString())
                       .arg(kMaxDownloadBytes);
        reply_->abort();
        return;
    }
    hash_->addData(data);
    // A short write stores the reason and aborts the reply, and finishDownload reports it.
    if (file_->device().write(data) != data.size()) {
        refused_ = ws_.LangText(kMsgCannotWrite).arg(target_, WriteFailureReason(file_->device()));
        reply_->abort();
    }
}

void WebUpdate::finishDownload() {
    // Bytes still waiting when the reply finishes are hashed and written before anything is
    // checked.
    takeData();
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    // Whatever goes wrong below, the partial file goes with `file`.
    std::unique_ptr<AtomicFile> file = std::move(file_);
    if (!refused_.isEmpty())
        return stop(refused_);
    if (reply->error() != QNetworkReply::NoError)
        return stop(ws_.LangText(kMsgNetworkError)
                        .arg(reply->url().toDisplayString(), reply->errorString()));
    // toHex gives lower-case digits, matching the lowered sha256 from the product file.
    const QString sum = QString::fromLatin1(hash_->result().toHex());
    if (sum != pending_.sha256)
        return stop(ws_.LangText(kMsgChecksumMismatch)
                        .arg(pending_.url.toDisplayString(), sum, pending_.sha256));
    // The commit happens only after the sum has matched, so the file at target_ is replaced only
    // by a download whose sum agreed.
    if (!file->commit())
        return stop(ws_.LangText(kMsgCannotWrite).arg(target_, file->errorString()));
    // Replacing an executable file keeps its mode: the download is made plainly readable, so that
    // it cannot be run by a click.
    QFile::setPermissions(target_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    emit downloaded(target_);
}

void WebUpdate::cancel() {
    if (!reply_)
        return;
    // cancelled_ makes stop emit an empty message, so a cancel is not reported as a failure.
    cancelled_ = true;
    reply_->abort();
}

void WebUpdate::stop(const QString& message) {
    // Dropping the AtomicFile discards a partial download. The cancel flag is read and then
    // cleared, so the next request starts uncancelled.
    file_.reset();
    const bool cancelled = cancelled_;
    cancelled_ = false;
    emit failed(cancelled ? QString() : message);
}

} // namespace quill::ui
