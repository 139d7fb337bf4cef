// The desktop program as a whole, started as a user starts it (offscreen here): the JSON list of
// its widgets on a fresh profile, a finished run pictured, file arguments, help and version, and
// the scripting options on a machine without a display.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "media/MediaReader.h"
#include "tests/MovieFixtures.h"
#include "tests/TemporaryHome.h"
#include "tests/Unprivileged.h"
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

// Runs the program with a home folder of its own: a fresh profile. `asUser`: without root's
// rights, so that a file without read rights cannot be read (the tests may run as root).
Started RunProgram(const QTemporaryDir& home, const QStringList& args,
                   Screen screen = Screen::Offscreen, bool asUser = false) {
    QProcess p;
    if (asUser)
        p.setChildProcessModifier(DropRootRights);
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

// A run refused (a picture too small for one character cell) is a failed scripted start: the
// picture of the window is still written, and the status says so.
TEST(Program, ARefusedRunEndsAScriptedStartWithStatusOne) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    const QString picture = home.filePath("px1.png");
    ASSERT_TRUE(pixel.save(picture));
    const QString shot = home.filePath("window.png");
    const Started run =
        RunProgram(home, {"--open", picture, "--tab", "ascii", "--run", "--grab", shot});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("px1.png")) << run.err.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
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

// A movie with sound opened from the command line, converted on the Video tab and saved: the
// saved AVI has the picture and the sound; --save before any conversion says there is none.
TEST(Program, OpenMovieRunAndSaveWriteTheConvertedMovieWithSound) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const QString movie = home.filePath("tone.avi");
    const QString made = MakeMovieWithTone(movie, 2, {"-c:a", "pcm_s16le"});
    if (made == "no ffmpeg")
        GTEST_SKIP() << "the ffmpeg command is not installed";
    ASSERT_EQ(made, "");
    const QString saved = home.filePath("out.avi");
    const Started run =
        RunProgram(home, {"--open-movie", movie, "--tab", "video", "--run", "--save", saved});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    MediaReader reader;
    ASSERT_EQ(reader.open(saved), "");
    EXPECT_EQ(reader.frameCount(), 50);
    const QStringList sound = ProbeSound(saved);
    if (sound != QStringList{"no ffprobe"}) {
        EXPECT_EQ(sound, QStringList{"pcm_s16le 2.00"});
    }

    const Started early = RunProgram(
        home, {"--open-movie", movie, "--tab", "video", "--save", home.filePath("none.avi")});
    EXPECT_EQ(early.code, 1);
    EXPECT_TRUE(early.err.contains("No converted movie")) << early.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("none.avi")));
}

// A file argument that cannot be opened is named (a movie as the Video tab's source movie). A
// check then stops with status 1, as for --open.
TEST(Program, AFileArgumentThatDoesNotOpenIsNamed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const struct {
        QString file, message;
    } cases[] = {
        {home.filePath("missing.png"), home.filePath("missing.png")},
        {home.filePath("clip.mp4"), home.filePath("clip.mp4") + ": no such movie file"},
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

namespace {
struct BadStore {
    const char* what;
    void (*make)(const QString& configDir); // makes the settings unusable under the config folder
    bool asUser;
};

const QString kSettings = QStringLiteral("/OVK/QuillomatPro4.ini");

const BadStore kBadStores[] = {
    {"the settings file is a folder", [](const QString& c) { QDir().mkpath(c + kSettings); },
     false},
    {"the settings file is a pipe",
     [](const QString& c) {
         QDir().mkpath(c + "/OVK");
         ::mkfifo(QFile::encodeName(c + kSettings).constData(), 0644);
     },
     false},
    {"the settings file links to itself",
     [](const QString& c) {
         QDir().mkpath(c + "/OVK");
         const QByteArray f = QFile::encodeName(c + kSettings);
         ::symlink(f.constData(), f.constData());
     },
     false},
    {"the settings folder is a file",
     [](const QString& c) {
         QFile f(c + "/OVK");
         (void)f.open(QIODevice::WriteOnly);
     },
     false},
    {"the settings file cannot be read",
     [](const QString& c) {
         QDir().mkpath(c + "/OVK");
         QFile f(c + kSettings);
         (void)f.open(QIODevice::WriteOnly);
         f.setPermissions({});
     },
     true},
};
} // namespace

TEST(Program, AScriptedStartWithUnusableSettingsSaysWhyAndEndsWithoutABox) {
    const bool canDrop = RunsWithoutRights(QUILL_GUI_PATH);
    for (const BadStore& bad : kBadStores) {
        if (bad.asUser && !canDrop)
            continue; // the program cannot be run without root's rights here
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        UseTemporaryHome(home);
        bad.make(home.path() + "/.config");
        if (bad.asUser)
            OpenToAll(home.path());
        const Started run = RunProgram(home, {"--dump-ui", home.filePath("ui.json")},
                                       Screen::Offscreen, bad.asUser);
        EXPECT_EQ(run.code, 1) << bad.what << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(home.path() + "/.config/OVK"))
            << bad.what << ": " << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("ui.json"))) << bad.what;
    }
}

TEST(Program, TheWidgetListGoesIntoAPipeInPlace) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const QString pipe = home.filePath("ui.pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    // Open for reading first (without waiting for a writer), so that the program's open finds
    // a reader; what it writes is read here while it runs.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QByteArray json;
    const auto drain = [fd, &json] {
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            json.append(buffer, n);
    };
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILL_GUI_PATH), {"--dump-ui", pipe});
    for (int waited = 0; !p.waitForFinished(50) && waited < 120000; waited += 50)
        drain();
    drain();
    ::close(fd);
    if (p.state() != QProcess::NotRunning)
        p.kill();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a file";
    EXPECT_FALSE(QJsonDocument::fromJson(json).array().isEmpty());
}

} // namespace quill::test

