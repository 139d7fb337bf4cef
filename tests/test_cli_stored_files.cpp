// The command line on stored files that cannot be used: a project that cannot be read fails the
// run, a projects folder that cannot be listed is named, and what the user typed reaches the
// terminal with its control characters escaped.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "tests/TemporaryHome.h"
#include "tests/Unprivileged.h"

using namespace quill;
using namespace quill::test;

namespace {

struct StoredFiles : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        UseTemporaryHome(home);
        projects = home.path() + "/.local/share/OVK/Quillomat Pro/Projects";
    }
    QTemporaryDir home;
    QString projects;
};

} // namespace

TEST_F(StoredFiles, AProjectThatCannotBeReadFailsTheRunAndReplacesNothing) {
    const QString unreadable = WriteFile(home, "u.mpr", "[Project]\nVar1=3\n");
    QFile::setPermissions(unreadable, {});
    const QString pipe = home.filePath("pipe.mpr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString endless = home.filePath("zero.mpr");
    ASSERT_TRUE(QFile::link("/dev/zero", endless));
    OpenToAll(home.path());
    const QString out = WriteFile(home, "out.png", "the user's picture");
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOther | QFileDevice::WriteOther);
    // Saved through a link to an endless device: refused, the link left as it was.
    const CliResult save = RunCli({"project", "save", endless});
    EXPECT_EQ(save.code, 1) << save.err.toStdString();
    EXPECT_TRUE(save.err.contains(endless)) << save.err.toStdString();
    EXPECT_TRUE(QFileInfo(endless).isSymLink());
    OpenToAll(home.path()); // the folders that the save made too

    const bool asUser = RunsWithoutRights(QUILL_CLI_PATH);
    for (const QString& project : {pipe, endless, unreadable}) {
        if (project == unreadable && !asUser)
            GTEST_SKIP() << "the program cannot be run without root's rights here";
        const CliResult r = RunCli(
            {"mosaic", BundledData("astronaut.png"), "-o", out, "--project", project}, asUser);
        EXPECT_EQ(r.code, 1) << project.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(project)) << r.err.toStdString();
        EXPECT_EQ(ReadBytes(out), "the user's picture") << project.toStdString();
    }
}

TEST_F(StoredFiles, AProjectsFolderThatCannotBeListedIsNamed) {
    // A file where the folder should be.
    QDir().mkpath(QFileInfo(projects).path());
    WriteFile(home, ".local/share/OVK/Quillomat Pro/Projects", "not a folder");
    CliResult r = RunCli({"project", "list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(projects) && r.err.contains("not a folder")) << r.err.toStdString();

    // A folder without rights.
    QFile::remove(projects);
    ASSERT_TRUE(QDir().mkpath(projects));
    OpenToAll(home.path());
    QFile::setPermissions(projects, {});
    if (!RunsWithoutRights(QUILL_CLI_PATH))
        GTEST_SKIP() << "the program cannot be run without root's rights here";
    r = RunCli({"project", "list"}, true);
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(projects)) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
}

TEST_F(StoredFiles, NamesAndArgumentsReachTheTerminalWithControlsEscaped) {
    ASSERT_TRUE(QDir().mkpath(projects));
    WriteFile(home, ".local/share/OVK/Quillomat Pro/Projects/two\nlines.mpr", "[Project]\n");
    WriteFile(home, ".local/share/OVK/Quillomat Pro/Projects/plain.mpr", "[Project]\n");
    const CliResult list = RunCli({"project", "list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "plain\ntwo\\nlines\n");

    const CliResult bad = RunCli({"mosaic", "no\x1b[2Jsuch.png", "-o", home.filePath("o.png")});
    EXPECT_NE(bad.code, 0);
    EXPECT_FALSE(bad.err.contains(QChar(0x1b))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains("no\\x1B[2Jsuch.png")) << bad.err.toStdString();
}
