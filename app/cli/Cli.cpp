#include "app/cli/Cli.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <optional>
#include <stdexcept>

#include "app/cli/TerminalProgress.h"
#include "engines/TextMosaic.h"
#include "output/PictureExport.h"
#include "raster/ImageIO.h"
#include "raster/Random.h"
#include "raster/Rounding.h"
#include "workspace/SourcePicture.h"

namespace quill::cli {

namespace {
std::atomic<bool>* cancelTarget = nullptr;

struct UsageError : std::runtime_error {
    explicit UsageError(const QString& m) : std::runtime_error(m.toStdString()) {}
};
struct Failure : std::runtime_error {
    explicit Failure(const QString& m) : std::runtime_error(m.toStdString()) {}
};

const char* kHelp = R"(Usage: quillomat COMMAND [OPTIONS]

Turns pictures into pictures made of characters.

Commands:
  mosaic PICTURE -o OUT   the text mosaic: coloured characters of a text laid over the picture
  controls                list every control that --set accepts, with its range and default

Options of mosaic:
  -o, --output OUT        the picture to write: .png, .jpg, .jpeg or .bmp
  --text FILE             the source text (default: the bundled sample text)
  --quick TEXT            use TEXT as the source text ("QuickText")
  --font FACE             face of the work font (default Arial)
  --font-size N           character size in points; also sets the row pitch as the slider does
  --bold, --no-bold       bold work font (default bold)
  --italic                italic work font
  --color COLOUR          colour of the work font (#RRGGBB or a colour name)
  --background COLOUR     background of the result (default white)
  --style STYLE           normal, emboss or blend
  --match MODE            luminance, dynamic or fixed: how character sizes follow the picture
  --circular              lay the characters along a spiral
  --seed N                make random choices repeatable
  --set NAME=VALUE        set any control (repeatable); see 'quillomat controls'
  -q, --quiet             print nothing on success

Exit status: 0 on success, 2 for a usage error, 1 for any other failure.
Ctrl+C cancels the run; the partial result is still written.

Examples:
  quillomat mosaic photo.jpg -o mosaic.png
  quillomat mosaic photo.jpg -o mosaic.jpg --text poem.txt --font "Times New Roman" --font-size 12
  quillomat mosaic cat.png -o spiral.png --circular --set CircRadBar=30 --style blend
  quillomat mosaic logo.png -o out.bmp --quick "HELLO WORLD " --set SizeBar=4 --seed 7
)";

QString joinedNames() {
    QStringList names = ControlNames();
    QString text;
    int lineLength = 0;
    for (const QString& n : names) {
        if (lineLength + n.size() + 1 > 90) {
            text += "\n  ";
            lineLength = 0;
        }
        text += n + " ";
        lineLength += int(n.size()) + 1;
    }
    return text.trimmed();
}

std::optional<TColor> parseColour(const QString& text) {
    QString t = text.trimmed();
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

TColor requireColour(const QString& option, const QString& value) {
    auto c = parseColour(value);
    if (!c)
        throw UsageError(QStringLiteral("%1: '%2' is not a colour (use #RRGGBB or a colour name)")
                             .arg(option, value));
    return *c;
}

int requireInt(const QString& option, const QString& value) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("%1: '%2' is not a whole number").arg(option, value));
    return v;
}

QString findDataDir() {
    const QString exe = QCoreApplication::applicationDirPath();
    const QStringList candidates = {exe + "/../share/quillomat/data", exe + "/../data",
                                    exe + "/data", QStringLiteral(QUILL_SOURCE_DATA_DIR)};
    for (const QString& c : candidates)
        if (QFileInfo(c + "/sample.txt").isFile())
            return QDir(c).absolutePath();
    return {};
}

void applySet(Panel& panel, const QString& assignment, QTextStream& err) {
    const qsizetype eq = assignment.indexOf('=');
    const QString name = eq < 0 ? assignment : assignment.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : assignment.mid(eq + 1).trimmed();
    const ControlSpec* spec = FindControl(name);
    if (!spec)
        throw UsageError(QStringLiteral("--set %1: unknown control '%2'; valid names:\n  %3")
                             .arg(assignment, name, joinedNames()));
    int v = 0;
    bool ok = false;
    v = value.toInt(&ok);
    if (!ok && (spec->kind == ControlKind::ColourShape)) {
        if (auto c = parseColour(value)) {
            v = int(*c);
            ok = true;
        }
    }
    if (!ok)
        throw UsageError(
            QStringLiteral("--set %1: '%2' is not a number; use NAME=VALUE with one of:\n  %3")
                .arg(assignment, value, joinedNames()));
    if (v < spec->min || v > spec->max)
        err << QStringLiteral("quillomat: note: %1=%2 is outside %3..%4; using %5\n")
                   .arg(QLatin1String(spec->name))
                   .arg(v)
                   .arg(spec->min)
                   .arg(spec->max)
                   .arg(std::clamp(v, spec->min, spec->max));
    SetControl(panel, *spec, v);
}

template <typename Enum>
Enum requireChoice(const QString& option, const QString& value,
                   const std::vector<std::pair<const char*, Enum>>& choices) {
    QStringList names;
    for (const auto& [name, e] : choices) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return e;
        names << QLatin1String(name);
    }
    throw UsageError(QStringLiteral("%1 must be one of %2, not '%3'")
                         .arg(option, names.join(", "), value));
}

