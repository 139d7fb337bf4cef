/*
 * Tests the scratch store, which keeps one image per kind on disk between runs, and how runs
 * behave when those files cannot be written or have gone missing. The first test drives the store
 * directly: it keeps and takes images, then checks that a file the store did not write, a failed
 * write or a removed file never comes back as a valid image. The fixture builds a workspace with a
 * grey source, an opaque mask, a quick text and a loaded texture, and its helper swaps in a store
 * whose writes all fail. The fixture tests check that the text mosaic and crazy runs name the
 * failing file and that the texture overlay then refuses.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/CrazyArt.h"
#include "engines/TextMosaic.h"
#include "output/ScratchFiles.h"
#include "raster/ImageIO.h"
#include "workspace/DrawingViews.h"
#include "workspace/TextureOverlay.h"

using namespace quill;
using namespace quill::test;

namespace {

// The image is 5 x 3, so pixel (4, 2) read after a take is its last corner.
QImage solid(QRgb colour) {
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ScratchFiles, OnlyTheLatestResultIsReadBack) {
    QTemporaryDir tmp;
    // A file left by an earlier start of the program is not this session's result.
    ASSERT_TRUE(SavePicture(solid(qRgb(1, 2, 3)), tmp.filePath("text32~.bmp")).isEmpty());
    const Workspace ws;
    ScratchFiles store(ws, tmp.path());
    // Nothing has been kept yet: take gives a null image and no error, so an empty slot alone is
    // not an error.
    ScratchCopy copy = store.take(ScratchKind::Result);
    EXPECT_TRUE(copy.image.isNull());
    EXPECT_TRUE(copy.error.isEmpty()) << copy.error.toStdString();

    // keep returns an empty string on success and a message otherwise.
    ASSERT_EQ(store.keep(ScratchKind::Result, solid(qRgb(200, 100, 0))), "");
    copy = store.take(ScratchKind::Result);
    ASSERT_TRUE(copy.error.isEmpty()) << copy.error.toStdString();
    EXPECT_EQ(copy.image.pixel(4, 2), qRgb(200, 100, 0));
    EXPECT_TRUE(store.take(ScratchKind::Crazy).image.isNull()) << "each kind has its own file";

    // A write that fails leaves the older file on disk, and it is not taken for the new result.
    const QString failed = store.keep(ScratchKind::Result, QImage());
    EXPECT_TRUE(failed.contains(store.path(ScratchKind::Result))) << failed.toStdString();
    EXPECT_TRUE(QFileInfo(store.path(ScratchKind::Result)).isFile());
    // The older file is still on disk, but the store knows the last keep failed, so take gives no
    // image and an error naming the file.
    copy = store.take(ScratchKind::Result);
    EXPECT_TRUE(copy.image.isNull());
    EXPECT_TRUE(copy.error.contains("text32~.bmp")) << copy.error.toStdString();

    // A copy that went missing since it was written is reported, naming the file.
    ASSERT_EQ(store.keep(ScratchKind::Draw, solid(qRgb(9, 9, 9))), "");
    // The file is removed behind the store's back, so take must report it rather than return a
    // plain null.
    QFile::remove(store.path(ScratchKind::Draw));
    copy = store.take(ScratchKind::Draw);
    EXPECT_TRUE(copy.image.isNull());
    EXPECT_TRUE(copy.error.contains("drawimg~.bmp")) << copy.error.toStdString();
}

// Runs whose scratch files cannot be written, or went missing.
struct ScratchRuns : ::testing::Test {
    QTemporaryDir tmp;
    Workspace ws;
    void SetUp() override {
        ws.Updating = false;
        ws.TempDir = tmp.path();
        ws.panel.QuickBox = 1;
        ws.panel.QuickEdit = QStringLiteral("ab");
        // The 120 x 80 source, with an opaque white mask of the same size, fixes the size the
        // mosaic result is checked against.
        ws.SourceBmp = Filled(120, 80, 0xFF555555);
        ws.AlphaMaskBmp = Filled(120, 80, 0xFFFFFFFF);
        ws.SourceFileName = QStringLiteral("fixture.png");
        const QString texture = tmp.filePath("t_test.png");
        // The texture is saved and loaded first, so ApplyTexture's refusal below comes from the
        // scratch file and not from a missing texture.
        ASSERT_TRUE(SavePicture(solid(qRgb(0, 80, 0)), texture).isEmpty());
        ASSERT_TRUE(LoadTexture(ws, texture).isEmpty());
    }
    // A store whose folder is a plain file: every write fails.
    void useUnwritableStore() {
        // Paths below a plain file cannot be created, so this store fails on each write.
        const QString notAFolder = WriteFile(tmp, "not-a-folder", "x");
        ws.setScratchStore(std::make_unique<ScratchFiles>(ws, notAFolder));
    }
};

TEST_F(ScratchRuns, AFailedCopyIsReportedAndTheTextureOverlayRefuses) {
    useUnwritableStore();
    ws.ArtMode = kMosaicMode;
    const RunOutcome outcome = StartTextMosaic(ws);
    // The run still counts as started and shows its result; only the copy to disk failed, and the
    // error names that file.
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.error.contains("text32~.bmp")) << outcome.error.toStdString();
    EXPECT_EQ(ws.ViewerImage.size(), QSize(120, 80)) << "the run still shows its result";
    const QImage shown = ws.ViewerImage;
    // The overlay reads the result back from scratch, so it refuses and leaves the viewer image
    // unchanged.
    const QString refused = ApplyTexture(ws);
    EXPECT_TRUE(refused.contains("text32~.bmp")) << refused.toStdString();
    EXPECT_EQ(ws.ViewerImage, shown);
}

TEST_F(ScratchRuns, TheCrazyModeRefusesToContinueFromALostPainting) {
    // The store is rooted at the temporary folder itself, so the crazy painting is
    // tmp.filePath("crazyimg~.bmp").
    ws.setScratchStore(std::make_unique<ScratchFiles>(ws, tmp.path()));
    ws.ArtMode = kCrazyMode;
    ResetCrazyView(ws);
    ASSERT_TRUE(StartCrazyArt(ws).ok());
    ASSERT_TRUE(ws.CrazyScratchValid);
    QFile::remove(tmp.filePath("crazyimg~.bmp"));
    const int placed = ws.PlacedCount;
    // CrazyScratchValid is still set, so this run tries to continue from the deleted file, reports
    // it and paints nothing.
    const RunOutcome outcome = StartCrazyArt(ws);
    EXPECT_TRUE(outcome.error.contains("crazyimg~.bmp")) << outcome.error.toStdString();
    EXPECT_EQ(ws.PlacedCount, placed) << "nothing was painted";

    useUnwritableStore();
    // Clearing the flag makes the run start a fresh painting; it paints, but the failed write
    // leaves the flag false and the overlay refuses.
    ws.CrazyScratchValid = false;
    const RunOutcome unwritten = StartCrazyArt(ws);
    EXPECT_TRUE(unwritten.error.contains("crazyimg~.bmp")) << unwritten.error.toStdString();
    EXPECT_FALSE(ws.CrazyScratchValid);
    EXPECT_GT(ws.PlacedCount, placed) << "the run itself painted";
    EXPECT_FALSE(ApplyTexture(ws).isEmpty());
}

} // namespace
