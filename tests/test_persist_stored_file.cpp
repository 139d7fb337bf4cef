// Stored files whose names point at something that is not a small regular file: each is refused
// at once, with the reason, instead of blocking the program or filling its memory.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "persist/FXFile.h"
#include "persist/IniFile.h"
#include "persist/LanguageFile.h"
#include "persist/StoredFile.h"

using namespace quill;
using quill::test::ReadBytes;
using quill::test::WriteFile;

namespace {

// One case of a name that is not a small regular file: a label for failure messages, the function
// that creates it, and a word the refusal message must contain.
struct Odd {
    const char* what;
    // Makes the odd name in `dir` and returns it.
    QString (*make)(const QTemporaryDir& dir);
    const char* reason; // part of the message
};

// A folder whose name looks like an INI file.
QString folder(const QTemporaryDir& dir) {
    QDir(dir.path()).mkdir("folder.ini");
    return dir.filePath("folder.ini");
}
// A named pipe that no one writes to; a plain open for reading would wait for a writer, so a
// reader has to refuse it without opening it that way.
QString fifo(const QTemporaryDir& dir) {
    const QString path = dir.filePath("fifo.ini");
    ::mkfifo(QFile::encodeName(path).constData(), 0644);
    return path;
}
// Reading /dev/zero never reaches an end, so only a size cap or a device check can stop it.
QString linkToEndlessDevice(const QTemporaryDir& dir) {
    const QString path = dir.filePath("zero.ini");
    QFile::link("/dev/zero", path);
    return path;
}
// The link points at its own name, so following it never reaches a real file.
QString linkToItself(const QTemporaryDir& dir) {
    const QString path = dir.filePath("loop.ini");
    ::symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData());
    return path;
}
// Resizing to one byte past kMaxStoredFileSize gives a file over the cap without writing its
// contents.
QString hugeSparseFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath("huge.ini");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.resize(kMaxStoredFileSize + 1);
    return path;
}

const Odd kOdd[] = {
    {"a folder", folder, "folder"},
    {"a pipe that no one writes to", fifo, "pipe"},
    {"a link to an endless device", linkToEndlessDevice, "device"},
    {"a link to itself", linkToItself, "symbolic links"},
    {"a file past the size cap", hugeSparseFile, "larger than 8 MB"},
};

} // namespace

// Every case gets a fresh folder. IniFile, WriteIniValue and ReadFXFile must each refuse the name,
// and their messages must carry both the path and the reason word.
TEST(StoredFile, WhatIsNotASmallRegularFileIsRefusedNamingFileAndReason) {
    for (const Odd& odd : kOdd) {
        QTemporaryDir dir;
        const QString path = odd.make(dir);
        const IniFile ini(path);
        EXPECT_TRUE(ini.readError().startsWith(path + ": cannot be read")) << odd.what;
        EXPECT_TRUE(ini.readError().contains(QLatin1String(odd.reason)))
            << odd.what << ": " << ini.readError().toStdString();
        // Nothing is written over it either.
        EXPECT_NE(WriteIniValue(path, "Project", "Var1", "1"), "") << odd.what;

        Workspace ws;
        LoadLanguage(ws, "English");
        const QString fx = ReadFXFile(ws, path).error;
        EXPECT_TRUE(fx.contains(path) && fx.contains(QLatin1String(odd.reason)))
            << odd.what << ": " << fx.toStdString();
    }
}

// The cap is applied to the bytes actually read: /proc/self/status reports a size of 0 but holds
// more than 16 bytes, so it is refused as too large and none of its bytes are returned.
TEST(StoredFile, TheCapHoldsForWhatIsReadNotForTheSizeTheFileReports) {
    // The system's files report a size of 0 and hold more.
    const StoredFileRead status = ReadStoredFile("/proc/self/status", 16);
    EXPECT_TRUE(status.exists);
    EXPECT_TRUE(status.problem.contains("larger than")) << status.problem.toStdString();
    EXPECT_TRUE(status.bytes.isEmpty());

    QTemporaryDir dir;
    const QString small = WriteFile(dir, "small.ini", "[A]\nb=c\n");
    // The content is exactly 8 bytes, so a cap of 8 still accepts it: the file is refused only
    // when it holds more than the cap.
    const StoredFileRead read = ReadStoredFile(small, 8);
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(read.bytes, "[A]\nb=c\n");
    // A missing file is not an error: exists is false and problem stays empty, so callers can
    // treat it as a first start.
    const StoredFileRead missing = ReadStoredFile(dir.filePath("none/at/all.ini"));
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.problem, "");
}

// Writing through a symbolic link edits the target in place, and the name stays a link rather than
// being replaced by a regular file.
TEST(StoredFile, AWriteThroughALinkKeepsTheLinkAndWritesOnlyARegularTarget) {
    QTemporaryDir dir;
    const QString target = WriteFile(dir, "real.mpr", "[Project]\nVar1=5\n");
    const QString link = dir.filePath("link.mpr");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_EQ(WriteIniValue(link, "Project", "Var2", "7"), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadBytes(target), "[Project]\nVar1=5\nVar2=7\n");

    // The name now points at a pipe: the pipe stays a pipe, and nothing waits for a reader.
    const QString swapped = WriteFile(dir, "swapped.mpr", "[Project]\n");
    // The IniFile holds a pending change before its name is swapped for a link to a pipe, so
    // save() meets the pipe only when it writes.
    IniFile ini(swapped);
    ini.setValue("Project", "Var1", "1");
    const QString pipe = fifo(dir);
    ASSERT_TRUE(QFile::remove(swapped));
    ASSERT_TRUE(QFile::link(pipe, swapped));
    // The test only returns if save() refuses without opening the pipe for writing, because such
    // an open would wait for a reader.
    const QString refused = ini.save();
    EXPECT_TRUE(refused.startsWith(swapped) && refused.contains("pipe")) << refused.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
