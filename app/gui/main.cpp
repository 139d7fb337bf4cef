// The desktop program. File arguments open as File > New picture does (the desktop entry's %F).
// Besides the window it takes a few options for checks from outside and for bug reports:
// --open PICTURE, --open-movie MOVIE, --tab NAME, --stroke FILE (pen events on the crazy or draw
// view), --run (press Start and wait for the result), --save FILE (the result picture, or on the
// Video tab the converted movie, then quit), --print-to-pdf FILE (print the active mode's picture
// to a PDF, with --pages N and --portrait), --self-test MODE (with --runs N and --out DIR), --grab
// FILE (a picture of the window, then quit) and --dump-ui FILE (every named widget and action as
// JSON, then quit). Those that only script it run offscreen by themselves on a machine without a
// display.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <functional>

#include "raster/ControlText.h"
#include "raster/Fonts.h"
#include "raster/SaveFile.h"
#include "selftest/SelfTest.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/MainWindow.h"
#include "ui/ModeTabs.h"
#include "ui/UiDump.h"
#include "ui/commands/FileKind.h"
#include "ui/commands/PrintCommand.h"
#include "ui/commands/SaveCommands.h"
#include "ui/commands/SelfTestCommand.h"
#include "ui/commands/VideoCommands.h"

namespace {

// The options that only script the program: nobody needs to see the window, so without a
// display they run on the offscreen platform. Help and version need no window either.
constexpr const char* kScriptingOptions[] = {"grab",      "dump-ui", "save",     "print-to-pdf",
                                             "self-test", "help",    "help-all", "version"};

bool NamesScriptingOption(const char* arg) {
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "-?") == 0)
        return true;
    if (std::strncmp(arg, "--", 2) != 0)
        return false;
    const char* name = arg + 2;
    for (const char* option : kScriptingOptions) {
        const size_t n = std::strlen(option);
        if (std::strncmp(name, option, n) == 0 && (name[n] == '\0' || name[n] == '='))
            return true;
    }
    return false;
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Before QApplication, which aborts when its platform has no display: a scripting run goes
// offscreen by itself; a run that wants the window is refused with a message instead of the
// abort. A platform chosen by QT_QPA_PLATFORM or -platform is left alone.
bool ChoosePlatform(int argc, char** argv) {
    if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"))
        return true;
    bool scripting = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
        scripting = scripting || NamesScriptingOption(argv[i]);
    }
    if (scripting) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    std::fprintf(stderr,
                 "QuillomatPro4: no display to show the window on (DISPLAY and WAYLAND_DISPLAY "
                 "are not set).\nWithout one, --grab FILE and --dump-ui FILE run offscreen; "
                 "'quillomat' makes the same pictures on the command line.\n");
    return false;
}

struct Checks {
    QString open, tab, stroke, save, grab, dump;
    bool run = false;
    QStringList files; // the file arguments
    QString openMovie;
    QString printPdf; // print the active mode's picture to this PDF
    quill::PrintChoice print;
    QString selfTest, selfTestOut; // the self-test of a mode, and its folder
    int selfTestRuns = 100;
    // A start that only scripts the window: nobody answers its questions, and it quits.
    bool scripted() const {
        return !grab.isEmpty() || !dump.isEmpty() || !save.isEmpty() || !printPdf.isEmpty() ||
               !selfTest.isEmpty();
    }
};

// Opens the file arguments as File > New picture does: the picture of the last one that opens
// stays (the window holds one picture); a movie opens as the source movie of the Video tab, as
// Cinetyper > Open source movie does. False when a file could not be opened (the window has said
// why).
bool OpenFileArguments(quill::ui::MainWindow& window, const QStringList& files) {
    bool opened = true;
    for (const QString& file : files)
        if (!(quill::ui::KindOfFile(file) == quill::ui::FileKind::Movie
                  ? window.video().openMovie(file)
                  : window.openPicture(file)))
            opened = false;
    return opened;
}

