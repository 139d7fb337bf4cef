#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <unistd.h>

#include "persist/LanguageFile.h"
#include "workspace/Messages.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

using namespace quill;

TEST(WorkspaceState, StartValues) {
    const Workspace ws;
    EXPECT_EQ(ws.ArtMode, kMosaicMode);
    EXPECT_FALSE(ws.Busy);
    EXPECT_TRUE(ws.Updating);
    EXPECT_TRUE(ws.FontBold);
    EXPECT_FALSE(ws.FontItalic);
    EXPECT_EQ(ws.WorkFont.face, "Arial");
    EXPECT_EQ(ws.WorkFont.size, 24);
    EXPECT_TRUE(ws.WorkFont.bold());
    EXPECT_EQ(ws.BackgroundColor, kWhite);
    EXPECT_EQ(ws.HTMLTextColor, kBlack);
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_EQ(ws.FontSize, 0);
    EXPECT_EQ(ws.GlyphAngle, 0);
    EXPECT_FALSE(ws.TextEdited);
    EXPECT_FALSE(ws.MosaicReady);
}

TEST(WorkspaceState, LanguageTextsAreThoseOfTheLoadedFile) {
    Workspace ws;
    EXPECT_EQ(ws.LangText(31), "") << "no language is loaded yet";
    // A message is never blank, or an error would read as success.
    EXPECT_EQ(ws.LangText(kMsgNoSuchTextFile).arg("a.txt"), "message 307: a.txt %2 %3");
    LoadLanguage(ws, "English");
    EXPECT_EQ(ws.LangText(31), "Brightness");
    ws.LangTexts[31] = "Helligkeit";
    EXPECT_EQ(ws.LangText(31), "Helligkeit");
    EXPECT_EQ(ws.LangText(300), "");
    EXPECT_EQ(ws.LangText(0), "");
    EXPECT_EQ(ws.LangText(kMsgNoSourcePicture), "no source picture is open: open a picture first");
    EXPECT_EQ(ws.LangText(kLastMessageKey + 1), "");
    EXPECT_EQ(ws.LangText(-4), "");
}

// Every message key in use has an English text of its own: a key without one would show an empty
// message, and two keys with one text would be translated twice, perhaps differently.
TEST(WorkspaceState, EveryMessageKeyHasItsOwnEnglishText) {
    Workspace ws;
    LoadLanguage(ws, "English");
    std::map<QString, int> keyOfText;
    for (int key = kMsgNoSourcePicture; key < kEndOfMessageKeys; ++key) {
        const QString text = ws.LangText(key);
        EXPECT_FALSE(text.isEmpty()) << "key " << key;
        const auto [it, added] = keyOfText.emplace(text, key);
        EXPECT_TRUE(added) << "keys " << it->second << " and " << key << " share "
                           << text.toStdString();
    }
    EXPECT_EQ(ws.LangText(kLastMessageKey + 1), "") << "a text beyond the room for them";
}

TEST(AppendPlacedGlyph, StoresEveryFieldInOrderFromSlotOne) {
    Workspace ws;
    ws.AppendPlacedGlyph(11, 22, 33, 0x445566, 77, "a");
    ws.AppendPlacedGlyph(-5, 70000, -1800, 0xFFFFFF, 300, QString::fromUtf8("€"));
    ASSERT_EQ(ws.PlacedCount, 2);
    const TPlaced& a = ws.PlacedGlyphs[1];
    EXPECT_EQ(std::tuple(a.X, a.Y, a.Angle, a.Color, a.Size, a.Text),
              std::tuple(11, 22, 33, 0x445566, 77, QString("a")));
    // Positions past 16 bits are kept (large outputs).
    const TPlaced& b = ws.PlacedGlyphs[2];
    EXPECT_EQ(std::tuple(b.X, b.Y, b.Angle, b.Color, b.Size),
              std::tuple(-5, 70000, -1800, 0xFFFFFF, 300));
    EXPECT_EQ(ws.PlacedGlyphs[0].Text.toStdString(), ""); // slot 0 is never used
}

TEST(AppendPlacedGlyph, UnboundedByDefaultAndCappedByPlacedLimit) {
    Workspace ws;
    for (int i = 1; i <= 100005; ++i)
        ws.AppendPlacedGlyph(i, 0, 0, 0, 10, "x");
    EXPECT_EQ(ws.PlacedCount, 100005);
    EXPECT_EQ(ws.PlacedGlyphs[100005].X, 100005);

    Workspace limited;
    limited.PlacedLimit = 100000;
    for (int i = 1; i <= 100005; ++i)
        limited.AppendPlacedGlyph(i, 0, 0, 0, 10, "x");
    EXPECT_EQ(limited.PlacedCount, 100000);
    EXPECT_EQ(limited.PlacedGlyphs[100000].X, 100000); // later glyphs are dropped, not overwritten
    EXPECT_EQ(limited.PlacedGlyphs[1].X, 1);
}

