#pragma once
// The self-test: one art mode run many times in a row over random settings, each run's settings
// appended to a dump file and its result saved as a numbered JPEG, so that an odd result can be
// made again by hand. The desktop program's hidden "Self test" button and `quillomat selftest`
// run the same runner.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill {

enum class SelfTestMode { Mosaic, Ascii, Word, Crazy, Draw };

enum SelfTestMessageKey : int {
    kMsgSelfTestFolder = 409,    // %1 the folder
    kMsgSelfTestRunFailed = 410, // %1 run, %2 the settings, %3 why
    kMsgSelfTestFailures = 411,  // %1 failed runs, %2 runs, %3 folder
    kMsgSelfTestNoFolder = 412,  // %1 the folder, %2 why
};

// The runner of an art mode (the Text tab has the word art's mode); none for the video mode.
std::optional<SelfTestMode> SelfTestModeOf(int artMode);
// By the command line's name: mosaic, ascii, word, crazy, draw.
std::optional<SelfTestMode> SelfTestModeNamed(const QString& name);
int ArtModeOf(SelfTestMode mode);
// "Mosaicdump.txt" .. "Drawdump.txt".
QString SelfTestDumpName(SelfTestMode mode);
// "MosaicResult_01.jpg" .. "MosaicResult_100.jpg": the run's number, at least two digits.
QString SelfTestResultName(SelfTestMode mode, int index);

// Where the files go: the folder "Temp" beside `workingDir` ("../Temp") when it exists or can be
// made, else `fallback` + "/Temp" (made if missing). "" and `error` set when neither can be made.
QString SelfTestFolder(const QString& workingDir, const QString& fallback, QString* error);

// SelfTestFolder from the current folder, falling back on the user's private runtime folder
// (not the shared /tmp, where another user could have put a link under the name first).
QString DefaultSelfTestFolder(QString* error);

struct SelfTestReport {
    int runs = 0;           // the runs made
    QStringList failures;   // one message per failed run: its index, settings and why
    bool cancelled = false; // KeepRunning was cleared
    QString error;          // a file that could not be written (the test then stopped)
};

class SelfTest {
  public:
    // The workspace must have a source picture for the picture modes. `folder` must exist.
    SelfTest(Workspace& ws, SelfTestMode mode, QString folder);

    // Runs `runs` times, going on after a run that fails. On the workspace's owner thread, or on
    // the run controller's worker with the workspace claimed for it.
    SelfTestReport run(int runs);

    // One run's random settings applied through the controls (clamped, with the size guard) and
    // its dump lines. Public for the tests of the formats.
    QStringList randomSettings(int index);
    const QStringList& dump() const { return dump_; }

  private:
    QStringList commonSettings();
    void sizeGuard(int Panel::*sizeBar);
    void drawRandomPolyline();
    QString save(const QString& name);

    Workspace& ws_;
    SelfTestMode mode_;
    QString folder_;
    QStringList dump_{QStringLiteral("Dump")};
};

// The whole self-test as one run command, for a window's run thread: the runs' report goes to
// `report`; the outcome is cancelled when the test was, and carries a file it could not write.
std::function<RunOutcome(Workspace&)> SelfTestRun(SelfTestMode mode, QString folder, int runs,
                                                  std::shared_ptr<SelfTestReport> report);

} // namespace quill