struct Options {
    QCommandLineParser parser;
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
    QCommandLineOption style{"style", "", "STYLE"};
    QCommandLineOption match{"match", "", "MODE"};
    QCommandLineOption circular{"circular"};
    QCommandLineOption seed{"seed", "", "N"};
    QCommandLineOption set{"set", "", "NAME=VALUE"};
    QCommandLineOption quiet{{"q", "quiet"}};
    QCommandLineOption help{{"h", "help"}};
    QCommandLineOption version{"version"};

    Options() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({output, text, quick, font, fontSize, bold, noBold, italic, color,
                           background, style, match, circular, seed, set, quiet, help, version});
    }
};

// Fills the workspace and the Panel from the options shared by the modes.
void configure(Workspace& ws, Options& o, QTextStream& err) {
    QCommandLineParser& p = o.parser;
    if (p.isSet(o.seed)) {
        bool ok = false;
        const qulonglong seed = p.value(o.seed).toULongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--seed: '%1' is not a whole number").arg(p.value(o.seed)));
        SeedRandom(seed);
    } else {
        SeedRandomFromClock();
    }
    if (p.isSet(o.font)) {
        const QString face = p.value(o.font);
        if (!QFontDatabase::families().contains(face, Qt::CaseInsensitive) &&
            QFont::substitutes(face).isEmpty() && !FontList().contains(face, Qt::CaseInsensitive))
            err << QStringLiteral("quillomat: note: font '%1' is not installed; using %2\n")
                       .arg(face, ResolvedFamily(face));
        ws.WorkFont.face = face;
    }
    if (p.isSet(o.bold) && p.isSet(o.noBold))
        throw UsageError(QStringLiteral("--bold and --no-bold exclude each other"));
    if (p.isSet(o.bold) || p.isSet(o.noBold))
        ws.FontBold = p.isSet(o.bold);
    ws.FontItalic = p.isSet(o.italic);
    ws.WorkFont.setBold(ws.FontBold);
    ws.WorkFont.italic = ws.FontItalic;
    if (p.isSet(o.color))
        ws.WorkFont.color = requireColour("--color", p.value(o.color));
    if (p.isSet(o.background)) {
        ws.BackgroundColor = requireColour("--background", p.value(o.background));
        ws.panel.BackShape = int(ws.BackgroundColor);
    }
    if (p.isSet(o.fontSize)) {
        const int size = requireInt("--font-size", p.value(o.fontSize));
        if (size < 1 || size > 1000)
            throw UsageError(QStringLiteral("--font-size must be between 1 and 1000, not %1").arg(size));
        ws.WorkFont.size = size;
        // As moving the font-size slider does: the row pitch follows.
        SetControl(ws.panel, *FindControl(u"FontSizeBar"), size);
        const double factor = ws.panel.MatchBox == 2 ? 1.2 : 1.6;
        SetControl(ws.panel, *FindControl(u"LineDistBar"),
                   int(Round(ws.panel.FontSizeBar * factor)));
    }
    if (p.isSet(o.style))
        SetStyle(ws.panel, requireChoice<MosaicStyle>("--style", p.value(o.style),
                                                       {{"normal", MosaicStyle::Normal},
                                                        {"emboss", MosaicStyle::Emboss},
                                                        {"blend", MosaicStyle::Blend}}));
    if (p.isSet(o.match)) {
        ws.panel.MatchBox = requireChoice<int>("--match", p.value(o.match),
                                               {{"luminance", 0}, {"dynamic", 1}, {"fixed", 2}});
        if (p.isSet(o.fontSize) && ws.panel.MatchBox == 2)
            ws.panel.LineDistBar = std::clamp<int>(int(Round(ws.panel.FontSizeBar * 1.2)), 1, 128);
    }
    if (p.isSet(o.circular))
        ws.panel.CircBox = 1;
    for (const QString& assignment : p.values(o.set))
        applySet(ws.panel, assignment, err);
    ws.BackgroundColor = TColor(ws.panel.BackShape);
    ws.HTMLTextColor = TColor(ws.panel.HTMLShape);
    ws.WorkspaceColor = TColor(ws.panel.WorkShape);
    ws.ShadeColor = TColor(ws.panel.ShadShape);

    if (p.isSet(o.text) && p.isSet(o.quick))
        throw UsageError(QStringLiteral("--text and --quick exclude each other"));
    if (p.isSet(o.quick)) {
        ws.panel.QuickEdit = p.value(o.quick);
        ws.panel.QuickBox = 1;
    } else if (p.isSet(o.text)) {
        ws.TextFileName = p.value(o.text);
    } else {
        const QString data = findDataDir();
        if (data.isEmpty())
            throw Failure(QStringLiteral("the bundled sample text is missing; give a text with --text"));
        ws.TextFileName = data + "/sample.txt";
    }
}