TEST(ReleaseMemory, ShrinksTheRunRastersAndResetsTheRunState) {
    Workspace ws;
    ws.TargetBmp.setSize(300, 200);
    ws.TargetBmp.font.face = "Courier New";
    ws.SampleBmp.setSize(300, 200);
    ws.SourceBmp.setSize(150, 100);
    ws.GlyphAngle = 450;
    ws.Chaoticness = 12;
    ws.FontSize = 30;
    ws.ReleaseMemory();
    EXPECT_EQ(ws.TargetBmp.image().size(), QSize(10, 10));
    EXPECT_EQ(ws.SampleBmp.image().size(), QSize(10, 10));
    EXPECT_EQ(ws.SourceBmp.image().size(), QSize(150, 100)); // the source stays
    EXPECT_EQ(ws.TargetBmp.font.face, "Courier New");
    EXPECT_EQ(ws.GlyphAngle, 0);
    EXPECT_EQ(ws.Chaoticness, 0);
    EXPECT_EQ(ws.FontSize, 30);
}

namespace {
// Points the system temp folder at a folder of the test's own while it lives.
// (the runtime folder, which takes precedence, is unset meanwhile).
class ScopedTempRoot {
  public:
    ScopedTempRoot() : old_(qgetenv("TMPDIR")), runtime_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("TMPDIR", root.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~ScopedTempRoot() {
        old_.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old_);
        runtime_.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime_);
    }
    QTemporaryDir root;

  private:
    QByteArray old_, runtime_;
};

bool PrivateToOwner(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.ownerId() == getuid() &&
           (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                  QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)) == 0;
}
} // namespace

TEST(InitFolders, SetsTheFoldersAndAPrivateScratchFolder) {
    ScopedTempRoot temp;
    Workspace ws;
    ASSERT_EQ(InitFolders(ws, "/opt/quill/bin").toStdString(), "");
    EXPECT_EQ(ws.ExeDir, "/opt/quill/bin/");
    // Installed: the language files lie under the prefix's share/ folder.
    EXPECT_EQ(ws.LanguagesDir, "/opt/quill/share/quillomat/Languages");
    EXPECT_TRUE(ws.DataDir.endsWith("/OVK/Quillomat Pro"));
    EXPECT_EQ(ws.TexturesDir, ws.DataDir + "/Textures");
    EXPECT_EQ(ws.ProjectsDir, ws.DataDir + "/Projects");
    EXPECT_TRUE(ws.TempDir.startsWith(temp.root.path())) << ws.TempDir.toStdString();
    EXPECT_TRUE(PrivateToOwner(ws.TempDir));
    // The build tree: a Languages folder beside the program.
    const QString bin = temp.root.path() + "/build/bin";
    ASSERT_TRUE(QDir().mkpath(bin + "/Languages"));
    Workspace built;
    ASSERT_EQ(InitFolders(built, bin).toStdString(), "");
    EXPECT_EQ(built.LanguagesDir, bin + "/Languages");
    // Each process (each workspace) has a folder of its own.
    EXPECT_NE(built.TempDir, ws.TempDir);
}

