/*
 * Parses a command line, picks a registered command, runs it and turns each exception into an exit
 * code. RunCli calls dispatch, which looks for any argument naming a command. Without one, it
 * answers --help, --version or "controls", or else raises a usage error. With one, it builds a
 * parser from the common options plus the command's own and calls the command with a
 * CommandContext. Ctrl+C is tracked by a lock-free flag, and RequestCancel also clears the engine
 * flag that CancelTarget points to while a command runs.
 */
#include "app/cli/Cli.h"

#include <QFileDevice>

#include "app/cli/CliSupport.h"
#include "raster/Fonts.h"

namespace quill::cli {

// Defined in CliSupport.cpp; it points at the running engine's keep-running flag, or is null when
// no run can be stopped.
extern std::atomic<std::atomic<bool>*> CancelTarget;

namespace {

// Lock-free, so that the signal handler may set it.
std::atomic<bool> interrupted{false};
// A signal handler may only touch lock-free atomics, so the build fails if either of these would
// need a lock.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

QString globalHelp() {
    QString text = QStringLiteral("Usage: quillomat COMMAND [OPTIONS]\n\n"
                                  "Turns pictures into pictures made of characters.\n\n"
                                  "Commands:\n");
    // Each summary in a column of its own, wrapped within 80 characters; a synopsis too long
    // for its column puts the summary on the next line.
    auto entry = [](const QString& synopsis, const QString& summary) {
        // Worked layout: the synopsis "ascii IN" (8 characters) fits, since 8 + 4 <= 30, and gets
        // 30 - 2 - 8 = 20 spaces so its summary starts at column 30. A 27-character synopsis (31 >
        // 30) puts the summary on the next line, indented 30 spaces.
        constexpr qsizetype kColumn = 30, kWidth = 80;
        const QString indent(kColumn, ' ');
        QString text = "  " + synopsis;
        text += synopsis.size() + 4 <= kColumn ? QString(kColumn - 2 - synopsis.size(), ' ')
                                               : "\n" + indent;
        qsizetype used = kColumn;
        for (const QString& word : summary.split(' ', Qt::SkipEmptyParts)) {
            // used > kColumn means a word already stands on this line, so the first word of a line
            // is always placed however long it is. Example: used = 75 and a 6-letter word gives 75
            // + 1 + 6 = 82 > 80, so the line wraps.
            if (used > kColumn && used + 1 + word.size() > kWidth) {
                text += "\n" + indent;
                used = kColumn;
            } else if (used > kColumn) {
                text += ' ';
                ++used;
            }
            text += word;
            used += word.size();
        }
        return text + "\n";
    };
    for (const Command& c : Commands())
        text += entry(c.synopsis, c.summary);
    text +=
        entry(QStringLiteral("controls"),
              QStringLiteral("list every control that --set accepts, with its range and default"));
    text += "\n" + CommonOptions::helpText();
    text +=
        QStringLiteral("\n'quillomat COMMAND --help' shows a command's own options and examples.\n"
                       "Every output is written under a temporary name beside it and put in\n"
                       "place when the run ends; a run that fails replaces no file. '-' as the\n"
                       "--txt, --html or --svg file means standard output; a device, pipe or\n"
                       "terminal is written in place.\n"
                       "Ctrl+C cancels a run; the partial result is still written. A second\n"
                       "Ctrl+C, Ctrl+C while the results are written, SIGTERM or SIGHUP end the\n"
                       "program at once and leave no temporary file.\n"
                       "Exit status: 0 on success; 1 when the run failed (no file is replaced);\n"
                       "2 for a usage error (nothing is written); 3 when only a partial result\n"
                       "was written because the input broke off (a damaged movie); 130 when\n"
                       "Ctrl+C cancelled the run (its partial result, if any, is written).\n");
    // Only the mosaic command's examples go into the global help, taken from "Examples:" to the
    // end of its help.
    for (const Command& c : Commands())
        if (c.name == QLatin1String("mosaic"))
            text += "\n" + c.help.mid(c.help.indexOf("Examples:"));
    return text;
}

QString commandHelp(const Command& c) {
    return QStringLiteral("Usage: quillomat %1 [OPTIONS]\n\n%2.\n\n%3\n%4")
        .arg(c.synopsis, c.summary, c.help, CommonOptions::helpText());
}

// A negative field width in arg() left-aligns, so NAME, TAB and RANGE take 18, 7 and 16 columns.
int listControls(QTextStream& out) {
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg("NAME", -18)
               .arg("TAB", -7)
               .arg("RANGE", -16)
               .arg("DEFAULT");
    for (const ControlSpec& s : ControlTable()) {
        const bool colour = s.kind == ControlKind::ColourShape;
        const QString range =
            colour ? QStringLiteral("colour") : QStringLiteral("%1..%2").arg(s.min).arg(s.max);
        // Packs the default into 0xRRGGBB for display. Pure blue (0, 0, 255) becomes 0xff, printed
        // "ff" and padded to "#0000ff".
        const int rgb = (RedOf(s.def) << 16) | (GreenOf(s.def) << 8) | BlueOf(s.def);
        const QString def =
            colour ? "#" + QString::number(rgb, 16).rightJustified(6, '0') : QString::number(s.def);
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QLatin1String(s.name), -18)
                   .arg(QLatin1String(s.tab), -7)
                   .arg(range, -16)
                   .arg(def);
    }
    return kExitOk;
}

// Starts at 1 to skip the program name. The first argument equal to a command's name selects that
// command, wherever it stands among the options.
const Command* findCommand(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i)
        for (const Command& c : Commands())
            if (args[i] == c.name)
                return &c;
    return nullptr;
}