namespace quill::test {

// The user's own words reach the terminal with their control characters escaped: an ESC in an
// argument cannot recolour or rewrite the screen.
TEST(Program, ArgumentsReachTheTerminalWithControlsEscaped) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const Started tab = RunProgram(home, {"--tab", "a\x1b[31mb", "--grab", home.filePath("x.png")});
    EXPECT_EQ(tab.code, 2);
    EXPECT_FALSE(tab.err.contains(QChar(0x1b))) << tab.err.toStdString();
    EXPECT_TRUE(tab.err.contains("a\\x1B[31mb")) << tab.err.toStdString();
    const Started open = RunProgram(
        home, {"--open", home.filePath("no\x1b[2Jsuch.png"), "--grab", home.filePath("x.png")});
    EXPECT_EQ(open.code, 1);
    EXPECT_FALSE(open.err.contains(QChar(0x1b))) << open.err.toStdString();
}

// Pen events from a file on the crazy view, then the painting saved: characters along the stroke,
// nothing far from it. On the Draw tab a stroked line, found by the run, gives characters on it.
TEST(Program, AStrokeFileOnTheDrawingViewsIsPaintedAndSaved) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    QImage grey(300, 200, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const QString picture = home.filePath("grey.png");
    ASSERT_TRUE(grey.save(picture));
    const QString stroke = home.filePath("stroke.txt");
    QFile file(stroke);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Along the middle of the second row of grid cells (50 pixels high at this size), where the
    // line finder sees a line.
    file.write("press 40 75\nmove 40 75\ntick 3\nmove 150 75\ntick 3\nmove 260 75\n"
               "tick 3\nrelease\n");
    file.close();
    // Dark pixels in a band around the stroke's row and away from it.
    const auto dark = [](const QImage& saved, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < saved.width(); ++x)
                n += qGray(saved.pixel(x, y)) < 160;
        return n;
    };

    const QString painted = home.filePath("painted.png");
    const Started crazy = RunProgram(
        home, {"--open", picture, "--tab", "crazy", "--stroke", stroke, "--save", painted});
    ASSERT_EQ(crazy.code, 0) << crazy.err.toStdString();
    const QImage paint(painted);
    ASSERT_EQ(paint.size(), QSize(300, 200));
    EXPECT_GT(dark(paint, 45, 105), 50);
    EXPECT_EQ(dark(paint, 0, 25) + dark(paint, 135, 200), 0);

    const QString found = home.filePath("found.png");
    const Started draw = RunProgram(
        home, {"--open", picture, "--tab", "draw", "--stroke", stroke, "--run", "--save", found});
    ASSERT_EQ(draw.code, 0) << draw.err.toStdString();
    const QImage text(found);
    ASSERT_EQ(text.size(), QSize(300, 200));
    EXPECT_GT(dark(text, 45, 105), 20);
    EXPECT_EQ(dark(text, 0, 25) + dark(text, 135, 200), 0);
}

TEST(Program, ABadStrokeLineOrNothingToSaveEndsTheScriptedStart) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    UseTemporaryHome(home);
    const QString picture = QStringLiteral(QUILL_DATA_DIR "/astronaut.png");
    const QString stroke = home.filePath("bad.txt");
    QFile file(stroke);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("press 1 2\nwiggle 3 4\n");
    file.close();
    const Started bad = RunProgram(home, {"--open", picture, "--tab", "crazy", "--stroke", stroke,
                                          "--save", home.filePath("x.png")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("bad.txt: line 2: 'wiggle'")) << bad.err.toStdString();

    const Started nothing =
        RunProgram(home, {"--open", picture, "--tab", "mosaic", "--save", home.filePath("y.png")});
    EXPECT_EQ(nothing.code, 1);
    EXPECT_FALSE(QFileInfo::exists(home.filePath("y.png")));

    const Started type = RunProgram(home, {"--save", home.filePath("z.gif")});
    EXPECT_EQ(type.code, 2);
    EXPECT_TRUE(type.err.contains("z.gif")) << type.err.toStdString();
}

} // namespace quill::test

namespace quill::test {

// --print-to-pdf prints through the window's printing: a 1000 x 500 mosaic over 2 x 2 portrait
// sheets of 8 x 11 inches at 600 dpi gives four pages, each holding one tile of 500 x 688
// pixels, read back from the PDF (pdfimages). A bad --pages is a usage error.
TEST(Program, PrintToPdfSpreadsTheResultOverTheSheets) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    const QString source = home.filePath("wide.png");
    ASSERT_TRUE(picture.save(source));
    const QString pdf = home.filePath("out.pdf");
    const Started run = RunProgram(home, {"--open", source, "--tab", "mosaic", "--run",
                                          "--print-to-pdf", pdf, "--pages", "2", "--portrait"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QProcess list;
    list.start("pdfimages", {"-list", pdf});
    ASSERT_TRUE(list.waitForFinished(30000)) << "pdfimages (poppler-utils) is needed";
    ASSERT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    // "page num type width height ...": one image a page, pages 1..4.
    QStringList images;
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() > 4 && f[0].toInt() > 0)
            images << QStringLiteral("%1:%2x%3").arg(f[0], f[3], f[4]);
    }
    EXPECT_EQ(images, QStringList({"1:500x688", "2:500x688", "3:500x688", "4:500x688"}));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+576 x 792 pts")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Quillomat Pro 4 Print")) << text.toStdString();

    const Started bad = RunProgram(home, {"--print-to-pdf", pdf, "--pages", "17"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains("--pages")) << bad.err.toStdString();
}

} // namespace quill::test
