/*
 * Exercises SettingsStore and RecentFiles against a real INI file on disk. The first open writes
 * the default values, and each stored value is checked on its own. A value repaired on load is
 * fixed in memory but not written back. A store whose path cannot be created reports an error that
 * starts with that path. The recent-file list is renumbered, keeps no duplicates, holds at most
 * ten entries and survives a restart, and several stores sharing one file, even from threads, lose
 * neither starts nor list entries.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "persist/IniFile.h"
#include "persist/RecentFiles.h"
#include "persist/SettingsStore.h"

using namespace quill;
using quill::test::WriteFile;

namespace {
// Reads straight from the file's Settings section rather than from any store, so each expectation
// sees what is on disk, not what a store holds in memory.
QString stored(const QString& file, const QString& key) {
    return ReadIniValue(file, "Settings", key);
}
} // namespace

// The OVK folder does not exist yet: open() succeeding and the values reading back from disk show
// that the store creates the path and writes every default on the first start.
TEST(SettingsStore, TheFirstStartWritesTheInstallationValues) {
    QTemporaryDir dir;
    const QString file = dir.filePath("OVK/QuillomatPro4.ini");
    SettingsStore store(file);
    ASSERT_EQ(store.open(), "");
    const Settings& s = store.settings();
    // The defaults are 22 window flags all '0' and 8 tab flags all '1'; the start count is already
    // 1 because the open itself counts as a start.
    EXPECT_EQ(s.WindowStates, QString(22, '0'));
    EXPECT_EQ(s.TabStates, "11111111");
    EXPECT_EQ(s.LanguageName, "English");
    EXPECT_EQ(s.SkinIndex, 0);
    EXPECT_FALSE(s.FeedbackGiven);
    EXPECT_EQ(s.StartCount, 1);
    EXPECT_EQ(stored(file, "Window States"), QString(22, '0'));
    EXPECT_EQ(stored(file, "Tab States"), "11111111");
    EXPECT_EQ(stored(file, "Language"), "English");
    EXPECT_EQ(stored(file, "Skin"), "0");
    EXPECT_EQ(stored(file, "Feedback"), "0");
    EXPECT_EQ(stored(file, "Starts"), "1");
}

// Each key is judged alone, so one bad value does not reset the others.
TEST(SettingsStore, EachValueIsCheckedOnItsOwn) {
    QTemporaryDir dir;
    const QString file =
        WriteFile(dir, "s.ini",
                  "[Settings]\nWindow States=0010\nTab States=0000\nSkin=12\nFeedback=1\n"
                  "Starts=24\nLanguage=Deutsch\n");
    SettingsStore store(file);
    ASSERT_EQ(store.open(), "");
    const Settings& s = store.settings();
    // "0010" is too short, so it is padded with 18 zeros to the 22 flags; "0000" is padded with
    // "1111" to 8 tab flags, and Skin=12 is refused and falls back to 0.
    EXPECT_EQ(s.WindowStates, "0010" + QString(18, '0'));
    EXPECT_EQ(s.TabStates, "00001111");
    EXPECT_EQ(s.SkinIndex, 0);
    EXPECT_TRUE(s.FeedbackGiven);
    // The open counts a start: 24 on disk becomes 25, and that new count is written back at once,
    // unlike the padded flags.
    EXPECT_EQ(s.StartCount, 25);
    EXPECT_EQ(s.LanguageName, "Deutsch");
    EXPECT_EQ(stored(file, "Starts"), "25");
    EXPECT_EQ(stored(file, "Window States"), "0010") << "a repaired value is not written";

    // Reopening the same store re-reads the file: "abc" is no number, so Skin is 0; -3 is refused,
    // so the count restarts and this open makes it 1; Feedback=2 is not "1"; a missing Tab States
    // gives all ones.
    WriteFile(dir, "s.ini", "[Settings]\nSkin=abc\nStarts=-3\nFeedback=2\n");
    ASSERT_EQ(store.open(), "");
    EXPECT_EQ(store.settings().SkinIndex, 0);
    EXPECT_EQ(store.settings().StartCount, 1);
    EXPECT_FALSE(store.settings().FeedbackGiven);
    EXPECT_EQ(store.settings().TabStates, "11111111");
    // setSkin writes the value to the file immediately rather than waiting for a later save.
    ASSERT_EQ(store.setSkin(5), "");
    EXPECT_EQ(stored(file, "Skin"), "5");
}

// A regular file stands where a folder is needed, so creating OVK beneath it must fail, and the
// message has to begin with the full settings path followed by ": ".
TEST(SettingsStore, AStoreThatCannotBeWrittenIsFatalAndNamed) {
    QTemporaryDir dir;
    const QString blocker = WriteFile(dir, "config", "a file, not a folder");
    const QString file = blocker + "/OVK/QuillomatPro4.ini";
    SettingsStore store(file);
    const QString error = store.open();
    EXPECT_TRUE(error.startsWith(file + ": ")) << error.toStdString();
}

// SourceFile1 names a file that does not exist and SourceFile3 is missing, so load() keeps only a
// and b, closes the gap and numbers them 1 and 2. Slot numbers start at 1, as current() shows.
TEST(RecentFiles, TheListKeepsTheRulesOfItsSequence) {
    QTemporaryDir dir;
    const QString a = WriteFile(dir, "a.png", "a"), b = WriteFile(dir, "b.png", "b");
    const QString gone = dir.filePath("gone.png");
    const QString file = WriteFile(dir, "s.ini",
                                   ("[Settings]\nSourceFile1=" + gone + "\nSourceFile2=" + a +
                                    "\nSourceFile4=" + b + "\nTextFile1=" + a + "\n")
                                       .toUtf8());
    SettingsStore store(file);
    ASSERT_EQ(store.open(), "");
    RecentFiles pictures(store, "SourceFile%1");
    ASSERT_EQ(pictures.load(), "");
    EXPECT_EQ(pictures.files(), QStringList({a, b}));
    // Each caption is the slot number, a full stop, two spaces and the bare file name, without its
    // folder.
    EXPECT_EQ(pictures.captions(), QStringList({"1.  a.png", "2.  b.png"}));
    EXPECT_EQ(pictures.current(), 1);
    // Renumbered 1..count, the rest deleted; the text list is left alone.
    EXPECT_EQ(stored(file, "SourceFile1"), a);
    EXPECT_EQ(stored(file, "SourceFile2"), b);
    // Rewriting the list deletes keys past the new count, so the old SourceFile4 is gone.
    EXPECT_FALSE(IniFile(file).contains("Settings", "SourceFile4"));
    EXPECT_EQ(stored(file, "TextFile1"), a);

    // Re-choosing a listed file reopens it where it is.
    ASSERT_EQ(pictures.add(b), "");
    EXPECT_EQ(pictures.files(), QStringList({a, b}));
    EXPECT_EQ(pictures.current(), 2);

    // A new file goes first; the others move down.
    const QString c = WriteFile(dir, "c.png", "c");
    // c is new, so it takes slot 1 and a and b shift to slots 2 and 3; the shifted entries are
    // written back, which SourceFile3 holding b confirms.
    ASSERT_EQ(pictures.add(c), "");
    EXPECT_EQ(pictures.files(), QStringList({c, a, b}));
    EXPECT_EQ(pictures.current(), 1);
    EXPECT_EQ(stored(file, "SourceFile3"), b);

    // Capped at ten: the oldest drops off, and no value past ten is written.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(pictures.add(WriteFile(dir, QStringLiteral("n%1.png").arg(i), "n")), "");
    EXPECT_EQ(pictures.count(), 10);
    EXPECT_EQ(pictures.file(1), dir.filePath("n8.png"));
    EXPECT_EQ(pictures.file(10), c);
    EXPECT_EQ(stored(file, "SourceFile10"), c);
    EXPECT_FALSE(IniFile(file).contains("Settings", "SourceFile11"));

    // The next start reads the same list.
    SettingsStore again(file);
    ASSERT_EQ(again.open(), "");
    RecentFiles reread(again, "SourceFile%1");
    ASSERT_EQ(reread.load(), "");
    EXPECT_EQ(reread.files(), pictures.files());
}

// Both stores open one file that does not exist yet; the second open sees the first one's start
// already written, so its count is 2.
TEST(SettingsStore, ProgramsOnOneProfileLoseNoStartAndNoRecentFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("OVK/QuillomatPro4.ini");
    // Two programs that started together: each holds the list as it was at its start.
    SettingsStore first(file), second(file);
    ASSERT_EQ(first.open(), "");
    ASSERT_EQ(second.open(), "");
    EXPECT_EQ(second.settings().StartCount, 2);
    RecentFiles firstList(first, "SourceFile%1"), secondList(second, "SourceFile%1");
    ASSERT_EQ(firstList.load(), "");
    ASSERT_EQ(secondList.load(), "");
    const QString a = WriteFile(dir, "a.png", "a"), b = WriteFile(dir, "b.png", "b");
    // secondList loaded an empty list, yet after adding b the file holds b then a. add merges with
    // what is on disk at that moment instead of writing out only the list it loaded.
    ASSERT_EQ(firstList.add(a), "");
    ASSERT_EQ(secondList.add(b), "");
    EXPECT_EQ(stored(file, "SourceFile1"), b);
    EXPECT_EQ(stored(file, "SourceFile2"), a);
    EXPECT_EQ(secondList.files(), QStringList({b, a}));
    // Changing a setting through the second store must not write a stale copy of the list over the
    // file.
    ASSERT_EQ(second.setSkin(3), "");
    EXPECT_EQ(stored(file, "SourceFile2"), a) << "a setting keeps the list";

    // Many at once: every start counted, every file listed.
    constexpr int kPrograms = 6, kStarts = 5;
    std::vector<std::thread> programs;
    std::vector<QString> pictures;
    for (int i = 0; i < kPrograms; ++i)
        pictures.push_back(WriteFile(dir, QStringLiteral("p%1.png").arg(i), "p"));
    for (int i = 0; i < kPrograms; ++i)
        programs.emplace_back([&file, &pictures, i] {
            for (int s = 0; s < kStarts; ++s) {
                SettingsStore store(file);
                RecentFiles list(store, "SourceFile%1");
                if (!store.open().isEmpty() || !list.load().isEmpty() ||
                    !list.add(pictures[std::size_t(i)]).isEmpty())
                    return;
            }
        });
    for (std::thread& t : programs)
        t.join();
    // Two starts came from the first part of the test, so the total is 2 + 6 * 5 = 32.
    EXPECT_EQ(stored(file, "Starts").toInt(), 2 + kPrograms * kStarts);
    SettingsStore after(file);
    ASSERT_EQ(after.open(), "");
    RecentFiles list(after, "SourceFile%1");
    ASSERT_EQ(list.load(), "");
    // Six pictures fit under the cap of ten, so each must hold some slot; slotOf gives 0 for a
    // file that is not listed.
    for (const QString& picture : pictures)
        EXPECT_GT(list.slotOf(picture), 0) << picture.toStdString();
}
