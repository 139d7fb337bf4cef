// Replays files through a fuzz target's entry point, for builds without libFuzzer (the tests run
// the corpus and every file that once broke a reader this way). Arguments: files or folders,
// whose files are taken recursively.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "fuzz/FuzzSupport.h"

namespace {

int replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "replay %s (%lld bytes)\n", qPrintable(path), qlonglong(bytes.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           std::size_t(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    int failures = 0, count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo(arg).isDir()) {
            failures += replay(arg);
            ++count;
            continue;
        }
        QDirIterator it(arg, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            failures += replay(it.next());
            ++count;
        }
    }
    // A corpus that went missing must not pass as replayed.
    if (count == 0) {
        std::fprintf(stderr, "no files to replay\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