int dispatch(const QStringList& args, QTextStream& out, QTextStream& err, bool terminal) {
    const Command* command = findCommand(args);
    if (!command) {
        // Help wins over --version, which wins over "controls", when several are given without a
        // command.
        if (args.contains("--help") || args.contains("-h") || args.contains("help")) {
            out << globalHelp();
            return kExitOk;
        }
        if (args.contains("--version")) {
            out << "quillomat " << QStringLiteral(QUILL_VERSION_TEXT) << "\n";
            return kExitOk;
        }
        if (args.contains("controls"))
            return listControls(out);
        // The first argument not starting with '-' is named in the error as the unknown command;
        // with none, the error says no command was given.
        QString first;
        for (qsizetype i = 1; i < args.size() && first.isEmpty(); ++i)
            if (!args[i].startsWith('-'))
                first = args[i];
        QStringList names;
        for (const Command& c : Commands())
            names << c.name;
        names << "controls";
        if (first.isEmpty())
            throw UsageError(
                QStringLiteral("no command given; commands: %1").arg(names.join(", ")));
        throw UsageError(
            QStringLiteral("unknown command '%1'; commands: %2").arg(first, names.join(", ")));
    }
    QCommandLineParser parser;
    // A single dash before a word is read as a long option, so "-set" is taken as "--set" rather
    // than as the short options s, e and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    CommonOptions common;
    common.addTo(parser);
    if (command->addOptions)
        command->addOptions(parser);
    // parse() rather than process(), so a bad command line becomes a UsageError and exit code 2
    // instead of Qt ending the program.
    if (!parser.parse(args))
        throw UsageError(parser.errorText());
    if (parser.isSet(common.help)) {
        out << commandHelp(*command);
        return kExitOk;
    }
    QStringList positional = parser.positionalArguments();
    // The command's own name came back as a positional argument; removeOne drops only its first
    // occurrence, so a repeated name stays as an argument.
    positional.removeOne(command->name);
    CommandContext ctx{parser, common, positional, out, err, terminal, {}};
    return command->run(ctx);
}

} // namespace

// Sets the global flag first, so later StopIfCancelled checks throw even when no engine is
// running. It then clears the engine's keep-running flag, if one is registered, and reports
// whether one was.
bool RequestCancel() {
    interrupted.store(true);
    std::atomic<bool>* target = CancelTarget.load();
    if (target)
        target->store(false);
    return target != nullptr;
}

bool CancelRequested() { return interrupted.load(); }

// Catch clauses are tried in order, so the specific exception types come before std::exception,
// each mapped to its own exit code.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, bool progressOnTerminal) {
    int code = kExitOk;
    try {
        code = dispatch(args, out, err, progressOnTerminal);
    } catch (const UsageError& e) {
        err << "quillomat: " << QString::fromStdString(e.what()) << "\n"
            << "Try 'quillomat --help'.\n";
        code = kExitUsage;
    } catch (const Cancelled&) {
        err << "quillomat: cancelled; nothing was written\n";
        code = kExitCancelled;
    } catch (const Failure& e) {
        err << "quillomat: error: " << QString::fromStdString(e.what()) << "\n";
        code = kExitFailure;
    } catch (const std::exception& e) {
        err << "quillomat: error: " << QString::fromStdString(e.what()) << "\n";
        code = kExitFailure;
    }
    // A result that did not reach standard output (a full disk, a closed pipe) is a failure.
    out.flush();
    auto* file = qobject_cast<QFileDevice*>(out.device());
    // (A run that failed has said so already.)
    if (code == kExitOk && (out.status() != QTextStream::Ok || (file && !file->flush()))) {
        err << "quillomat: error: standard output: cannot be written ("
            << (out.device() ? out.device()->errorString() : QStringLiteral("write failed"))
            << ")\n";
        code = kExitFailure;
    }
    err.flush();
    return code;
}

} // namespace quill::cli
