#pragma once

#include <QFileDevice>
#include <QString>

// Folders and files that hold the user's data (the settings with the session record, the pictures the caches keep)
// are readable by their owner alone, whatever the process's umask: folders rwx------, files rw-------. Trouble is not
// reported here: a folder that cannot be made shows in what its owner then fails to write.
namespace PrivateFiles {

inline constexpr QFileDevice::Permissions folderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes the folder (its parents as needed, with the usual permissions) and makes it the owner's alone, whether it was
// there before or not. A new folder is never open to others, not even for a moment. True when the folder is there.
bool makeFolder(const QString &path);

// Makes one file the owner's alone; false when it cannot be changed (or is not there).
bool restrictFile(const QString &path);

// Makes an existing folder and everything under it the owner's alone: folders rwx------, files rw-------. Links are
// left as they are and never followed (what they point to is not the folder's to change); entries that already have
// the right permissions are not touched. Nothing happens when there is no folder at path.
void restrictTree(const QString &path);

} // namespace PrivateFiles
