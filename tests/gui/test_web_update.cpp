// The web update against a real HTTPS server on 127.0.0.1, started by the test with a certificate
// made for it (which the update is told to trust): the product file read, HTTP and redirects to
// HTTP refused, a download whose checksum does not match deleted, a good one saved without the
// right to run it, and the server's file name reduced to a bare name.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

#include "persist/LanguageFile.h"
#include "tests/gui/ScriptedDialogs.h"
#include "ui/commands/WebUpdate.h"
#include "ui/dialogs/WebUpdateWindow.h"
#include "workspace/Workspace.h"

namespace quill::test {
namespace {

// status is the text after HTTP/1.1 in the reply line; location is sent only when not empty.
struct Reply {
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray location; // a redirect's target
};

// A one-request-per-connection HTTPS server: each GET is answered from `routes` by its path.
class HttpsServer {
  public:
    bool start(const QString& folder) {
        const QString key = folder + "/server.key", crt = folder + "/server.crt";
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                                  "-out", crt, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile keyFile(key), crtFile(crt);
        if (!keyFile.open(QIODevice::ReadOnly) || !crtFile.open(QIODevice::ReadOnly))
            return false;
        certificate = QSslCertificate(crtFile.readAll());
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificate);
        ssl.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server.setSslConfiguration(ssl);
        QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [this] {
            // Drains every pending connection each time the signal fires, not just one.
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        return server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
    }

    std::map<QByteArray, Reply> routes;
    QSslCertificate certificate;
    QSslServer server;

  private:
    // Bytes are gathered per socket until the blank line that ends the headers; the path is the
    // second space-separated word of the request line, and any request body is ignored.
    // Connection: close and Content-Length tell the client where the reply ends before the socket
    // disconnects.
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request_[socket] += socket->readAll();
            const QByteArray& r = request_[socket];
            // A partial request stays in request_ for the next readyRead.
            if (!r.contains("\r\n\r\n"))
                return;
            const QByteArray path = r.split(' ').value(1);
            const auto it = routes.find(path);
            const Reply reply =
                it == routes.end() ? Reply{"404 Not Found", "missing", {}} : it->second;
            QByteArray out = "HTTP/1.1 " + reply.status + "\r\nConnection: close\r\n";
            if (!reply.location.isEmpty())
                out += "Location: " + reply.location + "\r\n";
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
            out += reply.body;
            socket->write(out);
            socket->disconnectFromHost();
        });
        // A later socket may get this one's address: its request must not start with this one's.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            request_.erase(socket);
            // Deleted later, since this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }
    std::map<QTcpSocket*, QByteArray> request_;
};

// Lowercase hexadecimal, the form the product file carries.
QByteArray Sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The key=value lines the update reads, after a comment line; the file name can be swapped to test
// how it is reduced.
QByteArray ProductFile(const QString& url, const QByteArray& sum,
                       const QByteArray& file = "QuillomatPro4-9.0.deb") {
    return "# the newest version\nproduct=Quillomat Pro 4\nversion=9.0.0.1\nfile=" + file +
           "\nurl=" + url.toUtf8() + "\nsha256=" + sum + "\n";
}

// update is built from ws, so ws is declared before it. The payload is 100015 bytes.
class WebUpdateTest : public ::testing::Test {
  protected:
    // TLS support is checked before the server starts, and the certificate is given to update
    // before any request; each test adds its own product file route.
    void SetUp() override {
        LoadLanguage(ws, QStringLiteral("English"));
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
        ASSERT_TRUE(server.start(tmp.path())) << "the test server did not start (openssl?)";
        update.setExtraCertificates({server.certificate});
        server.routes["/update.deb"] = {"200 OK", payload, {}};
    }
    // Runs the check; the info, or a failure message.
    std::pair<ui::ProductInfo, QString> check(const QString& address) {
        // The spies exist before the call, so a signal sent during it is not lost; a failure is
        // reported before any info.
        QSignalSpy arrived(&update, &ui::WebUpdate::infoArrived);
        QSignalSpy failed(&update, &ui::WebUpdate::failed);
        update.check(QUrl(address));
        waitForEither(arrived, failed);
        if (!failed.isEmpty())
            return {{}, failed.at(0).at(0).toString()};
        if (arrived.isEmpty())
            return {{}, QStringLiteral("no answer")};
        return {arrived.at(0).at(0).value<ui::ProductInfo>(), {}};
    }
    // Downloads; "" or the failure.
    QString download(const ui::ProductInfo& info, const QString& target) {
        QSignalSpy done(&update, &ui::WebUpdate::downloaded);
        QSignalSpy failed(&update, &ui::WebUpdate::failed);
        update.download(info, target);
        waitForEither(done, failed);
        return failed.isEmpty() ? QString() : failed.at(0).at(0).toString();
    }
    // Polls for up to 20 s; qWait runs the event loop, which the server on this same thread needs
    // to answer.
    static void waitForEither(QSignalSpy& one, QSignalSpy& other) {
        for (int waited = 0; one.isEmpty() && other.isEmpty() && waited < 20000; waited += 10)
            QTest::qWait(10);
    }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot still
    // shows.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir tmp;
    Workspace ws;
    HttpsServer server;
    ui::WebUpdate update{ws};
    const QByteArray payload = QByteArray(100000, 'q') + "the new version";
};

