#include "privatefile.h"

#include <QFile>
#include <QFileInfo>

namespace lcjxc::PrivateFile {

bool create(const QString &path)
{
    QFile file(path);
    // NewOnly: created with O_EXCL, so an existing file is never opened for
    // writing and a file made meanwhile by someone else is not taken over.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return true;
    return QFileInfo::exists(path);
}

} // namespace lcjxc::PrivateFile
