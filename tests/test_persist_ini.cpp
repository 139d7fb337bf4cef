/*
 * Checks the INI reader and writer. Section and key names are matched without regard to case,
 * byte-order marks and 8-bit text are read, a write keeps every other line as it was, and a failed
 * save leaves the disk untouched. Exact layouts are compared as raw bytes.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persist/IniFile.h"

using namespace quill;
using quill::test::ReadBytes;
using quill::test::WriteFile;

namespace {

// Builds a UTF-16 file: the little-endian byte-order mark, then the string's code units copied
// byte for byte, two bytes each.
QByteArray utf16le(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// One read case: a label for failure output, the raw file bytes, the section and key to look up,
// and the text expected.
struct ReadCase {
    const char* what;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected;
};

} // namespace

TEST(IniFile, ReadsValuesByThePrivateProfileRules) {
    const QByteArray basic = "[Project]\r\nVar1=75\r\n  var2 =  -90  \r\n";
    const ReadCase cases[] = {
        {"exact names", basic, "Project", "Var1", "75"},
        {"section and key case", basic, "PROJECT", "VAR1", "75"},
        {"blanks around key and value", basic, "project", "Var2", "-90"},
        {"missing key", basic, "Project", "Var3", ""},
        {"missing section", basic, "Other", "Var1", ""},
        {"'=' ',' ';' inside a value", "[m]\n1=a=b, c; d\n", "m", "1", "a=b, c; d"},
        {"first occurrence wins", "[m]\n1=first\n1=second\n", "m", "1", "first"},
        {"key in the wrong section", "[interface]\n200=x\n[messages]\n", "messages", "200", ""},
        {"later section of the same name", "[a]\nk=1\n[b]\n[A]\nj=2\n", "a", "j", "2"},
        {"comment line is no key", "[m]\n;1=no\n1=yes\n", "m", "1", "yes"},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF[m]\n1=Gr\xC3\xB6\xC3\x9F"
         "e\n",
         "m", "1", "Größe"},
        {"UTF-8 without BOM", "[m]\n1=\xC3\xA9t\xC3\xA9\n", "m", "1", "été"},
        {"8-bit text", "[m]\n1=caf\xE9\n", "m", "1", "café"},
        {"UTF-16 with BOM", utf16le("[m]\r\n1=Größe €\r\n"), "m", "1", "Größe €"},
        {"line without '='", "[m]\n1\n1=v\n", "m", "1", "v"},
        {"empty value", "[m]\n1=\n", "m", "1", ""},
    };
    QTemporaryDir dir;
    // Each case overwrites case.ini, so every IniFile sees only its own case's bytes and must
    // report no read error.
    for (const ReadCase& c : cases) {
        const QString path = WriteFile(dir, "case.ini", c.file);
        IniFile ini(path);
        EXPECT_EQ(ini.value(c.section, c.key), c.expected) << c.what;
        EXPECT_TRUE(ini.readError().isEmpty()) << c.what;
    }
    // A missing file is no read error; it simply has no values.
    const IniFile missing(dir.filePath("missing.ini"));
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.readError().isEmpty());
    EXPECT_EQ(missing.value("Project", "Var1"), "");
}

TEST(IniFile, WritingAKeyKeepsTheRestOfTheFile) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "p.ini",
                                   "; made by hand\r\n[Other]\r\nkeep=this, too\r\n\r\n"
                                   "[Project]\r\nVar1=1\r\n; note\r\n\r\n[Tail]\r\nx=y\r\n");
    // VAR1 updates Var1 under the name already in the file. Var2 lands after the section's last
    // key, before its comment and blank line. [New] goes at the end after one blank line, and CRLF
    // is kept throughout.
    ASSERT_EQ(WriteIniValue(path, "project", "VAR1", "75"), "");
    ASSERT_EQ(WriteIniValue(path, "Project", "Var2", "-90"), "");
    ASSERT_EQ(WriteIniValue(path, "New", "k", "v"), "");
    EXPECT_EQ(ReadBytes(path), "; made by hand\r\n[Other]\r\nkeep=this, too\r\n\r\n"
                               "[Project]\r\nVar1=75\r\nVar2=-90\r\n; note\r\n\r\n[Tail]\r\nx=y\r\n"
                               "\r\n[New]\r\nk=v\r\n");
}

TEST(IniFile, AWriteThatFailsNamesTheFileAndChangesNothing) {
    QTemporaryDir dir;
    // The file's folder is a regular file: even root cannot write there.
    const QString blocker = WriteFile(dir, "blocker", "a file, not a folder");
    IniFile ini(blocker + "/p.ini");
    ini.setValue("Project", "Var1", "6");
    const QString error = ini.save();
    EXPECT_TRUE(error.startsWith(blocker + "/p.ini: ")) << error.toStdString();
    EXPECT_EQ(ReadBytes(blocker), "a file, not a folder");
    // Listing hidden files too shows that the failed save left nothing beside the blocker.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocker"});
}
