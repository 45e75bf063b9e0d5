/*
 * Decides whether a level can be saved in place, asking about the folder first and then the file.
 */
#include "app/designer/level_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace zeph {

namespace {

constexpr mode_t ANY_WRITE_BIT = S_IWUSR | S_IWGRP | S_IWOTH;

// A failed stat counts as no write bit, so a missing folder makes the level read-only.
bool HasWriteBit(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && (st.st_mode & ANY_WRITE_BIT) != 0;
}

}  // namespace

bool LevelIsReadOnly(const QString& path) {
    const QFileInfo file(path);
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    if (!HasWriteBit(folder) || ::access(folder.constData(), W_OK) != 0) return true;
    return file.exists() && !HasWriteBit(QFile::encodeName(file.absoluteFilePath()));
}

}  // namespace zeph
