/*
 * Holds the pieces the commands share: the command registry, option helpers that turn bad values
 * into UsageError, workspace setup from the common options, the progress-and-cancel wrapper around
 * an engine run, and the writing and committing of results. CancelTarget links Ctrl+C to the
 * engine. CancelScope points it at the workspace's KeepRunning while a run goes, and BeginWriting
 * and StopIfNothingDrawn clear it so a later Ctrl+C no longer reaches the engine. Failed steps
 * raise Failure and cancelled ones Cancelled; RunCli turns each into an exit code.
 */
#include "app/cli/CliSupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/cli/Cli.h"
#include "app/cli/TerminalProgress.h"
#include "engines/TextMosaic.h"
#include "output/PictureExport.h"
#include "output/TextExport.h"
#include "persist/IniFile.h"
#include "persist/LanguageFile.h"
#include "persist/ProjectFile.h"
#include "raster/Formatting.h"
#include "raster/ImageIO.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"
#include "raster/TextCodec.h"
#include "workspace/ApplyControl.h"
#include "workspace/Messages.h"
#include "workspace/SourcePicture.h"
#include "workspace/SourceText.h"

namespace quill::cli {

// Null whenever no engine run is in progress; RequestCancel returns false then.
std::atomic<std::atomic<bool>*> CancelTarget{nullptr}; // read by RequestCancel in Cli.cpp

// Throws only after Ctrl+C was recorded; called between steps so that a cancel stops the rest of
// the command.
void StopIfCancelled() {
    if (CancelRequested())
        throw Cancelled{};
}

// exchange() keeps the previous target, so nested scopes restore the outer one. A Ctrl+C that came
// before the scope began is passed to the engine's flag at once.
CancelScope::CancelScope(std::atomic<bool>& keepRunning)
    : previous_(CancelTarget.exchange(&keepRunning)) {
    // Ctrl+C pressed before the scope began still counts.
    if (CancelRequested())
        keepRunning = false;
}

// Restores the previous target rather than clearing it, so an enclosing scope stays cancellable.
CancelScope::~CancelScope() { CancelTarget = previous_; }

// A last check before writing; after it RequestCancel finds no target, so Ctrl+C no longer stops
// anything through the engine flag.
void BeginWriting() {
    StopIfCancelled();
    CancelTarget = nullptr;
}

namespace {
// A function-local static is created on first use, so commands can be registered at any time,
// including during static initialisation of other files.
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}

QString programFolder() { return QCoreApplication::applicationDirPath(); }

// Wraps the names at 90 characters, with continuation lines indented two spaces. Example: at
// length 85, a 6-letter name needs 85 + 6 + 1 = 92 > 90 and starts a new line. trimmed() drops the
// trailing space.
QString joinedNames() {
    QString text;
    int lineLength = 0;
    for (const QString& n : ControlNames()) {
        if (lineLength + n.size() + 1 > 90) {
            text += "\n  ";
            lineLength = 0;
        }
        text += n + " ";
        lineLength += int(n.size()) + 1;
    }
    return text.trimmed();
}

// Without '=', the whole text is the name and the value is empty; an empty value then fails both
// the number and the colour parse, giving a usage error.
void applySet(Workspace& ws, const QString& assignment, QTextStream& err) {
    const qsizetype eq = assignment.indexOf('=');
    const QString name = eq < 0 ? assignment : assignment.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : assignment.mid(eq + 1).trimmed();
    const ControlSpec* spec = FindControl(name);
    if (!spec)
        throw UsageError(QStringLiteral("--set %1: unknown control '%2'; valid names:\n  %3")
                             .arg(assignment, name, joinedNames()));
    bool ok = false;
    int v = value.toInt(&ok);
    // A colour control takes a colour (or the number a project stores).
    if (!ok && spec->kind == ControlKind::ColourShape) {
        v = int(RequireColour(ws, "--set " + QLatin1String(spec->name), value));
        ok = true;
    }
    if (!ok)
        throw UsageError(
            QStringLiteral("--set %1: '%2' is not a number; use NAME=VALUE with one of:\n  %3")
                .arg(assignment, value, joinedNames()));
    // The lower bound comes from the panel's current state, so it can differ from the table's
    // minimum. An out-of-range value is reported, not refused: with range 0..100, a value of 150
    // gives a note ending "using 100".
    const int min = ControlMinimum(ws.panel, *spec);
    if (v < min || v > spec->max)
        err << QStringLiteral("quillomat: note: %1=%2 is outside %3..%4; using %5\n")
                   .arg(QLatin1String(spec->name))
                   .arg(v)
                   .arg(min)
                   .arg(spec->max)
                   .arg(std::clamp(v, min, spec->max));
    ApplyControl(ws, *spec, v);
}
} // namespace

void CommonOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({output, text, quick, font, fontSize, bold, noBold, italic, color, background,
                       seed, project, set, quiet, progress, help});
}

QString CommonOptions::helpText() {
    return QStringLiteral(
        "Options of every command:\n"
        "  -o, --output OUT        the picture to write: .png, .jpg, .jpeg or .bmp\n"
        "  --text FILE             the source text (default: the bundled sample text)\n"
        "  --quick TEXT            use TEXT as the source text (\"QuickText\")\n"
        "  --font FACE             face of the work font (default Arial)\n"
        "  --font-size N           size of the work font in points\n"
        "  --bold, --no-bold       bold work font (default bold)\n"
        "  --italic                italic work font\n"
        "  --color COLOUR          colour of the work font (#RRGGBB or a colour name)\n"
        "  --background COLOUR     background of the result (default white)\n"
        "  --seed N                make random choices repeatable\n"
        "  --project NAME|FILE     apply a project (a name in the projects folder, or an .mpr\n"
        "                          file) before the other options; see 'quillomat project'\n"
        "  --set NAME=VALUE        set any control (repeatable); see 'quillomat controls'\n"
        "  -q, --quiet             print nothing on success\n"
        "  --progress              draw the progress bar on standard error even when it is not\n"
        "                          a terminal (for logs and scripts that watch a run)\n");
}

// Appends in call order, which is the order Commands() lists and help prints; the result is always
// true.
bool RegisterCommand(Command command) {
    registry().push_back(std::move(command));
    return true;
}

const std::vector<Command>& Commands() { return registry(); }

// Six hex digits, with or without '#', are read directly: "#FF8000" gives 255, 128, 0. Anything
// else goes to QColor::fromString, which also knows names such as "red". Any alpha is dropped.
std::optional<TColor> ParseColour(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression hex6(QStringLiteral("^#?([0-9a-fA-F]{6})$"));
    const auto m = hex6.match(t);
    if (m.hasMatch()) {
        const uint v = m.captured(1).toUInt(nullptr, 16);
        return MakeTColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        return std::nullopt;
    return MakeTColor(c.red(), c.green(), c.blue());
}

TColor RequireColour(const Workspace& ws, const QString& option, const QString& value) {
    auto c = ParseColour(value);
    if (!c)
        throw UsageError(ws.LangText(kMsgNotAColour).arg(option, value));
    return *c;
}

// toInt fails on fractions, signs with no digits and values outside int, all of which become a
// usage error.
int RequireInt(const QString& option, const QString& value) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1: '%2' is not a whole number").arg(option, value));
    return v;
}

// An absent option yields `fallback` without any check; a given one must be a whole number from 1
// to 1000.
int RunsOption(const QCommandLineParser& parser, const QCommandLineOption& option, int fallback) {
    if (!parser.isSet(option))
        return fallback;
    const int runs = RequireInt("--runs", parser.value(option));
    if (runs < 1 || runs > 1000)
        throw UsageError(QStringLiteral("--runs must be between 1 and 1000, not %1").arg(runs));
    return runs;
}

int Panel::*RequireStyleButton(const QString& value) {
    return RequireChoice<int Panel::*>("--style", value,
                                       {{"normal", &Panel::NormalBtn},
                                        {"emboss", &Panel::EmbossBtn},
                                        {"blend", &Panel::BlendBtn}});
}

// Unlike --set, an out-of-range value here is a usage error rather than a note.
void SetRangedControl(Workspace& ws, const QString& option, int value, int Panel::*control) {
    const ControlSpec& spec = ControlOf(control);
    const int min = ControlMinimum(ws.panel, spec);
    if (value < min || value > spec.max)
        throw UsageError(QStringLiteral("%1 must be between %2 and %3, not %4")
                             .arg(option)
                             .arg(min)
                             .arg(spec.max)
                             .arg(value));
    ApplyControl(ws, spec, value);
}

void SetRangedControl(Workspace& ws, const QCommandLineParser& parser,
                      const QCommandLineOption& option, int Panel::*control) {
    // The message names the option by its first name, e.g. "--cols" for an option whose names
    // start with "cols".
    const QString name = "--" + option.names().first();
    SetRangedControl(ws, name, RequireInt(name, parser.value(option)), control);
}

