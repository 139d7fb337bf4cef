/*
 * Checks the settings profile: each open counts one more start, recent pictures and texts are kept
 * by absolute path, and a settings path taken by a folder makes open fail.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persist/Profile.h"

using namespace quill;

TEST(Profile, CountsTheStartAndKeepsOpenedFilesByTheirAbsolutePath) {
    QTemporaryDir dir;
    const QString file = dir.filePath("OVK/QuillomatPro4.ini");
    ASSERT_TRUE(QDir(dir.path()).mkdir("pictures"));
    const QString picture = test::WriteFile(dir, "pictures/a.png", "x");
    const QString text = test::WriteFile(dir, "b.txt", "words");
    {
        Profile profile(file);
        ASSERT_EQ(profile.open(), "");
        EXPECT_EQ(profile.startCount(), 1);
        // Named relative to the working folder, listed by where it is.
        const QString cwd = QDir::currentPath();
        // The picture is added by a bare name while its own folder is the working one, so its
        // absolute path has to be worked out at that moment.
        ASSERT_TRUE(QDir::setCurrent(dir.filePath("pictures")));
        EXPECT_EQ(profile.addRecentPicture("a.png"), "");
        QDir::setCurrent(cwd);
        EXPECT_EQ(profile.addRecentText(text), "");
    }
    Profile again(file);
    QStringList problems;
    ASSERT_EQ(again.open(&problems), "");
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(again.startCount(), 2);
    EXPECT_EQ(again.recentPictures().file(1), QFileInfo(picture).absoluteFilePath());
    EXPECT_EQ(again.recentTexts().file(1), QFileInfo(text).absoluteFilePath());
}

TEST(Profile, ASettingsFileThatCannotBeWrittenIsTheFatalCase) {
    QTemporaryDir dir;
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("OVK/QuillomatPro4.ini")));
    Profile profile(dir.filePath("OVK/QuillomatPro4.ini"));
    EXPECT_FALSE(profile.open().isEmpty());
}