QString requireOutput(Options& o) {
    if (!o.parser.isSet(o.output))
        throw UsageError(QStringLiteral("the output file is missing: add -o OUT (.png, .jpg or .bmp)"));
    const QString out = o.parser.value(o.output);
    if (!IsWritablePictureExtension(QFileInfo(out).suffix()))
        throw UsageError(QStringLiteral("%1: the output must end in .png, .jpg, .jpeg or .bmp").arg(out));
    return out;
}

int runMosaic(Options& o, const QStringList& positional, QTextStream& out, QTextStream& err,
              bool terminal) {
    if (positional.size() < 2)
        throw UsageError(QStringLiteral("mosaic needs a picture: quillomat mosaic PICTURE -o OUT"));
    if (positional.size() > 2)
        throw UsageError(QStringLiteral("mosaic takes one picture, not '%1'").arg(positional.mid(1).join(' ')));
    const QString picture = positional[1];
    const QString output = requireOutput(o);

    Workspace ws;
    configure(ws, o, err);
    const QString folderError = InitFolders(ws, QCoreApplication::applicationDirPath());
    if (!folderError.isEmpty())
        throw Failure(folderError);
    ws.Updating = false;
    ws.ArtMode = kMosaicMode;

    if (const QString e = OpenPicture(ws, picture); !e.isEmpty())
        throw Failure(e);

    TerminalProgress progress(terminal && !o.parser.isSet(o.quiet));
    ws.setProgress(&progress);
    cancelTarget = &ws.KeepRunning;
    const RunOutcome outcome = StartTextMosaic(ws);
    cancelTarget = nullptr;
    ws.setProgress(nullptr);
    if (!outcome.error.isEmpty())
        throw Failure(outcome.error);

    if (const QString e = SaveResultPicture(ws.ViewerImage, output); !e.isEmpty())
        throw Failure(e);
    if (outcome.cancelled) {
        err << QStringLiteral("quillomat: cancelled; the partial result was written to %1\n").arg(output);
        return kExitFailure;
    }
    if (!o.parser.isSet(o.quiet))
        out << QStringLiteral("wrote %1 (%2 x %3 pixels, %4 characters)\n")
                   .arg(output)
                   .arg(ws.ViewerImage.width())
                   .arg(ws.ViewerImage.height())
                   .arg(ws.PlacedCount);
    return kExitOk;
}

int listControls(QTextStream& out) {
    out << QStringLiteral("%1 %2 %3 %4\n").arg("NAME", -18).arg("TAB", -7).arg("RANGE", -16).arg("DEFAULT");
    for (const ControlSpec& s : ControlTable()) {
        const bool colour = s.kind == ControlKind::ColourShape;
        const QString range = colour ? QStringLiteral("colour")
                                     : QStringLiteral("%1..%2").arg(s.min).arg(s.max);
        const QString def = colour ? QStringLiteral("#%1").arg(
                                         QString::number((RedOf(s.def) << 16) | (GreenOf(s.def) << 8) | BlueOf(s.def), 16)
                                             .rightJustified(6, '0'))
                                   : QString::number(s.def);
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QLatin1String(s.name), -18)
                   .arg(QLatin1String(s.tab), -7)
                   .arg(range, -16)
                   .arg(def);
    }
    return kExitOk;
}
} // namespace

void RequestCancel() {
    if (std::atomic<bool>* target = cancelTarget)
        target->store(false);
}

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, bool progressOnTerminal) {
    InstallFontSubstitutions();
    Options o;
    int code = kExitOk;
    try {
        if (!o.parser.parse(args))
            throw UsageError(o.parser.errorText());
        if (o.parser.isSet(o.help)) {
            out << kHelp;
            return kExitOk;
        }
        if (o.parser.isSet(o.version)) {
            out << "quillomat " << QStringLiteral(QUILL_VERSION_TEXT) << "\n";
            return kExitOk;
        }
        const QStringList positional = o.parser.positionalArguments();
        if (positional.isEmpty())
            throw UsageError(QStringLiteral("no command given"));
        const QString command = positional[0];
        if (command == "mosaic")
            code = runMosaic(o, positional, out, err, progressOnTerminal);
        else if (command == "controls")
            code = listControls(out);
        else
            throw UsageError(QStringLiteral("unknown command '%1'; commands: mosaic, controls").arg(command));
    } catch (const UsageError& e) {
        err << "quillomat: " << QString::fromStdString(e.what()) << "\n"
            << "Try 'quillomat --help'.\n";
        code = kExitUsage;
    } catch (const Failure& e) {
        err << "quillomat: error: " << QString::fromStdString(e.what()) << "\n";
        code = kExitFailure;
    } catch (const std::exception& e) {
        err << "quillomat: error: " << QString::fromStdString(e.what()) << "\n";
        code = kExitFailure;
    }
    out.flush();
    err.flush();
    return code;
}

} // namespace quill::cli