TEST_F(WebUpdateTest, ReadsTheProductFileAndSavesAVerifiedDownload) {
    server.routes["/product.txt"] = {
        "200 OK", ProductFile(server.url("/update.deb"), Sha256(payload)), {}};
    const auto [info, error] = check(server.url("/product.txt"));
    ASSERT_EQ(error, "");
    EXPECT_EQ(info.product, "Quillomat Pro 4");
    EXPECT_EQ(info.version, "9.0.0.1");
    EXPECT_EQ(info.fileName, "QuillomatPro4-9.0.deb");
    EXPECT_TRUE(ui::IsNewerVersion(info.version, "4.3.0.40"));

    // An executable file of that name is replaced by a file that cannot be run.
    QTemporaryDir out;
    const QString target = out.filePath(info.fileName);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("#!/bin/sh\n");
    old.close();
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                   QFileDevice::ExeOther));
    ASSERT_EQ(download(info, target), "");
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), payload);
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther |
                      QFileDevice::ExeUser;
    EXPECT_FALSE(saved.permissions() & exec) << "the download can be run";
    EXPECT_EQ(filesIn(out.path()), QStringList{info.fileName}) << "a temporary file was left";
}

TEST_F(WebUpdateTest, AMismatchedChecksumLeavesNoFile) {
    server.routes["/product.txt"] = {
        "200 OK", ProductFile(server.url("/update.deb"), Sha256("something else")), {}};
    const auto [info, error] = check(server.url("/product.txt"));
    ASSERT_EQ(error, "");
    QTemporaryDir out;
    const QString message = download(info, out.filePath(info.fileName));
    // The failure names the checksum, and the folder is empty: neither a temporary file nor the
    // target is kept.
    EXPECT_TRUE(message.contains("SHA-256")) << message.toStdString();
    EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(", ").toStdString();
}

TEST_F(WebUpdateTest, RefusesPlainHttpEverywhere) {
    // The product file's own address, the download it names, and a redirect.
    EXPECT_TRUE(
        check(QStringLiteral("http://127.0.0.1:%1/product.txt").arg(server.server.serverPort()))
            .second.contains("HTTPS"));
    server.routes["/plain.txt"] = {
        "200 OK", ProductFile("http://127.0.0.1/update.deb", Sha256(payload)), {}};
    EXPECT_TRUE(check(server.url("/plain.txt")).second.contains("HTTPS"));
    // Port 1 also tells the refusal apart from a failed connection: the message must name the
    // redirect, so it is refused before any attempt to follow it.
    server.routes["/moved.txt"] = {"302 Found", {}, "http://127.0.0.1:1/product.txt"};
    const QString redirected = check(server.url("/moved.txt")).second;
    EXPECT_TRUE(redirected.contains("redirect")) << redirected.toStdString();
    // A redirect to HTTPS is followed.
    server.routes["/product.txt"] = {
        "200 OK", ProductFile(server.url("/update.deb"), Sha256(payload)), {}};
    // The same product file reached through a 301 to HTTPS loads without error.
    server.routes["/secure-move.txt"] = {
        "301 Moved Permanently", {}, server.url("/product.txt").toUtf8()};
    EXPECT_EQ(check(server.url("/secure-move.txt")).second, "");
}

TEST_F(WebUpdateTest, TheServersFileNameBecomesABareName) {
    server.routes["/product.txt"] = {
        "200 OK", ProductFile(server.url("/update.deb"), Sha256(payload), "../x"), {}};
    EXPECT_EQ(check(server.url("/product.txt")).first.fileName, "x");
    const std::pair<const char*, const char*> names[] = {
        {"../x", "x"}, {"/etc/passwd", "passwd"}, {"a\\b\\x.deb", "x.deb"}, {"..", ""},
        {"dir/", ""},  {"plain.deb", "plain.deb"}};
    for (const auto& [given, bare] : names)
        EXPECT_EQ(ui::BareFileName(given), bare) << given;
}

// The window against the server: no source set, then a newer version offered and saved where
// the user chose. QUILL_SCREENSHOT_DIR, when set, receives a picture of the window.
TEST_F(WebUpdateTest, TheWindowOffersAndSavesTheNewVersion) {
    ScriptedDialogs dialogs;
    {
        // With no source URL the window says so and keeps the download button disabled.
        ui::WebUpdateWindow unset(ws, dialogs, QUrl(), "/home/u/.config/OVK/QuillomatPro4.ini",
                                  nullptr);
        unset.check();
        EXPECT_TRUE(unset.status().contains("no update source is set"));
        EXPECT_FALSE(unset.downloadButton()->isEnabled());
    }
    server.routes["/product.txt"] = {
        "200 OK", ProductFile(server.url("/update.deb"), Sha256(payload)), {}};
    ui::WebUpdateWindow window(ws, dialogs, QUrl(server.url("/product.txt")), {}, nullptr);
    // The window lives on the stack, so closing it must not delete it.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The window has its own WebUpdate, which needs the certificate as well as the fixture's.
    window.webUpdate().setExtraCertificates({server.certificate});
    window.show();
    QSignalSpy arrived(&window.webUpdate(), &ui::WebUpdate::infoArrived);
    window.check();
    ASSERT_TRUE(arrived.wait(20000));
    EXPECT_TRUE(window.downloadButton()->isEnabled());
    QTemporaryDir out;
    // The scripted answer to the save dialog; the dialog is asked once and offered the product
    // file's name, while the file goes where the answer says.
    dialogs.files.push_back({out.filePath("chosen.deb"), 0});
    QSignalSpy done(&window.webUpdate(), &ui::WebUpdate::downloaded);
    window.downloadButton()->click();
    ASSERT_TRUE(done.wait(20000));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].fileName, "QuillomatPro4-9.0.deb");
    EXPECT_TRUE(QFile::exists(out.filePath("chosen.deb")));
    EXPECT_TRUE(window.status().contains("was not run")) << window.status().toStdString();
    if (const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !shots.isEmpty())
        window.grab().save(shots + "/web-update.png");
}

} // namespace
} // namespace quill::test
