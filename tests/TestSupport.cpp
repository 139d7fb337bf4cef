/*
 * Implements the shared test helpers: rasters built in code and dumped as hex grids, paths into
 * the fixture folders, a time-limited run of the command-line program, whole-file reads and
 * writes, and the start-up state of one mode's workspace. The dump and the workspace set-up serve
 * pixel comparisons; a fixed seed makes their random draws repeat from run to run.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <sstream>

#include "persist/LanguageFile.h"
#include "raster/Random.h"
#include "tests/Unprivileged.h"

namespace quill::test {

Raster Filled(int w, int h, Color32 c) {
    Raster r(w, h);
    r.clear(c);
    return r;
}

std::string Dump(const Raster& r) {
    std::ostringstream out;
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x)
            out << std::hex << r.pixel(x, y) << (x + 1 < r.width() ? " " : "");
        out << "\n";
    }
    return out.str();
}

QString TestData(const QString& name) { return QStringLiteral(QUILL_TEST_DATA_DIR "/") + name; }
QString BundledData(const QString& name) { return QStringLiteral(QUILL_DATA_DIR "/") + name; }

CliResult RunCli(const QStringList& args, bool asUser) {
    QProcess p;
    if (asUser)
        p.setChildProcessModifier(DropRootRights);
    p.start(QStringLiteral(QUILL_CLI_PATH), args);
    // After 120 seconds the program is killed; a killed program has no normal exit, so the result
    // code below becomes -1.
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ModeWorkspace::SetUp() {
    ASSERT_TRUE(tmp.isValid());
    ws.Updating = false;
    ws.TempDir = tmp.path();
    ws.ArtMode = artMode_;
    LoadLanguage(ws, QStringLiteral("English"));
    SeedRandom(seed_);
}

void ModeWorkspace::usePicture(const Raster& picture, const QString& name) {
    ws.SourceBmp = picture;
    ws.SourceFileName = name;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    // When the file cannot be opened nothing is written, yet the path is still returned.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace quill::test
