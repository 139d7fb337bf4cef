// quillomat selftest: one mode run many times over random settings, as the desktop program's
// self-test runs it, without a window, for batch checks on many machines.
#include <QDir>
#include <QFileInfo>

#include "app/cli/Cli.h"
#include "app/cli/CliSupport.h"
#include "selftest/SelfTest.h"

namespace quill::cli {
namespace {

// Neither option has a description of its own; kHelp describes both.
const QCommandLineOption kRuns{"runs", "", "N"};
const QCommandLineOption kOut{"out", "", "DIR"};

const QString kHelp = QStringLiteral(
    R"(MODE is mosaic, ascii, word, crazy or draw; PICTURE the source picture (default: the
bundled sample picture).

Options of selftest:
  --runs N                the number of runs, 1..1000 (default 100)
  --out DIR               where the dump and the results go (made if missing; default: the
                          folder Temp beside the working folder, else QuillomatPro4/Temp in
                          the user's runtime folder)

Each run sets the mode's controls at random, appends them to MODEdump.txt (Mosaicdump.txt,
ASCIIdump.txt, Worddump.txt, Crazydump.txt, Drawdump.txt) with the time it took, and saves its
result as MODEResult_01.jpg, MODEResult_02.jpg, ... A run that fails is reported with its number
and settings, and the test goes on; the exit status is then 1.

Examples:
  quillomat selftest mosaic --runs 3 --out /tmp/selftest
  quillomat selftest crazy photo.jpg --runs 20
)");

// Checks for one or two positionals and a known MODE, reads --runs (default 100), configures the
// workspace for the mode's art mode, opens the picture and settles the output folder. It then
// hands all runs to SelfTest and turns the report into an exit status.
int runSelfTest(CommandContext& ctx) {
    if (ctx.positional.isEmpty() || ctx.positional.size() > 2)
        throw UsageError(QStringLiteral("selftest takes MODE and at most one PICTURE"));
    const std::optional<SelfTestMode> mode = SelfTestModeNamed(ctx.positional[0]);
    if (!mode)
        throw UsageError(
            QStringLiteral("selftest: MODE must be mosaic, ascii, word, crazy or draw, not '%1'")
                .arg(ctx.positional[0]));
    const QCommandLineParser& p = ctx.parser;
    const int runs = RunsOption(p, kRuns, 100);
    Workspace ws;
    const CancelScope cancel(ws.KeepRunning);
    ConfigureWorkspace(ws, ctx, ArtModeOf(*mode));
    const QString picture = ctx.positional.size() > 1
                                ? ctx.positional[1]
                                : BundledDataDir() + QStringLiteral("/astronaut.png");
    OpenSourcePicture(ws, picture);
    QString folder = p.value(kOut);
    QString error;
    // A default folder comes from DefaultSelfTestFolder, which may set error; a given folder is
    // made with mkpath, which also succeeds when the folder already exists.
    if (folder.isEmpty()) {
        folder = DefaultSelfTestFolder(&error);
    } else if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot be made");
    }
    // Either failure ends the command before any run, with the localized message naming the folder
    // and the reason.
    if (!error.isEmpty())
        throw Failure(ws.LangText(kMsgSelfTestNoFolder).arg(folder, error));
    if (!ctx.quiet())
        ctx.out << ws.LangText(kMsgSelfTestFolder).arg(QDir::toNativeSeparators(folder)) << "\n";
    // Flushed even when quiet, so whatever was printed is out before the long test starts.
    ctx.out.flush();
    SelfTest test(ws, *mode, folder);
    const SelfTestReport report = test.run(runs);
    // Every failed run is printed before the outcome is chosen, so failures show even when an
    // error or a cancel follows.
    for (const QString& failure : report.failures)
        ctx.err << "quillomat: " << failure << "\n";
    // Outcome precedence: an error of the test as a whole, then a cancel, then failed runs. For
    // example, 3 failed runs of 100 print a summary with 3, 100 and the folder and exit with
    // kExitFailure.
    if (!report.error.isEmpty())
        throw Failure(report.error);
    if (report.cancelled)
        return kExitCancelled;
    if (!report.failures.isEmpty()) {
        ctx.err << "quillomat: "
                << ws.LangText(kMsgSelfTestFailures)
                       .arg(report.failures.size())
                       .arg(report.runs)
                       .arg(folder)
                << "\n";
        return kExitFailure;
    }
    if (!ctx.quiet())
        ctx.out << QStringLiteral("%1 runs, none failed\n").arg(report.runs);
    return kExitOk;
}

// Adds --runs and --out to the parser; runSelfTest reads both.
const bool registered = RegisterCommand(
    {"selftest", "selftest MODE [PICTURE] [--runs N] [--out DIR]",
     "runs a mode many times over random settings, logging each run's settings and result", kHelp,
     [](QCommandLineParser& p) {
         p.addOptions({kRuns, kOut});
     },
     runSelfTest});

} // namespace
} // namespace quill::cli
