// The desktop program. Besides the window it takes a few options for checks from outside and
// for bug reports: --open PICTURE, --tab NAME, --run (press Start and wait for the result),
// --grab FILE (a picture of the window, then quit) and --dump-ui FILE (every named widget and
// action as JSON, then quit).
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include <functional>

#include "raster/Fonts.h"
#include "raster/SaveFile.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"
#include "ui/MainWindow.h"
#include "ui/ModeTabs.h"
#include "ui/UiDump.h"

namespace {

struct Checks {
    QString open, tab, grab, dump;
    bool run = false;
};

// Runs the checks asked for on the command line once the window is up; returns the exit status
// through `finish`.
void RunChecks(quill::ui::MainWindow& window, const Checks& checks,
               const std::function<void(int)>& finish) {
    if (!checks.open.isEmpty() && !window.openPicture(checks.open)) {
        std::fprintf(stderr, "QuillomatPro4: cannot open %s\n", qPrintable(checks.open));
        return finish(1);
    }
    if (!checks.tab.isEmpty() && !window.selectTab(checks.tab)) {
        std::fprintf(stderr, "QuillomatPro4: --tab must be one of %s, not '%s'\n",
                     qPrintable(quill::ui::ModeTabNames().join(QStringLiteral(", "))),
                     qPrintable(checks.tab));
        return finish(2);
    }
    auto after = [&window, checks, finish] {
        // As the command line writes its outputs: a device or pipe in place, a file replaced.
        const QString error =
            checks.dump.isEmpty()
                ? QString()
                : quill::SaveFileAtomically(checks.dump, quill::ui::DumpUiJson(&window));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(error));
            return finish(1);
        }
        if (!checks.grab.isEmpty() && !window.grab().save(checks.grab)) {
            std::fprintf(stderr, "QuillomatPro4: cannot write the picture %s\n",
                         qPrintable(checks.grab));
            return finish(1);
        }
        if (!checks.dump.isEmpty() || !checks.grab.isEmpty())
            return finish(0);
    };
    if (checks.run) {
        QObject::connect(&window, &quill::ui::MainWindow::runShown, &window,
                         [after](const quill::RunOutcome&) { QTimer::singleShot(0, after); });
        if (!window.start()) {
            std::fprintf(stderr, "QuillomatPro4: --run started nothing on this tab\n");
            return finish(1);
        }
        return;
    }
    // Let the window lay itself out and paint once before it is pictured.
    QTimer::singleShot(0, after);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuillomatPro4"));
    QApplication::setOrganizationName(QStringLiteral("OVK"));
    QApplication::setDesktopFileName(QStringLiteral("org.quillomat.QuillomatPro4"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quill::InstallFontSubstitutions();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillomat Pro 4: pictures made of characters"));
    parser.addHelpOption();
    const QCommandLineOption openOption("open", "Open PICTURE at start.", "PICTURE");
    const QCommandLineOption tabOption(
        "tab", "Select a tab: " + quill::ui::ModeTabNames().join(", ") + ".", "NAME");
    const QCommandLineOption runOption("run", "Press Start and wait for the result.");
    const QCommandLineOption grabOption("grab", "Save a picture of the window to FILE and quit.",
                                        "FILE");
    const QCommandLineOption dumpOption(
        "dump-ui", "Write every named widget and action as JSON to FILE and quit.", "FILE");
    const QCommandLineOption languageOption(
        "language", "Show the window in language NAME for this start (the stored one stays).",
        "NAME");
    parser.addOptions({openOption, tabOption, runOption, grabOption, dumpOption, languageOption});
    parser.process(app);
    Checks checks{parser.value(openOption), parser.value(tabOption), parser.value(grabOption),
                  parser.value(dumpOption), parser.isSet(runOption)};

    quill::ui::QtDialogs interactive;
    quill::ui::UnattendedDialogs unattended;
    const bool checking = !checks.grab.isEmpty() || !checks.dump.isEmpty();
    quill::ui::Document doc;
    quill::ui::MainWindow window(doc, checking ? static_cast<quill::ui::Dialogs&>(unattended)
                                               : interactive);
    const QString fatal = window.FormCreate(
        {QCoreApplication::applicationDirPath(), true, parser.value(languageOption)});
    if (!fatal.isEmpty()) {
        // A scripted start has no one to answer a box: it would wait for ever.
        if (checking || checks.run)
            std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(fatal));
        else
            QMessageBox::critical(nullptr, QStringLiteral("Quillomat Pro 4"), fatal);
        return 1;
    }
    window.show();
    window.FormActivate();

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
