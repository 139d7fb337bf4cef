#pragma once
// Small fixtures shared by the tests: rasters built in code and a grid dump for failures.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "raster/Raster.h"
#include "workspace/Workspace.h"

// Failed comparisons of texts print the text, not its bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace quill::test {

// A raster of the given size filled with one colour.
Raster Filled(int w, int h, Color32 c);
// The pixels as rows of hexadecimal values, for failure messages.
std::string Dump(const Raster& r);
// The folder of small fixtures kept in the repository, and the shared sample pictures.
QString TestData(const QString& name);
QString BundledData(const QString& name);
// Runs the command-line program with `args` and collects its exit status (-1 when it crashed
// or hung) and output. `asUser`: without root's rights (see Unprivileged.h).
struct CliResult {
    int code = -1;
    QString out, err;
};
CliResult RunCli(const QStringList& args, bool asUser = false);
// The bytes of a file ("" when it cannot be read).
QByteArray ReadBytes(const QString& path);
// Writes bytes to a file in `dir` and returns its path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// A workspace as a front end has it for one mode once start-up is over: not updating, a scratch
// folder of its own, the English texts, the mode's ArtMode and a fixed seed. The modes' fixtures
// derive from it.
class ModeWorkspace : public ::testing::Test {
  protected:
    explicit ModeWorkspace(int artMode, unsigned seed = 1) : artMode_(artMode), seed_(seed) {}
    void SetUp() override;
    // A picture built in code as the open source picture.
    void usePicture(const Raster& picture, const QString& name = QStringLiteral("fixture.png"));

    QTemporaryDir tmp;
    Workspace ws;

  private:
    int artMode_;
    unsigned seed_;
};

} // namespace quill::test
