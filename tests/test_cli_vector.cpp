/*
 * Runs the command-line program once for each of three character-placing commands, adding `--svg`
 * and `--emf` outputs to its usual arguments. For each run it checks that the program exits with
 * 0, that the SVG holds at least one text element, and that the EMF begins with the header checked
 * at the end.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace quill::test;

namespace {

// Every command whose mode places characters writes them as vector text on request.
TEST(CliVectorOutputs, CharacterCommandsWriteSvgAndEmf) {
    QTemporaryDir tmp;
    const QString picture = BundledData("astronaut.png");
    struct Case {
        const char* name;
        QStringList args;
    };
    const std::vector<Case> cases = {
        {"ascii", {"ascii", picture, "--txt", tmp.filePath("a.txt")}},
        {"word", {"word", picture, "-o", tmp.filePath("w.png"), "--seed", "4"}},
        {"textart", {"textart", "Qu", "--txt", tmp.filePath("t.txt")}},
    };
    for (const Case& c : cases) {
        const QString svg = tmp.filePath(QString(c.name) + ".svg");
        const QString emf = tmp.filePath(QString(c.name) + ".emf");
        QProcess p;
        p.start(QStringLiteral(QUILL_CLI_PATH), c.args + QStringList{"--svg", svg, "--emf", emf});
        // Each run gets two minutes; a run that has not finished by then fails its case before any
        // file is read.
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << c.name << ": " << p.readAllStandardError().toStdString();
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.contains("<svg")) << c.name;
        EXPECT_GT(text.count("<text"), 0) << c.name;
        QFile e(emf);
        ASSERT_TRUE(e.open(QIODevice::ReadOnly)) << c.name;
        // An enhanced metafile starts with its header record (type 1) and carries " EMF".
        const QByteArray head = e.read(48);
        // A file shorter than 48 bytes cannot hold the record type and the signature read next, so
        // the case stops here.
        ASSERT_EQ(head.size(), 48) << c.name;
        EXPECT_EQ(head.at(0), 1) << c.name;
        EXPECT_EQ(head.mid(40, 4), QByteArray(" EMF")) << c.name;
    }
}

} // namespace
