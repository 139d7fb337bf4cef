// The Tools menu's information windows: the about text and window, the help page made from the
// README, the mail addresses with their fields encoded, and the feedback request of every 25th
// start (asked once a start; Cancel writes nothing; agreeing stores Feedback and opens a mail).
#include <QFile>
#include <QTest>
#include <QUrlQuery>

#include "persist/IniFile.h"
#include "persist/Profile.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/Actions.h"
#include "ui/commands/InfoCommands.h"
#include "ui/dialogs/AboutWindow.h"

namespace quill::test {
namespace {

// Reads one query item of a mailto URL fully decoded, so percent escapes and "+" come back as the
// characters the sender passed; a missing item yields an empty string.
QString Field(const QUrl& mail, const char* name) {
    return QUrlQuery(mail).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

TEST(InfoWindows, AboutShowsTheVersionAndClosesOnAClick) {
    EXPECT_EQ(ui::AboutText(), "Quillomat Pro v4.3 build 40");
    auto* about = new ui::AboutWindow(QStringLiteral("About Quillomat Pro 4"), nullptr);
    QPointer<ui::AboutWindow> alive(about);
    about->show();
    EXPECT_EQ(about->size(), QSize(324, 64));
    EXPECT_EQ(ui::AboutPicture().size(), QSize(324, 64));
    // A screenshot is saved only when QUILL_SCREENSHOT_DIR is set and not empty; otherwise the
    // test draws nothing to disk.
    if (const QString shots = qEnvironmentVariable("QUILL_SCREENSHOT_DIR"); !shots.isEmpty())
        about->grab().save(shots + "/about.png");
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(200, 20));
    // The click only schedules the deletion, so deferred deletes are run here before the guarded
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "a click closes the window";
}

TEST(InfoWindows, MailFieldsAreEncoded) {
    // Each of "&", "=", "#", "?" and "+" has a meaning in a URL query; left unencoded they would
    // split, cut or alter the fields.
    const QString subject = QStringLiteral("a & b = c # d ? e + f");
    const QString body = QStringLiteral("line one\nline two: 100% sure; Grüße");
    const QUrl mail = ui::MailAddress(subject, body);
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), QLatin1String(ui::kContactAddress));
    EXPECT_EQ(Field(mail, "subject"), subject);
    EXPECT_EQ(Field(mail, "body"), body);
    // Exactly two items: a stray unencoded "&" in either text would add a third.
    EXPECT_EQ(QUrlQuery(mail).queryItems().size(), 2) << mail.toString().toStdString();
}

class InfoCommandsTest : public MainWindowTest {
  protected:
    ui::InfoCommands& info() { return window.infoCommands(); }
    // Replaces the real URL opener with a recorder that reports success, so no mail program or
    // browser starts and each URL can be inspected.
    void interceptUrls() {
        info().setOpenUrl([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    QList<QUrl> opened;
};

TEST_F(InfoCommandsTest, HelpOpensTheInstalledPageMadeFromTheReadme) {
    interceptUrls();
    window.actions().help->trigger();
    // On failure the collected dialog messages are printed, since a failing help command reports
    // there instead of opening a URL.
    ASSERT_EQ(opened.size(), 1) << dialogs.messages.join("\n").toStdString();
    ASSERT_TRUE(opened[0].isLocalFile());
    QFile page(opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("<h2>Use</h2>"));
    EXPECT_TRUE(html.contains("<h2>The desktop program</h2>"));
    EXPECT_FALSE(html.contains("<h2>Tests</h2>")) << "only the sections on using the programs";
}

TEST_F(InfoCommandsTest, ContactAsksFirstAndSendsAnEncodedMail) {
    interceptUrls();
    // A single refusal: the question is asked, nothing is opened; the second trigger below agrees.
    dialogs.answers = {false};
    window.actions().contact->trigger();
    EXPECT_TRUE(opened.isEmpty());
    dialogs.answers = {true};
    window.actions().contact->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(Field(opened[0], "subject"), ws().LangText(191));
    EXPECT_EQ(Field(opened[0], "body"), ws().LangText(190));
}

// A profile of its own at its 25th start.
class FeedbackTest : public InfoCommandsTest {
  protected:
    // Stores Starts=24 before the profile is opened, so opening it counts this start as the 25th,
    // the one that asks for feedback.
    void SetUp() override {
        InfoCommandsTest::SetUp();
        IniFile ini(settings);
        ini.setValue("Settings", "Starts", "24");
        ASSERT_TRUE(ini.save().isEmpty());
        ASSERT_EQ(profile.open(), "");
        ASSERT_EQ(profile.startCount(), 25);
        interceptUrls();
    }
    QString storedFeedback() const { return IniFile(settings).value("Settings", "Feedback"); }

    // Declared before profile so the path is set when profile is built from it.
    QString settings = tmp.filePath("QuillomatPro4.ini");
    Profile profile{settings};
};

TEST_F(FeedbackTest, CancelWritesNothingAndTheQuestionComesOnceAStart) {
    dialogs.answers = {false};
    info().FeedbackToOVK(profile);
    // The same start must not ask twice, so only one question is recorded.
    info().FeedbackToOVK(profile); // a second activation of the same start
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith("You have started Quillomat Pro 4 25 times"))
        << dialogs.questions[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_NE(storedFeedback(), "1");
}

TEST_F(FeedbackTest, AgreeingStoresFeedbackAndOpensAnEncodedMail) {
    // Two yes answers, one for each of the two questions agreeing goes through.
    dialogs.answers = {true, true};
    info().FeedbackToOVK(profile);
    EXPECT_EQ(dialogs.questions.size(), 2);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(Field(opened[0], "subject"), ws().LangText(264));
    EXPECT_EQ(Field(opened[0], "body"), ws().LangText(265));
    EXPECT_EQ(storedFeedback(), "1");
}

} // namespace
} // namespace quill::test
