#pragma once
// What the command-line commands share: the registry of commands, the options every mode takes
// (source text, work font, colours, seed, --set), errors, and the run with a progress bar and
// Ctrl+C. Each command lives in a Command*.cpp of its own and registers itself.
#include <QCommandLineParser>
#include <QTextStream>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/cli/OutputTransaction.h"
#include "persist/ProjectFile.h"
#include "workspace/ApplyControl.h"
#include "workspace/RunProtocol.h"
#include "workspace/Workspace.h"

namespace quill::cli {

// A usage error: exit status 2, with a hint to --help.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& m) : std::runtime_error(m.toStdString()) {}
};
// Any other failure: exit status 1. The message names the file and the problem.
struct Failure : std::runtime_error {
    explicit Failure(const QString& m) : std::runtime_error(m.toStdString()) {}
};
// Ctrl+C before the command had anything to write: exit status 130, nothing written. Not a
// std::exception, so that no handler of errors takes it for one.
struct Cancelled {};

// Throws Cancelled once Ctrl+C was pressed: called between the steps of a command that make
// nothing worth keeping (reading, scaling, setting up).
void StopIfCancelled();
// While it lasts, Ctrl+C clears `keepRunning` (at once, when it was pressed before), so that the
// loops that poll it stop.
class CancelScope {
  public:
    explicit CancelScope(std::atomic<bool>& keepRunning);
    ~CancelScope();
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

  private:
    std::atomic<bool>* previous_;
};
// From here on the command writes its outputs: Ctrl+C no longer asks a step to stop but ends the
// program at once, its temporary files removed and the user's files as they were.
void BeginWriting();

// The options that every picture-making command takes.
struct CommonOptions {
    QCommandLineOption output{{"o", "output"}, "", "OUT"};
    QCommandLineOption text{"text", "", "FILE"};
    QCommandLineOption quick{"quick", "", "TEXT"};
    QCommandLineOption font{"font", "", "FACE"};
    QCommandLineOption fontSize{"font-size", "", "N"};
    QCommandLineOption bold{"bold"};
    QCommandLineOption noBold{"no-bold"};
    QCommandLineOption italic{"italic"};
    QCommandLineOption color{"color", "", "COLOUR"};
    QCommandLineOption background{"background", "", "COLOUR"};
    QCommandLineOption seed{"seed", "", "N"};
    QCommandLineOption project{"project", "", "NAME|FILE"};
    QCommandLineOption set{"set", "", "NAME=VALUE"};
    QCommandLineOption quiet{{"q", "quiet"}};
    QCommandLineOption progress{"progress"};
    QCommandLineOption help{{"h", "help"}};

    void addTo(QCommandLineParser& parser) const;
    // The lines of --help that describe these options.
    static QString helpText();
};

struct CommandContext {
    QCommandLineParser& parser;
    const CommonOptions& common;
    QStringList positional; // without the command name
    QTextStream& out;
    QTextStream& err;
    bool progressOnTerminal = false;
    // The values of the --project read, whose reserved entries a project save carries over.
    ProjectValues projectValues;

    bool quiet() const { return parser.isSet(common.quiet); }
};

struct Command {
    QString name;
    QString synopsis; // "mosaic PICTURE -o OUT"
    QString summary;  // one line for the command list
    QString help;     // the command's own options and examples
    std::function<void(QCommandLineParser&)> addOptions;
    std::function<int(CommandContext&)> run;
};

// Called from a static initialiser in each command's source file.
bool RegisterCommand(Command command);
const std::vector<Command>& Commands();

// Option values
// A colour (#RRGGBB, RRGGBB, #RGB or a colour name); anything else is a usage error that lists
// the forms.
TColor RequireColour(const Workspace& ws, const QString& option, const QString& value);
std::optional<TColor> ParseColour(const QString& text);
int RequireInt(const QString& option, const QString& value);
// --runs N (1..1000) when given, else `fallback`.
int RunsOption(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback);
template <typename T>
T RequireChoice(const QString& option, const QString& value,
                const std::vector<std::pair<const char*, T>>& choices) {
    QStringList names;
    for (const auto& [name, v] : choices) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return v;
        names << QLatin1String(name);
    }
    throw UsageError(
        QStringLiteral("%1 must be one of %2, not '%3'").arg(option, names.join(", "), value));
}
// The style button that --style names (normal, emboss or blend).
int Panel::*RequireStyleButton(const QString& value);
// Sets a control from a command's own option, refusing (usage error) a value outside the
// control's range instead of clamping it as --set does.
void SetRangedControl(Workspace& ws, const QString& option, int value, int Panel::*control);
void SetRangedControl(Workspace& ws, const QCommandLineParser& parser,
                      const QCommandLineOption& option, int Panel::*control);