// Requires exactly `count` arguments: fewer reports the count needed, more lists the extra ones.
// The name in the messages is the parser's first positional argument.
void RequirePositional(const CommandContext& ctx, int count) {
    const QString name = ctx.parser.positionalArguments().value(0);
    if (ctx.positional.size() < count)
        throw UsageError(QStringLiteral("%1 needs %2 argument(s); see 'quillomat %1 --help'")
                             .arg(name)
                             .arg(count));
    if (ctx.positional.size() > count)
        throw UsageError(QStringLiteral("%1: unexpected argument '%2'")
                             .arg(name, ctx.positional.mid(count).join(' ')));
}

QString RequirePictureOutput(const CommandContext& ctx) {
    if (!ctx.parser.isSet(ctx.common.output))
        throw UsageError(
            QStringLiteral("the output file is missing: add -o OUT (.png, .jpg or .bmp)"));
    const QString out = ctx.parser.value(ctx.common.output);
    if (!IsWritablePictureExtension(QFileInfo(out).suffix()))
        throw UsageError(
            QStringLiteral("%1: the output must end in .png, .jpg, .jpeg or .bmp").arg(out));
    return out;
}

// An empty result means the option was absent; an option given with an empty value reads the same.
QString OptionalPath(const CommandContext& ctx, const QCommandLineOption& option) {
    return ctx.parser.isSet(option) ? ctx.parser.value(option) : QString();
}

QString BundledDataDir() { return quill::BundledDataDir(programFolder()); }

// Resolves a bare name or a path. An unusable name is a usage error; a missing or unreadable file
// is a Failure. Problems ReadProject reports afterwards are only printed as notes.
void ApplyProjectOption(Workspace& ws, CommandContext& ctx, const QString& nameOrFile) {
    QString error;
    const QString path = ProjectPath(ws, nameOrFile, &error);
    if (path.isEmpty())
        throw UsageError(QStringLiteral("--project: %1").arg(error));
    if (!QFileInfo::exists(path))
        throw Failure(QStringLiteral("%1: no such project").arg(path));
    // A project that cannot be read fails the run as a missing one does: a result made from the
    // built-in settings instead would replace the output as if the project had been applied.
    if (const QString error = IniFile(path).readError(); !error.isEmpty())
        throw Failure(error);
    for (const QString& problem : ReadProject(ws, path, ctx.projectValues))
        ctx.err << "quillomat: note: " << problem << "\n";
}

namespace {
// The folders and the English texts, which every command needs before anything else.
void prepareWorkspace(Workspace& ws) {
    // Folders are set up without a scratch folder, and an error from that stops the command before
    // anything else is read.
    if (const QString e = InitFolders(ws, programFolder(), ScratchFolder::None); !e.isEmpty())
        throw Failure(e);
    LoadLanguage(ws, QStringLiteral("English"));
}
} // namespace

// The short form for commands that skip the font and text options: project first, then the
// beforeSet hook, then every --set, so --set has the last word.
void ConfigureControls(Workspace& ws, CommandContext& ctx,
                       const std::function<void(Workspace&)>& beforeSet) {
    prepareWorkspace(ws);
    if (ctx.parser.isSet(ctx.common.project))
        ApplyProjectOption(ws, ctx, ctx.parser.value(ctx.common.project));
    if (beforeSet)
        beforeSet(ws);
    for (const QString& assignment : ctx.parser.values(ctx.common.set))
        applySet(ws, assignment, ctx.err);
}

