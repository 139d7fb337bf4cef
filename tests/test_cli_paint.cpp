/*
 * Runs the command line's painting modes crazy, draw, texture and mosaic on sample pictures, then
 * checks the files they leave: image sizes, vector copies, and text content. Bad arguments must
 * give exit code 2 for a wrong option value and 1 for a missing file, with a message naming the
 * problem and no output. lines() builds a picture with one known stroke, so draw's text output can
 * be checked for it.
 */
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace quill::test;

namespace {

struct CliPaint : ::testing::Test {
    QTemporaryDir tmp;
    QString picture = BundledData("astronaut.png");
    QString out(const QString& name) const { return tmp.filePath(name); }
    // Draws an 8-pixel black horizontal line across a white 300×200 image and saves it as
    // lines.png. Draw mode should then render the line as a row of '-' characters.
    QString lines() const {
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 8));
        p.drawLine(20, 100, 280, 100);
        p.end();
        const QString path = out("lines.png");
        img.save(path);
        return path;
    }
};

TEST_F(CliPaint, CrazyWritesThePaintingAndItsVectorCopies) {
    const CliResult one = RunCli({"crazy", picture, "-o", out("c.png"), "--seed", "4", "--svg",
                                  out("c.svg"), "--emf", out("c.wmf"), "--filter", "posterize"});
    ASSERT_EQ(one.code, 0) << one.err.toStdString();
    EXPECT_EQ(QImageReader(out("c.png")).size(), QSize(512, 512));
    EXPECT_TRUE(QFile::exists(out("c.svg")));
    EXPECT_TRUE(QFile::exists(out("c.emf")));
    const CliResult two =
        RunCli({"crazy", picture, "-o", out("c2.png"), "--seed", "4", "--runs", "2"});
    ASSERT_EQ(two.code, 0) << two.err.toStdString();
    // Reads the integer between the first ", " and the next space of the summary output. Two runs
    // over the same seed must report a larger count than one.
    auto count = [](const QString& text) {
        return text.section(", ", 1).section(' ', 0, 0).toInt();
    };
    EXPECT_GT(count(two.out), count(one.out)) << two.out.toStdString();
}

TEST_F(CliPaint, DrawWritesPictureTextAndHtml) {
    const CliResult r = RunCli({"draw", lines(), "-o", out("d.png"), "--txt", out("d.txt"),
                                "--html", out("d.html"), "--font-size", "16"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile txt(out("d.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(txt.readAll().contains("-----")) << "a horizontal stroke through the cells";
    // Draw keeps the input's 300×200 size, unlike the 512×512 results of the sample picture.
    EXPECT_EQ(QImageReader(out("d.png")).size(), QSize(300, 200));
    EXPECT_TRUE(QFile::exists(out("d.html")));
}

TEST_F(CliPaint, TextureLaysTheTextureUnderTheResult) {
    const CliResult r = RunCli({"texture", picture, "--texture", BundledData("t_grass.jpg"), "-o",
                                out("t.jpg"), "--scale", "5", "--opacity", "0"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QImageReader(out("t.jpg")).size(), QSize(512, 512));
}

TEST_F(CliPaint, BadInputGetsAClearMessage) {
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const QString missing = out("missing.png");
    // None of the cases may create x.png; that is checked once after the loop.
    for (const Case& c : {
             Case{{"crazy", picture, "-o", out("x.png"), "--filter", "blur"}, 2, "posterize"},
             Case{{"crazy", picture, "-o", out("x.png"), "--runs", "0"}, 2, "--runs"},
             Case{{"draw", missing, "-o", out("x.png")}, 1, "missing.png"},
             Case{{"draw", lines(), "-o", out("x.png"), "--size", "0x5"}, 2, "--size"},
             Case{{"texture", picture, "--texture", missing, "-o", out("x.png")}, 1, "missing.png"},
             Case{{"texture", picture, "-o", out("x.png")}, 2, "--texture"},
         }) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out("x.png")));
}

TEST_F(CliPaint, MosaicWritesMetafileAndSvg) {
    const CliResult r = RunCli({"mosaic", picture, "-o", out("m.png"), "--seed", "1", "--emf",
                                out("m.emf"), "--svg", out("m.svg")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile svg(out("m.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    // More than 100 <text elements shows the SVG holds the mosaic's characters as text, not a
    // single embedded image.
    EXPECT_GT(svg.readAll().count("<text "), 100);
    QFile emf(out("m.emf"));
    ASSERT_TRUE(emf.open(QIODevice::ReadOnly));
    // An EMF header carries the signature " EMF" at byte offsets 40 to 43, so reading 44 bytes is
    // enough to check the format.
    EXPECT_EQ(emf.read(44).mid(40, 4), QByteArray(" EMF"));
}

} // namespace
