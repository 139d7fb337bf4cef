/*
 * Checks the catalogue helpers: texture names read from a folder, a random font index, and the
 * making of data folders seeded with the bundled textures. Each test works in its own temporary
 * folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

#include "TestSupport.h"
#include "persist/Catalogues.h"
#include "persist/LanguageFile.h"
#include "raster/Random.h"

using namespace quill;
using quill::test::WriteFile;

TEST(Catalogues, TexturesAreTheTPrefixedJpegsSorted) {
    QTemporaryDir dir;
    for (const char* name : {"t_wood.jpg", "T_Grass.jpg", "t_brick.jpg", "brick.jpg", "t_x.png"})
        WriteFile(dir, name, "");
    // A folder whose name fits the pattern is still skipped, since only files count.
    QDir(dir.path()).mkdir("t_folder.jpg");
    // The wildcard is matched as the folder search did it: without regard to case.
    EXPECT_EQ(TextureNames(dir.path()), QStringList({"t_brick", "T_Grass", "t_wood"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(TextureNames(dir.filePath("missing")), QStringList());
}

TEST(Catalogues, TheRandomFontIsAnyOfAllFaces) {
    // Seeding first makes the 200 draws the same on every run, so the coverage check cannot fail
    // by chance.
    SeedRandom(3);
    std::set<int> picked;
    for (int i = 0; i < 200; ++i)
        picked.insert(RandomFontIndex(3));
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(RandomFontIndex(1), 0);
    // With no faces to pick from, the result is -1.
    EXPECT_EQ(RandomFontIndex(0), -1);
    EXPECT_FALSE(FontFamilies().isEmpty());
}

TEST(Catalogues, DataFoldersAreMadeAndAnEmptyTexturesFolderFilled) {
    QTemporaryDir dir;
    Workspace ws;
    LoadLanguage(ws, "English");
    ws.DataDir = dir.filePath("data");
    ws.ProjectsDir = ws.DataDir + "/Projects";
    ws.TexturesDir = ws.DataDir + "/Textures";
    ws.PicturesDir = dir.filePath("Pictures");
    EXPECT_EQ(PrepareDataFolders(ws, test::BundledData("")), "");
    for (const QString& folder : {ws.ProjectsDir, ws.TexturesDir, ws.PicturesDir})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    const QStringList shipped = TextureNames(test::BundledData(""));
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(TextureNames(ws.TexturesDir), shipped);

    // A folder the user has emptied of textures but not of other files is left alone.
    for (const QString& name : QDir(ws.TexturesDir).entryList(QDir::Files))
        QFile::remove(ws.TexturesDir + "/" + name);
    WriteFile(dir, "data/Textures/notes.txt", "mine");
    // The call still succeeds, but the leftover notes.txt keeps the folder from being filled
    // again.
    EXPECT_EQ(PrepareDataFolders(ws, test::BundledData("")), "");
    EXPECT_EQ(TextureNames(ws.TexturesDir), QStringList());

    // A data folder that cannot be made is reported once, naming it.
    const QString blocker = WriteFile(dir, "blocker", "a file");
    // A regular file cannot hold a folder. ProjectsDir and TexturesDir lie under DataDir too, yet
    // only one message comes back, and it names DataDir.
    ws.DataDir = blocker + "/data";
    ws.ProjectsDir = ws.DataDir + "/Projects";
    ws.TexturesDir = ws.DataDir + "/Textures";
    EXPECT_EQ(PrepareDataFolders(ws, test::BundledData("")),
              ws.DataDir + ": the folder cannot be created");
}
