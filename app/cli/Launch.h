#pragma once
// What the command line's launcher (app/launcher) hands to the rest of the program, which it
// loads as a module: the launcher needs no toolkit and starts at once, the module brings the
// toolkit with its libraries, which take a good part of a short run to load.
#include <cstddef>

struct QuillomatLaunch {
    std::size_t size; // sizeof(QuillomatLaunch): launcher and module come from one build
    int argc;
    char** argv;
    bool characterMode; // ascii or blocks: the toolkit starts on the first use of fonts
};

// The module's entry, looked up by name. Ends the process.
extern "C" int QuillomatMain(const QuillomatLaunch* launch);
using QuillomatMainFunction = int (*)(const QuillomatLaunch*);
constexpr const char* kQuillomatModuleEntry = "QuillomatMain";