bool OnVideoTab(quill::ui::MainWindow& window) {
    return window.document().artMode() == quill::kVideoMode;
}

// --save: the result picture as File > Save picture saves it, or on the Video tab the converted
// movie as Cinetyper > Save cinetyped movie saves it.
QString SaveScriptedResult(quill::ui::MainWindow& window, const QString& path) {
    return OnVideoTab(window) ? window.video().saveMovieAs(path) : window.savePicture(path);
}

// A message for the terminal, which may carry the user's own words (a file name, an argument):
// their control characters are escaped so that they cannot act on the terminal.
void PrintError(const QString& message) {
    std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(quill::EscapeControls(message, true)));
}

// Runs the checks asked for on the command line once the window is up; returns the exit status
// through `finish`.
void RunChecks(quill::ui::MainWindow& window, const Checks& checks,
               const std::function<void(int)>& finish) {
    const bool checking = checks.scripted();
    // Interactively, a file that did not open has been reported and the window stays; a check
    // stops there, as for --open.
    if (!OpenFileArguments(window, checks.files) && checking)
        return finish(1);
    if (!checks.open.isEmpty() && !window.openPicture(checks.open)) {
        PrintError(QStringLiteral("cannot open %1").arg(checks.open));
        return finish(1);
    }
    if (!checks.openMovie.isEmpty() && !window.video().openMovie(checks.openMovie)) {
        PrintError(QStringLiteral("cannot open the movie %1").arg(checks.openMovie));
        return finish(1);
    }
    if (!checks.tab.isEmpty() && !window.selectTab(checks.tab)) {
        PrintError(QStringLiteral("--tab must be one of %1, not '%2'")
                       .arg(quill::ui::ModeTabNames().join(QStringLiteral(", ")), checks.tab));
        return finish(2);
    }
    if (!checks.save.isEmpty() && !OnVideoTab(window) &&
        quill::ui::SaveCommands::pictureFilterOf(checks.save) < 0) {
        PrintError(QStringLiteral("--save: %1 is no picture type that can be written (use .png, "
                                  ".jpg, .jpeg or .bmp)")
                       .arg(checks.save));
        return finish(2);
    }
    if (!checks.stroke.isEmpty()) {
        if (const QString error = window.playStroke(checks.stroke); !error.isEmpty()) {
            PrintError(error);
            return finish(2);
        }
    }
    // `failed`: the run asked for refused or failed, which a scripted start ends with status 1
    // once its picture or list is written.
    auto after = [&window, checks, finish](bool failed) {
        if (!checks.printPdf.isEmpty()) {
            const quill::Workspace& ws = window.document().ws();
            const QImage picture = quill::ui::PictureOfMode(ws);
            const QString error = picture.isNull() ? ws.LangText(quill::ui::kMsgNothingToPrint)
                                                   : quill::ui::PrintToPdf(checks.printPdf, picture,
                                                                           checks.print, ws);
            if (!error.isEmpty()) {
                PrintError(error);
                return finish(1);
            }
        }
        // As the command line writes its outputs: a device or pipe in place, a file replaced.
        const QString error =
            checks.dump.isEmpty()
                ? QString()
                : quill::SaveFileAtomically(checks.dump, quill::ui::DumpUiJson(&window));
        if (!error.isEmpty()) {
            PrintError(error);
            return finish(1);
        }
        if (!checks.save.isEmpty()) {
            if (const QString saveError = SaveScriptedResult(window, checks.save);
                !saveError.isEmpty()) {
                PrintError(saveError);
                return finish(1);
            }
        }
        if (!checks.grab.isEmpty() && !window.grab().save(checks.grab)) {
            PrintError(QStringLiteral("cannot write the picture %1").arg(checks.grab));
            return finish(1);
        }
        if (checks.scripted())
            return finish(failed ? 1 : 0);
    };
    if (!checks.selfTest.isEmpty()) {
        if (!window.selectTab(checks.selfTest) || !quill::SelfTestModeNamed(checks.selfTest)) {
            PrintError(QStringLiteral("--self-test must be mosaic, ascii, word, crazy or draw, "
                                      "not '%1'")
                           .arg(checks.selfTest));
            return finish(2);
        }
        QObject::connect(&window.selfTest(), &quill::ui::SelfTestCommand::finished, &window,
                         [after](const quill::SelfTestReport& report, const QString& folder) {
                             std::printf("%s\n", qPrintable(folder));
                             for (const QString& failure : report.failures)
                                 PrintError(failure);
                             const bool failed = !report.failures.isEmpty() ||
                                                 !report.error.isEmpty() || report.cancelled;
                             QTimer::singleShot(0, [after, failed] { after(failed); });
                         });
        if (!window.selfTest().StartTester(checks.selfTestRuns, checks.selfTestOut))
            return finish(1);
        return;
    }
    if (checks.run) {
        QObject::connect(&window, &quill::ui::MainWindow::runShown, &window,
                         [after](const quill::RunOutcome& outcome) {
                             const bool failed = !outcome.ok() && !outcome.cancelled;
                             QTimer::singleShot(0, [after, failed] { after(failed); });
                         });
        if (!window.start()) {
            std::fprintf(stderr, "QuillomatPro4: --run started nothing on this tab\n");
            return finish(1);
        }
        return;
    }
    // Let the window lay itself out and paint once before it is pictured.
    QTimer::singleShot(0, [after] { after(false); });
}

} // namespace

