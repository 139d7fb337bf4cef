// The desktop program as a whole, started as a user starts it (offscreen here): the JSON list of
// its widgets on a fresh profile, a finished run pictured, file arguments, help and version, and
// the scripting options on a machine without a display.
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/TemporaryHome.h"
#include "workspace/Panel.h"

namespace quill::test {

namespace {
struct Started {
    int code = -1;
    QString err;
    QString out;
};

// How the program finds a screen: the offscreen platform chosen by hand, or none at all (no
// display and no platform), as on a server.
enum class Screen { Offscreen, None };

// Runs the program with a home folder of its own: a fresh profile.
Started RunProgram(const QTemporaryDir& home, const QStringList& args,
                   Screen screen = Screen::Offscreen) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/.config");
    env.insert("XDG_DATA_HOME", root + "/.local/share");
    env.insert("XDG_CACHE_HOME", root + "/.cache");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    if (screen == Screen::Offscreen) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILL_GUI_PATH), args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError()),
            QString::fromLocal8Bit(p.readAllStandardOutput())};
}

// How many colours the viewer's part of a window picture has: one for an empty viewer, many
// when it shows a picture.
qsizetype ViewerColours(const QString& shot) {
    const QImage window(shot);
    QSet<QRgb> colours;
    for (int y = 100; y < 500 && y < window.height(); y += 7)
        for (int x = 60; x < 600 && x < window.width(); x += 7)
            colours.insert(window.pixel(x, y));
    return colours.size();
}

// The orange pixels of a window picture: the window's own colours have none.
int OrangePixels(const QString& shot) {
    const QImage window = QImage(shot).convertToFormat(QImage::Format_RGB32);
    int orange = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            const QRgb c = window.pixel(x, y);
            orange +=
                qRed(c) > 150 && qGreen(c) < 140 && qBlue(c) < 100 && qRed(c) > qGreen(c) + 50;
        }
    return orange;
}

QJsonObject ByName(const QJsonArray& list, const QString& name) {
    for (const QJsonValue& v : list)
        if (v.toObject().value("name").toString() == name)
            return v.toObject();
    return {};
}
} // namespace

TEST(Program, DumpUiOnAFreshProfileListsTheTabsControlsAndStartCaption) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home); // folders only; the program gets them through its environment
    const QString dump = home.filePath("ui.json");
    const Started run = RunProgram(home, {"--dump-ui", dump});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_FALSE(list.isEmpty());

    const char* pages[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                           "TabSheet5", "TabSheet7", "TabSheet8", "TabSheet6"};
    for (int i = 0; i < 8; ++i) {
        const QJsonObject page = ByName(list, QLatin1String(pages[i]));
        EXPECT_EQ(page.value("index").toInt(-1), i) << pages[i];
    }
    for (const ControlSpec& spec : ControlTable()) {
        const QJsonObject o = ByName(list, QLatin1String(spec.name));
        ASSERT_FALSE(o.isEmpty()) << spec.name;
        if (spec.kind == ControlKind::ScrollBar) {
            EXPECT_EQ(o.value("maximum").toInt(), spec.max) << spec.name;
            EXPECT_TRUE(o.contains("minimum")) << spec.name;
        }
    }
    EXPECT_EQ(ByName(list, "StartBtn").value("text").toString(), "Start Text Mosaic");
    EXPECT_EQ(ByName(list, "PageControl1").value("current").toString(), "TabSheet1");
}

TEST(Program, OpenRunAndGrabShowTheFinishedMosaic) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const QString shot = home.filePath("window.png");
    const Started run = RunProgram(home, {"--open", QStringLiteral(QUILL_DATA_DIR "/astronaut.png"),
                                          "--tab", "mosaic", "--run", "--grab", shot});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_FALSE(QImage(shot).isNull());
    // The viewer holds the result: many colours where an empty viewer has one.
    EXPECT_GT(ViewerColours(shot), 50);
}

// "Open with" and the desktop entry's %F: a file argument opens as File > New picture does, and
// the window's preview shows it (the astronaut's orange suit; a fresh profile shows no picture).
// On a machine without a display the scripting option runs offscreen by itself.
TEST(Program, AFileArgumentOpensThePictureWithoutADisplay) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const QString empty = home.filePath("empty.png");
    const QString opened = home.filePath("opened.png");
    ASSERT_EQ(RunProgram(home, {"--grab", empty}, Screen::None).code, 0);
    const Started run = RunProgram(
        home, {QStringLiteral(QUILL_DATA_DIR "/astronaut.png"), "--grab", opened}, Screen::None);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_LT(OrangePixels(empty), 50);
    EXPECT_GT(OrangePixels(opened), 500);
}

// A file argument that cannot be opened is named; a movie is refused until the Video tab can open
// movies. A check then stops with status 1, as for --open.
TEST(Program, AFileArgumentThatDoesNotOpenIsNamed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const struct {
        QString file, message;
    } cases[] = {
        {home.filePath("missing.png"), home.filePath("missing.png")},
        {home.filePath("clip.mp4"), home.filePath("clip.mp4") + ": a movie"},
    };
    for (const auto& c : cases) {
        const Started run = RunProgram(home, {c.file, "--grab", home.filePath("x.png")});
        EXPECT_EQ(run.code, 1) << c.file.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("x.png")));
    }
}

// Help and version need no display; the help names the program, not the path it was started by.
// Without a display and without a scripting option the program says why it cannot show the window
// (Qt alone would abort).
TEST(Program, HelpVersionAndNoDisplay) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const Started version = RunProgram(home, {"--version"}, Screen::None);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(QRegularExpression("^QuillomatPro4 [0-9]+\\.[0-9]+\\.[0-9]+\n$")
                    .match(version.out)
                    .hasMatch())
        << version.out.toStdString();

    const Started help = RunProgram(home, {"--help"}, Screen::None);
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: QuillomatPro4 [options] [FILE...]\n"))
        << help.out.toStdString();
    for (const char* option : {"--grab <FILE>", "--dump-ui <FILE>", "--version"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    const Started window = RunProgram(home, {}, Screen::None);
    EXPECT_EQ(window.code, 1);
    EXPECT_TRUE(window.err.contains("no display")) << window.err.toStdString();
}

TEST(Program, ABadTabNameIsAUsageError) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const Started run = RunProgram(home, {"--tab", "nonsense", "--grab", home.filePath("x.png")});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("mosaic, ascii")) << run.err.toStdString();
}

} // namespace quill::test
