// INI files: reading, looking up, and changing one in memory.
#include "fuzz/FuzzSupport.h"
#include "persist/IniFile.h"

// The input is read as an INI file. Every key of the Project and Settings sections is looked up,
// then one key is set and one removed. The key being removed may not exist in the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quill::fuzz::EnsureApplication();
    const QString path = quill::fuzz::WriteInput(data, size, QStringLiteral(".ini"));
    quill::IniFile ini(path);
    for (const QString& section : {QStringLiteral("Project"), QStringLiteral("Settings")}) {
        for (const QString& key : ini.keys(section))
            (void)ini.value(section, key);
    }
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("value"));
    ini.remove(QStringLiteral("Project"), QStringLiteral("Var1"));
    return 0;
}
