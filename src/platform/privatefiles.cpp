#include "platform/privatefiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace PrivateFiles {

namespace {

// The owner's, the group's and everyone's bits; the "user" bits only repeat one of them for the current account.
constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

// Changed only when they differ: a change of permissions also moves the entry's change time, which a cache may use to
// tell its older entries from its newer ones.
void restrictEntry(const QFileInfo &info, QFileDevice::Permissions wanted)
{
    if ((info.permissions() & kModeBits) != wanted)
        QFile::setPermissions(info.filePath(), wanted);
}

} // namespace

bool makeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir(path).absolutePath();
    if (!QFileInfo(absolute).isDir()) {
        QDir().mkpath(QFileInfo(absolute).absolutePath());
        // Made with the owner's permissions from the start; the umask can only take bits away, which the
        // permissions set below give back.
        QDir().mkdir(absolute, folderPermissions);
    }
    if (!QFileInfo(absolute).isDir())
        return false;
    QFile::setPermissions(absolute, folderPermissions);
    return true;
}

bool restrictFile(const QString &path)
{
    return QFileInfo::exists(path) && QFile::setPermissions(path, filePermissions);
}

void restrictTree(const QString &path)
{
    const QFileInfo root(path);
    if (path.isEmpty() || !root.isDir())
        return;
    restrictEntry(root, folderPermissions);
    QDirIterator it(root.absoluteFilePath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isSymLink())
            continue;
        restrictEntry(info, info.isDir() ? folderPermissions : filePermissions);
    }
}

} // namespace PrivateFiles