TEST(InitFolders, TheScratchFolderIsThisProcesssOwnAndGoesWithIt) {
    ScopedTempRoot temp;
    // The old fixed per-user name, taken by someone else: neither used nor in the way.
    const QString planted = temp.root.path() + QStringLiteral("/quillomat-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkdir(planted));
    QFile::setPermissions(planted, QFile::Permissions(0x7777)); // rwx for everyone
    QString folder;
    {
        Workspace ws;
        ASSERT_EQ(InitFolders(ws, "/x").toStdString(), "");
        folder = ws.TempDir;
        EXPECT_NE(folder, planted);
        EXPECT_TRUE(PrivateToOwner(folder)) << folder.toStdString();
        QFile scratch(folder + "/text32~.bmp");
        ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(folder)) << "removed with the workspace";
    // Under the user's runtime folder when there is one.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    Workspace ws;
    ASSERT_EQ(InitFolders(ws, "/x").toStdString(), "");
    EXPECT_TRUE(ws.TempDir.startsWith(runtime.path() + "/quillomat-")) << ws.TempDir.toStdString();
}

namespace {
// Records what a run tells its progress display, in order.
class RecordingProgress : public Progress {
  public:
    QStringList calls;
    void open(const QString& title, int max) override {
        calls << QString("open %1 %2").arg(title).arg(max);
    }
    void close() override { calls << "close"; }
    void setText(const QString& text) override { calls << "text " + text; }
    void pumpEvents() override { calls << "pump"; }
};
} // namespace

TEST(RunCommand, FollowsTheProtocolAndReleasesMemory) {
    Workspace ws;
    RecordingProgress progress;
    ws.setProgress(&progress);
    ws.PlacedCount = 7;
    ws.KeepRunning = false; // left over from an earlier cancel
    bool busyInside = false, keepRunningInside = false;
    int placedInside = -1;
    const RunOutcome out = RunCommand(ws, {"Text mosaic", "Preparing"}, [&] {
        busyInside = ws.Busy;
        keepRunningInside = ws.KeepRunning;
        placedInside = ws.PlacedCount;
        ws.TargetBmp.setSize(200, 100);
        ws.GlyphAngle = 30;
    });
    EXPECT_TRUE(out.started);
    EXPECT_TRUE(out.ok());
    EXPECT_FALSE(out.cancelled);
    EXPECT_TRUE(busyInside);
    EXPECT_TRUE(keepRunningInside);
    EXPECT_EQ(placedInside, 0);
    EXPECT_FALSE(ws.Busy);
    EXPECT_EQ(ws.TargetBmp.image().size(), QSize(10, 10));
    EXPECT_EQ(ws.GlyphAngle, 0);
    EXPECT_EQ(progress.calls,
              (QStringList{"open Text mosaic 0", "text Preparing...", "pump", "close"}));

    // The crazy mode keeps its glyphs across runs.
    ws.PlacedCount = 7;
    RunCommand(ws, {"Crazy", "Painting", false}, [&] { placedInside = ws.PlacedCount; });
    EXPECT_EQ(placedInside, 7);
}

TEST(RunCommand, ASecondStartDuringARunIsIgnored) {
    Workspace ws;
    int innerRuns = 0;
    RunOutcome inner;
    const RunOutcome outer = RunCommand(ws, {"A", "a"}, [&] {
        inner = RunCommand(ws, {"B", "b"}, [&] { ++innerRuns; });
        EXPECT_TRUE(ws.Busy); // the ignored start must not clear the flag of the running one
    });
    EXPECT_TRUE(outer.ok());
    EXPECT_FALSE(inner.started);
    EXPECT_FALSE(inner.ok());
    EXPECT_EQ(innerRuns, 0);
    EXPECT_FALSE(ws.Busy);
}

TEST(RunCommand, ABodyThatThrowsLeavesTheProgramUsable) {
    struct Case {
        std::function<void()> body;
        const char* expected; // part of the message
    };
    const Case cases[] = {
        {[] { throw RunRefused("/tmp/none.txt: no such text file"); },
         "/tmp/none.txt: no such text file"},
        {[] { throw std::runtime_error("decoder gave up"); }, "decoder gave up"},
        {[] { throw std::bad_alloc(); }, "memory"},
        {[] { throw 42; }, "unexpected"},
    };
    for (const Case& c : cases) {
        Workspace ws;
        LoadLanguage(ws, "English");
        RecordingProgress progress;
        ws.setProgress(&progress);
        ws.TargetBmp.setSize(50, 50);
        const RunOutcome out = RunCommand(ws, {"T", "s"}, c.body);
        EXPECT_TRUE(out.started);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.error.contains(c.expected)) << out.error.toStdString();
        EXPECT_FALSE(ws.Busy);
        EXPECT_EQ(progress.calls.last(), "close");
        EXPECT_EQ(ws.TargetBmp.image().size(), QSize(10, 10));
        // The next run starts normally.
        EXPECT_TRUE(RunCommand(ws, {"T", "s"}, [] {}).ok());
    }
}

TEST(RunCommand, CancelIsRecordedAndTheRunStillEndsNormally) {
    Workspace ws;
    const RunOutcome out = RunCommand(ws, {"T", "s"}, [&] {
        ws.KeepRunning = false; // the Cancel button
        ws.TargetBmp.setSize(40, 40);
    });
    EXPECT_TRUE(out.started);
    EXPECT_TRUE(out.cancelled);
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_FALSE(ws.Busy);
    EXPECT_FALSE(ws.KeepRunning); // stays cleared until the next run opens its progress
    EXPECT_EQ(ws.TargetBmp.image().size(), QSize(10, 10));
    EXPECT_FALSE(RunCommand(ws, {"T", "s"}, [] {}).cancelled);
    EXPECT_TRUE(ws.KeepRunning);
}
