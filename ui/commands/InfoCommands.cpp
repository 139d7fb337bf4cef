/*
 * Builds mailto and help-page addresses and runs the Tools information commands. Every address
 * goes through open_, which hands it to QDesktopServices unless replaced, and open reports any
 * address nothing took. The feedback request comes only on starts whose count is a multiple of
 * kFeedbackEvery and at most once per object. It asks two questions, and records the feedback as
 * given only after the mail program took the address.
 */
#include "ui/commands/InfoCommands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrlQuery>

#include "persist/Profile.h"
#include "raster/ProgramFiles.h"
#include "ui/Report.h"
#include "ui/dialogs/AboutWindow.h"
#include "workspace/Workspace.h"

namespace quill::ui {

namespace {
// With 25, starts 25, 50, 75 and so on ask for feedback.
constexpr int kFeedbackEvery = 25;
} // namespace

QUrl MailAddress(const QString& subject, const QString& body) {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The address alone is the path of a mailto URL, with subject and body in its query.
    mail.setPath(QLatin1String(kContactAddress));
    // QUrlQuery leaves '&', '=', '+' and '#' in a value as they are: they would end the field or
    // the address, so they are encoded by hand first.
    auto field = [](QString text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), field(subject));
    query.addQueryItem(QStringLiteral("body"), field(body));
    // The query is already fully encoded, and StrictMode reads it that way instead of
    // reinterpreting its escapes.
    mail.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return mail;
}

QString HelpPage(const QString& exeDir) {
    return BundledDataPath(exeDir) + QStringLiteral("/help/index.html");
}

InfoCommands::InfoCommands(Document& doc, Dialogs& dialogs, QWidget* parent)
    : doc_(doc), dialogs_(dialogs), parent_(parent),
      open_([](const QUrl& address) { return QDesktopServices::openUrl(address); }) {}

bool InfoCommands::open(const QUrl& address) {
    if (open_(address))
        return true;
    // The message names the address in display form, so the user can open it by hand.
    ReportError(dialogs_, parent_,
                doc_.ws().LangText(kMsgNoUrlHandler).arg(address.toDisplayString()));
    return false;
}

AboutWindow* InfoCommands::ShowAboutUs() {
    auto* window = new AboutWindow(doc_.ws().LangText(192), parent_);
    window->show();
    return window;
}

void InfoCommands::ShowHelp() {
    const QString page = HelpPage(doc_.ws().ExeDir);
    // A missing page is reported with its path here instead of being handed to a browser that
    // would fail on it.
    if (!QFileInfo(page).isFile()) {
        ReportError(dialogs_, parent_, doc_.ws().LangText(kMsgNoHelpPage).arg(page));
        return;
    }
    open(QUrl::fromLocalFile(page));
}

void InfoCommands::ContactUs() {
    const Workspace& ws = doc_.ws();
    // Declining the question sends no mail.
    if (!dialogs_.question(parent_, ws.LangText(123), ws.LangText(198) + '\n' + ws.LangText(197)))
        return;
    open(MailAddress(ws.LangText(191), ws.LangText(190)));
}

void InfoCommands::FeedbackToOVK(Profile& profile) {
    // Asking again at each activation would never end where closing a message box activates
    // the window again: once per start is enough.
    if (feedbackAsked_ || profile.values().FeedbackGiven ||
        profile.startCount() % kFeedbackEvery != 0)
        return;
    // Set before the questions, so an activation while a box is up finds it already asked.
    feedbackAsked_ = true;
    const Workspace& ws = doc_.ws();
    const QString title = QStringLiteral("Quillomat Pro 4");
    // The count in the text is replaced by the real one: on the 50th start the thanks name 50.
    const QString thanks =
        QString(ws.LangText(261))
            .replace(QStringLiteral("25"), QString::number(profile.startCount()));
    if (!dialogs_.question(parent_, title,
                           thanks + '\n' + ws.LangText(262) + '\n' + ws.LangText(263)))
        return;
    if (!dialogs_.question(parent_, title, ws.LangText(198) + '\n' + ws.LangText(266)))
        return;
    // When no mail program takes the address nothing is stored, so the request comes again on a
    // later multiple of 25.
    if (!open(MailAddress(ws.LangText(264), ws.LangText(265))))
        return;
    // Storing the flag can fail, and its message is shown; the mail has opened all the same.
    if (QString error = profile.settings().setFeedbackGiven(); !error.isEmpty())
        ReportError(dialogs_, parent_, error);
}

} // namespace quill::ui
