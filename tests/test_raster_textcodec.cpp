/*
 * Tests text decoding, line splitting and encoding, and atomic file saving. DecodeText honours
 * UTF-8 and UTF-16 byte order marks and accepts UTF-8 only when the whole input is valid.
 * Otherwise it falls back to a one-byte-per-character table in which 0x80 becomes € while 0x81 and
 * 0x8D keep their own code. SplitLines and EncodeLines must round-trip through DecodeText. The
 * save functions write through a hidden temporary beside the target; the tests check its
 * permissions, links, pipes, concurrent writers and that no temporary is left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "raster/SaveFile.h"
#include "raster/TextCodec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quill;

TEST(DecodeText, ByteOrderMarksAndUtf8AndTheWindowsFallback) {
    // A valid prefix is not enough: "abc\xC3" ends mid-sequence, so every byte goes through the
    // fallback, giving "abcÃ". A lone UTF-8 mark decodes to an empty string.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\xEF\xBB\xBFh\xC3\xA9"), QString::fromUtf8("hé")},
        {QByteArray("\xFF\xFEh\0\xE9\0\xAC\x20", 8), QString::fromUtf8("hé€")},
        {QByteArray("\xFE\xFF\0h\0\xE9\x20\xAC", 8), QString::fromUtf8("hé€")},
        {QByteArray("h\xC3\xA9 \xE2\x82\xAC"), QString::fromUtf8("hé €")},
        {QByteArray("\x80 caf\xE9"), QString::fromUtf8("€ café")},
        {QByteArray("\x81\x8D\x9F\xFF"),
         QString(QChar(0x81)) + QChar(0x8D) + QChar(0x178) + QChar(0xFF)},
        {QByteArray("abc\xC3"), QString::fromUtf8("abcÃ")}, // cut-off UTF-8 is not UTF-8
        {QByteArray("caf\xE9"), QString::fromUtf8("café")},
        {QByteArray("\xE2\x82"), QString::fromUtf8("â‚")},
        {QByteArray("\xEF\xBB\xBF"), QString()},
        {QByteArray(), QString()},
        {QByteArray("plain\r\ntext"), QString("plain\r\ntext")},
    };
    // On failure the input is printed in hex, because raw bytes would garble the test log.
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DecodeText(bytes), text) << bytes.toHex().toStdString();
    // An odd UTF-16 byte count loses at most the last byte.
    EXPECT_TRUE(DecodeText(QByteArray("\xFF\xFEh\0i", 5)).startsWith("h"));
}

TEST(SplitLines, BreaksAtCrLfLfAndCr) {
    // A final break adds no empty line. "\r\r\n" is a lone CR followed by a CRLF, which gives two
    // empty lines. In "a\n\r" the trailing CR ends one empty line.
    const std::pair<QString, QStringList> cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\n\nb", {"a", "", "", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"\r\r\n", {"", ""}},
        {"a\n\r", {"a", ""}},
        {"", {}},
        {"one", {"one"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines)
            << QString(text).replace("\r", "\\r").replace("\n", "\\n").toStdString();
}

TEST(EncodeLines, RoundTripsThroughDecodeAndSplit) {
    const QStringList lines = {"first", "", QString::fromUtf8("zweite Zeile: äöü €"), " x "};
    // Every line, including the last, ends in CRLF, and no mark is written. SplitLines drops
    // nothing but the empty tail, so the empty second line survives the round trip.
    const QByteArray bytes = EncodeLines(lines);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(SplitLines(DecodeText(bytes)), lines);
}

TEST(SaveLinesAtomically, WritesTheBytesOfEncodeLinesInChunks) {
    QTemporaryDir dir;
    QStringList many;
    // Up to 36 two-byte é per line puts multi-byte sequences across chunk borders, so a split
    // sequence would show up as a byte mismatch.
    for (int i = 0; i < 5000; ++i) // several chunks, with lines across their borders
        many << QStringLiteral("row %1: ").arg(i) + QString(i % 37, QChar(u'é'));
    // The empty list and a list holding one empty line must still each match EncodeLines byte for
    // byte.
    const QStringList cases[] = {{}, {""}, {QString::fromUtf8("one line äöü €")}, many};
    int n = 0;
    for (const QStringList& lines : cases) {
        const QString path = dir.filePath(QStringLiteral("lines%1.txt").arg(n++));
        // An empty string means success; a failure message names the path, as the check below
        // relies on.
        ASSERT_EQ(SaveLinesAtomically(path, lines), "");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), EncodeLines(lines)) << lines.size() << " lines";
    }
    const QString blocked = dir.filePath("no-such-folder/x.txt");
    EXPECT_TRUE(SaveLinesAtomically(blocked, many).contains(blocked));
}

TEST(AtomicFile, KeepsPermissionsFollowsLinksAndLeavesNoTemporaryFiles) {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.txt");
    // A new file gets the usual permissions, not the temporary file's owner-only ones.
    const auto mode = [](const QString& path) {
        struct stat st {};
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // The mask can only be read by setting it, so it is set to 0 and restored at once. With mask
    // 022 a new file should get 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(SaveFileAtomically(plain, "one"), "");
    EXPECT_EQ(mode(plain), int(0666 & ~mask));
    // A replaced file keeps its own permissions.
    ASSERT_EQ(chmod(QFile::encodeName(plain).constData(), 0640), 0);
    ASSERT_EQ(SaveFileAtomically(plain, "two", Durability::Sync), "");
    EXPECT_EQ(mode(plain), 0640);
    // Through a link the file it names is replaced and the link stays a link.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(plain, link));
    ASSERT_EQ(SaveFileAtomically(link, "three"), "");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile back(plain);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "three");
    // A folder in the way is refused with the path, and nothing is left behind.
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_TRUE(SaveFileAtomically(folder, "x").contains(folder));
    // Only plain.txt and link.txt may remain; any hidden temporary from the refused folder write
    // would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

TEST(AtomicFile, FilesWrittenFromSeveralThreadsAtOnceGetTheUsualPermissions) {
    // Reading the process's mask means setting it for a moment: writers on other threads must
    // never see (or keep) that moment's 0.
    QTemporaryDir dir;
    // Six threads of 40 writes make 240 files. Each one must get the mask's mode, and the mask
    // itself must be unchanged once all threads have joined.
    const mode_t mask = umask(0);
    umask(mask);
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t)
        writers.emplace_back([&dir, t] {
            for (int i = 0; i < 40; ++i)
                SaveFileAtomically(dir.filePath(QStringLiteral("t%1-%2.txt").arg(t).arg(i)), "x");
        });
    for (std::thread& w : writers)
        w.join();
    const mode_t after = umask(0);
    umask(after);
    EXPECT_EQ(after, mask);
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList(QDir::Files)) {
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(f.filePath()).constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 0777), int(0666 & ~mask)) << f.fileName().toStdString();
    }
}

TEST(AtomicFile, APipeIsWrittenInPlaceNotReplaced) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The read end is opened first and non-blocking, so the save's open for writing finds a reader
    // and does not wait.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(SaveFileAtomically(fifo, "through the pipe", Durability::Sync), "");
    char buffer[64] = {};
    // read may return -1, which is clamped to 0 before the comparison.
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), "through the pipe");
    struct stat st {};
    // lstat shows the path is still a FIFO, not a regular file renamed over it.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"pipe"});
}

TEST(PendingFile, IsHiddenBesideItsTargetAndOnlyPendingFilesAreRemovedOnASignal) {
    QTemporaryDir dir;
    PendingFile kept, pending;
    ASSERT_TRUE(kept.create(dir.filePath("result.png")));
    ASSERT_TRUE(pending.create(dir.filePath("other.txt")));
    // The temporary name is the target's name with a leading dot, a middle part and ".part", in
    // the same folder.
    EXPECT_TRUE(QFileInfo(kept.fileName()).fileName().startsWith(".result.png."));
    EXPECT_TRUE(kept.fileName().endsWith(".part"));
    kept.file().write("done");
    kept.file().close();
    ASSERT_TRUE(QFile::rename(kept.fileName(), dir.filePath("result.png")));
    // After the rename, keep() takes this file off the pending set, so RemovePendingFiles deletes
    // only the other temporary.
    kept.keep();
    // What a signal handler does: every file still pending goes.
    RemovePendingFiles();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"result.png"});
    // create fails when the target's folder does not exist.
    EXPECT_FALSE(PendingFile().create(dir.filePath("no/such/folder/x")));
}
