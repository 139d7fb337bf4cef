#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string_view>
#include <sys/mman.h>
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

// The character modes restart for nothing (that costs more than their whole run), but most of
// what they allocate is fresh memory, and on virtual machines every 4 KB page faulted in costs
// microseconds. Reserve the heap in one step, let the kernel back it with 2 MB pages, and keep
// freed blocks for reuse: a run then faults a few huge pages instead of thousands of small ones.
void keepHeapInHugePages() {
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    constexpr std::size_t kReserve = std::size_t(64) << 20;
    // Blocks up to 32 MB come from the heap (the largest threshold the allocator accepts); the
    // heap is never trimmed, and threads share it instead of opening arenas of their own.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_ARENA_MAX, 1);
    // One block larger than the heap's free top makes it grow by the reserve.
    mallopt(M_TOP_PAD, int(kReserve));
    void* volatile grow = std::malloc(mallinfo2().keepcost + (std::size_t(1) << 20));
    const bool grown = grow != nullptr;
    std::free(grow);
    mallopt(M_TOP_PAD, 0);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t top = end - mallinfo2().keepcost;
    const std::uintptr_t from = (top + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = end & ~(kHuge - 1);
    if (!grown || to <= from)
        return;
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    // The space below the first 2 MB boundary is left to a block that is never touched, so that
    // the run's allocations start in memory that huge pages back.
    if (from - top > 64) {
        void* volatile filler = std::malloc(from - top - 8);
        static_cast<void>(filler);
    }
}
} // namespace

int main(int argc, char** argv) {
    if (characterMode(argc, argv))
        keepHeapInHugePages();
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