int main(int argc, char** argv) {
    if (!ChoosePlatform(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuillomatPro4"));
    QApplication::setApplicationVersion(QStringLiteral(QUILL_VERSION_TEXT));
    QApplication::setOrganizationName(QStringLiteral("OVK"));
    QApplication::setDesktopFileName(QStringLiteral("org.quillomat.QuillomatPro4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quill::InstallFontSubstitutions();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillomat Pro 4: pictures made of characters"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        "FILE", "A picture to open, as File > New picture does (PNG, JPEG, BMP, GIF, TIFF, WebP).",
        "[FILE...]");
    const QCommandLineOption openOption("open", "Open PICTURE at start.", "PICTURE");
    const QCommandLineOption tabOption(
        "tab", "Select a tab: " + quill::ui::ModeTabNames().join(", ") + ".", "NAME");
    const QCommandLineOption strokeOption(
        "stroke",
        "Play the pen events of FILE on the crazy or draw view (after --open and --tab, before "
        "--run): one a line, in picture pixels: press X Y [shift] [ctrl], move X Y, tick N, "
        "key PageUp|PageDown|Ctrl+Z|Shift|Shift+Ctrl, keyup, release.",
        "FILE");
    const QCommandLineOption runOption("run", "Press Start and wait for the result.");
    const QCommandLineOption saveOption(
        "save",
        "Save the active tab's result picture to FILE (.png, .jpg, .jpeg or .bmp) as File > Save "
        "picture does, after --run, and quit; on the Video tab the converted movie, as Cinetyper > "
        "Save cinetyped movie does.",
        "FILE");
    const QCommandLineOption grabOption("grab", "Save a picture of the window to FILE and quit.",
                                        "FILE");
    const QCommandLineOption dumpOption(
        "dump-ui", "Write every named widget and action as JSON to FILE and quit.", "FILE");
    const QCommandLineOption languageOption(
        "language", "Show the window in language NAME for this start (the stored one stays).",
        "NAME");
    const QCommandLineOption openMovieOption(
        "open-movie",
        "Open MOVIE as the Video tab's source movie, as Cinetyper > Open source movie does.",
        "MOVIE");
    const QCommandLineOption printOption(
        "print-to-pdf",
        "Print the picture of the selected tab to the PDF file FILE (after --run) and quit: sheets "
        "of 8 x 11 inches at 600 dpi, landscape unless --portrait, filled from the top-left.",
        "FILE");
    const QCommandLineOption pagesOption(
        "pages", "With --print-to-pdf: spread the picture over N x N sheets (N = 1..16).", "N",
        "1");
    const QCommandLineOption portraitOption("portrait", "With --print-to-pdf: portrait sheets.");
    const QCommandLineOption selfTestOption(
        "self-test",
        "Run the self-test of MODE (mosaic, ascii, word, crazy, draw) on the open picture and "
        "quit: random settings, their dump and numbered JPEG results in --out DIR.",
        "MODE");
    const QCommandLineOption runsOption("runs", "With --self-test: the number of runs (1..1000).",
                                        "N", "100");
    const QCommandLineOption outOption(
        "out",
        "With --self-test: the folder of its files (default: ../Temp, else QuillomatPro4/Temp "
        "in the user's runtime folder).",
        "DIR");
    parser.addOptions({openOption, tabOption, strokeOption, runOption, saveOption, grabOption,
                       dumpOption, languageOption, openMovieOption, printOption, pagesOption,
                       portraitOption, selfTestOption, runsOption, outOption});
    // The help names the program, not the path it was started by (the manual page is made
    // from it); the rest (--help-all, --version, errors) as Qt does it.
    if (parser.parse(QApplication::arguments()) && parser.isSet(helpOption)) {
        QString help = parser.helpText();
        help.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: QuillomatPro4"));
        std::fputs(qPrintable(help), stdout);
        return 0;
    }
    parser.process(app);
    Checks checks;
    checks.open = parser.value(openOption);
    checks.tab = parser.value(tabOption);
    checks.stroke = parser.value(strokeOption);
    checks.save = parser.value(saveOption);
    checks.grab = parser.value(grabOption);
    checks.dump = parser.value(dumpOption);
    checks.run = parser.isSet(runOption);
    checks.files = parser.positionalArguments();
    checks.openMovie = parser.value(openMovieOption);
    checks.printPdf = parser.value(printOption);
    bool pagesOk = false;
    const int pages = parser.value(pagesOption).toInt(&pagesOk);
    if (!pagesOk || pages < 1 || pages > quill::kMaxPageDivisions) {
        PrintError(QStringLiteral("--pages must be a whole number from 1 to %1, not '%2'")
                       .arg(quill::kMaxPageDivisions)
                       .arg(parser.value(pagesOption)));
        return 2;
    }
    checks.print = {!parser.isSet(portraitOption), false, quill::kMaxPrintScale, pages};
    checks.selfTest = parser.value(selfTestOption);
    checks.selfTestOut = parser.value(outOption);
    bool runsOk = false;
    checks.selfTestRuns = parser.value(runsOption).toInt(&runsOk);
    if (!runsOk || checks.selfTestRuns < 1 || checks.selfTestRuns > 1000) {
        PrintError(QStringLiteral("--runs must be a whole number from 1 to 1000, not '%1'")
                       .arg(parser.value(runsOption)));
        return 2;
    }

    quill::ui::QtDialogs interactive;
    quill::ui::UnattendedDialogs unattended;
    const bool checking = checks.scripted();
    quill::ui::Document doc;
    quill::ui::MainWindow window(doc, checking ? static_cast<quill::ui::Dialogs&>(unattended)
                                               : interactive);
    const QString fatal = window.FormCreate(
        {QCoreApplication::applicationDirPath(), true, parser.value(languageOption)});
    if (!fatal.isEmpty()) {
        // A scripted start has no one to answer a box: it would wait for ever.
        if (checking || checks.run)
            PrintError(fatal);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Quillomat Pro 4"), fatal);
        return 1;
    }
    window.show();
    window.FormActivate();
    if (!checking && !checks.run)
        QTimer::singleShot(0, &window, [&window] { window.askFeedback(); });

    int status = 0;
    // From inside the event loop, so that a check that ends the program can end it.
    QTimer::singleShot(0, &window, [&window, &checks, &status] {
        RunChecks(window, checks, [&status](int code) {
            status = code;
            QCoreApplication::exit(code);
        });
    });
    const int loop = app.exec();
    return status != 0 ? status : loop;
}
