// quillomat: starts at once, prepares memory (restarting with huge pages where that pays, which
// costs little this early), then loads the rest of the program (the module beside it, which
// brings the toolkit) and hands over. Loading the toolkit's libraries takes a good part of a
// short run.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "app/cli/Launch.h"
#include "raster/HugePages.h"

namespace {

// The ASCII and block modes reduce their picture while it is decoded and allocate little else.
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

// The module lies in ../lib/quillomat beside the folder of this program, found through the
// running file itself, never through the environment or the working folder. Empty when the
// running file cannot be named.
std::string moduleFile() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0 || self[0] != '/')
        return {};
    std::string folder(self, std::size_t(n));
    folder = folder.substr(0, folder.rfind('/') + 1);
    return folder + "../lib/quillomat/quillomat-core.so";
}

} // namespace

int main(int argc, char** argv) {
    const bool characters = characterMode(argc, argv);
    if (characters)
        quill::KeepHeapInHugePages();
    else if (handlesPictures(argc, argv))
        quill::RestartWithHugePages(argv);

    const std::string module = moduleFile();
    if (module.empty()) {
        std::fprintf(stderr, "quillomat: cannot tell where the program lies (/proc/self/exe: %s)\n",
                     std::strerror(errno));
        std::_Exit(1);
    }
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "quillomat: cannot load %s: %s\n", module.c_str(), dlerror());
        std::_Exit(1);
    }
    const auto entry =
        reinterpret_cast<QuillomatMainFunction>(dlsym(handle, kQuillomatModuleEntry));
    if (!entry) {
        std::fprintf(stderr, "quillomat: %s has no entry %s\n", module.c_str(),
                     kQuillomatModuleEntry);
        std::_Exit(1);
    }
    const QuillomatLaunch launch{sizeof(QuillomatLaunch), argc, argv, characters};
    return entry(&launch);
}