// Exactly `count` positional arguments after the command name, else a usage error.
void RequirePositional(const CommandContext& ctx, int count);
// The -o picture: required, with a .png, .jpg, .jpeg or .bmp name.
QString RequirePictureOutput(const CommandContext& ctx);
// A path given with `option`, or "" when the option is not set.
QString OptionalPath(const CommandContext& ctx, const QCommandLineOption& option);

// A workspace ready for a run: folders, English texts, seed, the --project, work font, colours,
// source text and every --set. `beforeSet` applies the command's own options, before --set so
// that --set has the last word.
void ConfigureWorkspace(Workspace& ws, CommandContext& ctx, int artMode,
                        const std::function<void(Workspace&)>& beforeSet = {});
// Folders, the English texts, the --project and every --set: the settings part of
// ConfigureWorkspace, for the commands that make no picture.
void ConfigureControls(Workspace& ws, CommandContext& ctx,
                       const std::function<void(Workspace&)>& beforeSet = {});
// Applies a project (a name in the projects folder or an .mpr path); its problems are notes.
void ApplyProjectOption(Workspace& ws, CommandContext& ctx, const QString& nameOrFile);
// Reads the source text as a run would, and refuses (Failure) one that cannot be read or has no
// line that is not empty.
void RequireUsableText(Workspace& ws);
// Opens the source picture; a failure names the file. Ctrl+C stops the reading (Cancelled) when
// a CancelScope of the workspace is active.
void OpenSourcePicture(Workspace& ws, const QString& path);

// Refuses (Failure) a result of `size` pixels when its mode's peak, `bytesPerPixel` times the
// pixels, would pass the memory the system has available: better said before than found out
// by the system stopping the program. `what` names the result.
void RequireMemory(const Workspace& ws, const QString& what, QSize size, int bytesPerPixel);
// The same decision for a given amount of available memory (0: unknown, never refused): the
// message, or "".
QString MemoryRefusal(const Workspace& ws, const QString& what, QSize size, int bytesPerPixel,
                      std::uint64_t available);
// Runs a run command with the terminal progress bar and Ctrl+C wired to KeepRunning. Throws
// Cancelled when Ctrl+C came before the run drew anything (before it started, or while it was
// still loading).
RunOutcome RunWithProgress(Workspace& ws, CommandContext& ctx,
                           const std::function<RunOutcome(Workspace&)>& command);
// The inputs every command may read: the --text file and a --project file.
void AddCommonInputs(OutputTransaction& tx, const CommandContext& ctx);
// The -o picture (RequirePictureOutput), reserved in `tx`; returns the path to write it to.
QString ReservePictureOutput(OutputTransaction& tx, const CommandContext& ctx);
// Writes a result picture to the reserved `path` in the type of `target`; a failure names
// `target`.
void WriteResultPicture(OutputTransaction& tx, const QImage& image, const QString& path,
                        const QString& target);
// Writes text lines (a text or HTML result) to `path`, reserved for `target`, or to standard
// output; adds to `report` and `written`. Nothing when `target` is "".
void WriteLines(OutputTransaction& tx, const QStringList& lines, const QString& target,
                const QString& path, QStringList& report, QStringList& written);
// Puts the outputs in place and reports: on a cancelled run says that the partial result was
// written to `written` and returns kExitCancelled; otherwise prints `report` (unless --quiet)
// and returns kExitOk.
int FinishRun(CommandContext& ctx, OutputTransaction& tx, const RunOutcome& outcome,
              const QStringList& written, const QStringList& report);
// Throws Cancelled when the run was cancelled before it drew anything (no glyph placed, no row
// of text made): there is no partial result to write. Otherwise the writing begins
// (BeginWriting).
void StopIfNothingDrawn(const Workspace& ws, const RunOutcome& outcome);
// The folder of the bundled sample picture, text and textures ("" when missing).
QString BundledDataDir();

} // namespace quill::cli