void ConfigureWorkspace(Workspace& ws, CommandContext& ctx, int artMode,
                        const std::function<void(Workspace&)>& beforeSet) {
    const QCommandLineParser& p = ctx.parser;
    const CommonOptions& o = ctx.common;
    prepareWorkspace(ws);
    // The project first: every option given on the command line has the last word over it.
    if (p.isSet(o.project))
        ApplyProjectOption(ws, ctx, p.value(o.project));
    if (p.isSet(o.seed)) {
        bool ok = false;
        // The seed is read as an unsigned 64-bit number. Without --seed the clock seeds the
        // generator, so runs differ.
        const qulonglong seed = p.value(o.seed).toULongLong(&ok);
        if (!ok)
            throw UsageError(
                QStringLiteral("--seed: '%1' is not a whole number").arg(p.value(o.seed)));
        SeedRandom(seed);
    } else {
        SeedRandomFromClock();
    }
    if (p.isSet(o.font)) {
        const QString face = p.value(o.font);
        // An unknown face is only noted, with the family it resolves to; the face is still stored
        // as given.
        if (!InstalledFamilies().contains(face, Qt::CaseInsensitive) &&
            QFont::substitutes(face).isEmpty() && !FontList().contains(face, Qt::CaseInsensitive))
            ctx.err << QStringLiteral("quillomat: note: font '%1' is not installed; using %2\n")
                           .arg(face, ResolvedFamily(face));
        ws.WorkFont.face = face;
    }
    if (p.isSet(o.bold) && p.isSet(o.noBold))
        throw UsageError(QStringLiteral("--bold and --no-bold exclude each other"));
    // With neither flag, FontBold keeps its earlier value, from a project or the default.
    if (p.isSet(o.bold) || p.isSet(o.noBold))
        ws.FontBold = p.isSet(o.bold);
    // Italic follows --italic alone, so without it the font is upright whatever a project set.
    ws.FontItalic = p.isSet(o.italic);
    ws.WorkFont.setBold(ws.FontBold);
    ws.WorkFont.italic = ws.FontItalic;
    if (p.isSet(o.color))
        ws.WorkFont.color = RequireColour(ws, "--color", p.value(o.color));
    if (p.isSet(o.background))
        ApplyControl(ws, &Panel::BackShape,
                     int(RequireColour(ws, "--background", p.value(o.background))));
    if (p.isSet(o.fontSize)) {
        const int size = RequireInt("--font-size", p.value(o.fontSize));
        if (size < 1 || size > 1000)
            throw UsageError(
                QStringLiteral("--font-size must be between 1 and 1000, not %1").arg(size));
        ws.WorkFont.size = size;
    }
    // FontDlg is copied only after every font option has been applied to WorkFont.
    ws.FontDlg = ws.WorkFont;
    // The hook runs after the common options and before --set, so --set overrides anything it
    // sets.
    if (beforeSet)
        beforeSet(ws);
    for (const QString& assignment : p.values(o.set))
        applySet(ws, assignment, ctx.err);

    if (p.isSet(o.text) && p.isSet(o.quick))
        throw UsageError(QStringLiteral("--text and --quick exclude each other"));
    if (p.isSet(o.quick)) {
        // An empty QuickText would silently fall back to the text file.
        if (p.value(o.quick).isEmpty())
            throw UsageError(ws.LangText(kMsgQuickTextEmpty));
        ApplyText(ws, &Panel::QuickEdit, p.value(o.quick));
        ApplyControl(ws, &Panel::QuickBox, 1);
    } else if (p.isSet(o.text)) {
        ws.TextFileName = p.value(o.text);
    } else {
        // With neither --text nor --quick, the bundled sample is used; a missing data folder fails
        // the run.
        const QString data = BundledDataDir();
        if (data.isEmpty())
            throw Failure(QStringLiteral("%1/sample.txt: the bundled sample text is missing; give "
                                         "a text with --text")
                              .arg(BundledDataPath(programFolder())));
        ws.TextFileName = data + "/sample.txt";
    }

    // Cleared only once every control is set, then the art mode is chosen last.
    ws.Updating = false;
    ws.ArtMode = artMode;
}

void RequireUsableText(Workspace& ws) {
    const QString e = LoadRunText(ws);
    // The cancel check comes before the load error, so Ctrl+C during loading gives exit 130, not a
    // failure.
    StopIfCancelled();
    if (!e.isEmpty())
        throw Failure(e);
    if (!HasUsableText(ws))
        throw Failure(ws.LangText(kMsgNoUsableTextLine)
                          .arg(ws.panel.QuickBox ? QStringLiteral("QuickText") : ws.TextFileName));
}

void OpenSourcePicture(Workspace& ws, const QString& path) {
    const QString e = OpenPicture(ws, path, &ws.KeepRunning);
    StopIfCancelled();
    if (!e.isEmpty())
        throw Failure(e);
}

// Estimates width × height × bytesPerPixel plus kProgramBaseMemory; negative sizes count as 0.
// Example: 10000 × 10000 at 4 bytes is 400,000,000 bytes plus the base. An `available` of 0 never
// refuses. The message gives the free memory in megabytes (>> 20).
QString MemoryRefusal(const Workspace& ws, const QString& what, QSize size, int bytesPerPixel,
                      std::uint64_t available) {
    const std::uint64_t pixels =
        std::uint64_t(std::max(0, size.width())) * std::uint64_t(std::max(0, size.height()));
    const std::uint64_t needed =
        pixels * std::uint64_t(std::max(0, bytesPerPixel)) + kProgramBaseMemory;
    if (available == 0 || needed <= available)
        return {};
    return ws.LangText(kMsgNeedsMoreMemory)
        .arg(what)
        .arg(size.width())
        .arg(size.height())
        .arg(qulonglong(MegabytesUp(needed)))
        .arg(qulonglong(available >> 20));
}

