// The desktop program as a whole, started as a user starts it (offscreen here): the JSON list of
// its widgets on a fresh profile, and a finished run pictured.
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/TemporaryHome.h"
#include "workspace/Panel.h"

namespace quill::test {

namespace {
struct Started {
    int code = -1;
    QString err;
};

// Runs the program with a home folder of its own: a fresh profile.
Started RunProgram(const QTemporaryDir& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", root + "/.config");
    env.insert("XDG_DATA_HOME", root + "/.local/share");
    env.insert("XDG_CACHE_HOME", root + "/.cache");
    env.insert("XDG_RUNTIME_DIR", root + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILL_GUI_PATH), args);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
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
    const QImage window(shot);
    ASSERT_FALSE(window.isNull());
    // The viewer holds the result: many colours where an empty viewer has one.
    QSet<QRgb> colours;
    for (int y = 100; y < 500; y += 7)
        for (int x = 60; x < 600; x += 7)
            colours.insert(window.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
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
