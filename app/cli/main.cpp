#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string_view>
#include <unistd.h>

#include "app/cli/Cli.h"
#include "raster/HeadlessApplication.h"

namespace {
void onInterrupt(int) {
    quill::cli::RequestCancel();
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}
// The ASCII and block modes decode their picture while reducing it, keep their one large raster
// in huge pages themselves, and start decoding before the font system is up.
bool characterMode(int argc, char** argv) {
    if (argc < 2)
        return false;
    const std::string_view command = argv[1];
    return command == "ascii" || command == "blocks";
}

// Whether the command allocates many large pictures through the general allocator. Help, the
// version and the lists touch no picture.
bool handlesPictures(int argc, char** argv) {
    if (characterMode(argc, argv))
        return false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "help" || arg == "--version" ||
            arg == "controls" || arg == "--list-codecs")
            return false;
    }
    return argc > 1;
}
} // namespace

int main(int argc, char** argv) {
    if (characterMode(argc, argv)) {
        // Blocks freed during the run are used again instead of being unmapped and faulted in
        // afresh: the character modes allocate and free many of a few hundred kilobytes.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    }
    quill::HeadlessApplication app(argc, argv, QStringLiteral("quillomat"),
                                   handlesPictures(argc, argv), characterMode(argc, argv));
    std::signal(SIGINT, onInterrupt);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = quill::cli::RunCli(app.arguments(), out, err, isatty(STDERR_FILENO) == 1);
    // Everything is written and closed by now: leave without tearing down the toolkit, the
    // font caches and the workspace piece by piece, which takes longer than many a run.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
