#pragma once
// The Tools menu's information commands: About us, Help (the help page installed with the
// program, in the desktop's browser), Contact us (a mail in the desktop's mail program), and the
// request for feedback on every 25th start. Addresses go to the desktop through one handler,
// which tests replace.
#include <QString>
#include <QUrl>
#include <functional>

#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill {
class Profile;
}

namespace quill::ui {

class AboutWindow;

enum InfoMessageKey : int {
    kMsgNoHelpPage = 393,   // %1 the help page
    kMsgNoUrlHandler = 394, // %1 the address
};

// The mailbox that questions and feedback go to.
inline constexpr const char* kContactAddress = "contact@quillomat.org";
// A mail to the contact address with its subject and body encoded (a text with '&', '?', '#'
// or a line break stays one field).
QUrl MailAddress(const QString& subject, const QString& body);
// The help page of a program in `exeDir`: share/quillomat/help/index.html, as installed.
QString HelpPage(const QString& exeDir);

class InfoCommands {
  public:
    // Hands an address to the desktop (a browser, a mail program); false when nothing took it.
    using OpenUrl = std::function<bool(const QUrl&)>;

    InfoCommands(Document& doc, Dialogs& dialogs, QWidget* parent);

    void setOpenUrl(OpenUrl open) { open_ = std::move(open); }

    // A new about window each time; it deletes itself when closed.
    AboutWindow* ShowAboutUs();
    void ShowHelp();
    void ContactUs();
    // On every 25th start, once per start and only until the user has agreed once: the request
    // for feedback. Cancel at either question writes nothing; agreeing opens the mail and stores
    // "Feedback" as given.
    void FeedbackToOVK(Profile& profile);

  private:
    bool open(const QUrl& address);

    Document& doc_;
    Dialogs& dialogs_;
    QWidget* parent_;
    OpenUrl open_;
    bool feedbackAsked_ = false;
};

} // namespace quill::ui