void RequireMemory(const Workspace& ws, const QString& what, QSize size, int bytesPerPixel) {
    if (const QString e = MemoryRefusal(ws, what, size, bytesPerPixel, AvailableMemory());
        !e.isEmpty())
        throw Failure(e);
}

RunOutcome RunWithProgress(Workspace& ws, CommandContext& ctx,
                           const std::function<RunOutcome(Workspace&)>& command) {
    StopIfCancelled();
    // The bar is drawn for a terminal or with --progress, and never with --quiet.
    TerminalProgress progress((ctx.progressOnTerminal || ctx.parser.isSet(ctx.common.progress)) &&
                                  !ctx.quiet(),
                              &ws.KeepRunning);
    ws.setProgress(&progress);
    RunOutcome outcome;
    {
        // restore is declared after cancel, so it is destroyed first: the bar closes and progress
        // is detached before CancelTarget is restored. Both happen even when the command throws.
        const CancelScope cancel(ws.KeepRunning);
        // The bar is cleared also after a run that never opened it (draw has no progress
        // window, yet reports its rows).
        struct Restore {
            Workspace& ws;
            TerminalProgress& progress;
            ~Restore() {
                progress.close();
                ws.setProgress(nullptr);
            }
        } restore{ws, progress};
        outcome = command(ws);
    }
    // started is false when another run already holds the workspace.
    if (!outcome.started)
        throw Failure(QStringLiteral("a run is already going"));
    // A run stopped while it was still loading has an error and nothing to show.
    if (outcome.cancelled && !outcome.error.isEmpty())
        throw Cancelled{};
    if (!outcome.error.isEmpty())
        throw Failure(outcome.error);
    return outcome;
}

void StopIfNothingDrawn(const Workspace& ws, const RunOutcome& outcome) {
    // "Nothing drawn" means no placed items and no text lines; otherwise the partial result is
    // kept.
    if (outcome.cancelled && ws.PlacedCount == 0 && ws.TextPadLines.isEmpty())
        throw Cancelled{};
    // A run that was cancelled has its partial result written all the same.
    CancelTarget = nullptr;
}

void AddCommonInputs(OutputTransaction& tx, const CommandContext& ctx) {
    if (ctx.parser.isSet(ctx.common.text))
        tx.addInput(ctx.parser.value(ctx.common.text));
    // A project named by its path; a bare name lies in the projects folder, which no output of
    // a run can be.
    if (ctx.parser.isSet(ctx.common.project) &&
        QFileInfo(ctx.parser.value(ctx.common.project)).isFile())
        tx.addInput(ctx.parser.value(ctx.common.project));
}

QString ReservePictureOutput(OutputTransaction& tx, const CommandContext& ctx) {
    return tx.add(QStringLiteral("-o"), RequirePictureOutput(ctx));
}

void WriteResultPicture(OutputTransaction& tx, const QImage& image, const QString& path,
                        const QString& target) {
    if (const QString e = SaveResultPicture(image, path, target); !e.isEmpty())
        throw Failure(tx.named(e));
}

// An empty target means the file was not requested. The reserved path kStandardOutput sends the
// encoded lines to the transaction instead of a file, and a write error is named through the
// transaction.
void WriteLines(OutputTransaction& tx, const QStringList& lines, const QString& target,
                const QString& path, QStringList& report, QStringList& written) {
    if (target.isEmpty())
        return;
    if (path == kStandardOutput)
        tx.setStandardOutput(EncodeLines(lines));
    else if (const QString e = WriteTextLines(lines, path); !e.isEmpty())
        throw Failure(tx.named(e));
    report << QStringLiteral("wrote %1").arg(target);
    written << target;
}

int FinishRun(CommandContext& ctx, OutputTransaction& tx, const RunOutcome& outcome,
              const QStringList& written, const QStringList& report) {
    // Commits before any report, so the files are in place even for a cancelled run, which then
    // returns 130 and lists what was written.
    tx.commit(ctx.out);
    if (outcome.cancelled) {
        ctx.err << QStringLiteral("quillomat: cancelled; the partial result was written%1\n")
                       .arg(written.isEmpty() ? QString() : " to " + written.join(", "));
        return kExitCancelled;
    }
    // With a result on standard output, reports go to standard error.
    QTextStream& out = tx.usesStandardOutput() ? ctx.err : ctx.out;
    if (!ctx.quiet())
        for (const QString& line : report)
            out << line << "\n";
    return kExitOk;
}

} // namespace quill::cli
