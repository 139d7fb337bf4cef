#pragma once
// Files without read rights are readable to root, and the tests may run as root: the programs
// that such a test starts give up root's rights first, and the test's folders are opened to
// them.
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <grp.h>
#include <unistd.h>

namespace quill::test {

// For QProcess::setChildProcessModifier: between fork and exec, so only system calls. As root,
// become "nobody"; as anyone else, stay.
inline void DropRootRights() {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        ::_exit(125);
}

// Whether `program` runs without root's rights: not when the build lies in a folder closed to
// others. The tests that need it are skipped then.
inline bool RunsWithoutRights(const QString& program) {
    QProcess p;
    p.setChildProcessModifier(DropRootRights);
    p.start(program, {QStringLiteral("--help")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Lets everyone into `root` and the folders under it.
inline void OpenToAll(const QString& root) {
    const QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile::setPermissions(root, all);
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::setPermissions(it.next(), all);
}

} // namespace quill::test
