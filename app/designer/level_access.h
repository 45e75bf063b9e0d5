#pragma once

#include <QString>

namespace zeph {

// Whether a level opened at `path` may be saved back in place. It may not when the file or its
// folder has no write permission bit at all (for anyone), or when the process is refused writing
// to the folder (access W_OK: another owner, a read-only mount). The permission bits count even
// for root, whom access() lets write everywhere: a folder of mode 0555 holds a read-only level
// for every user, as an installed course does.
bool LevelIsReadOnly(const QString& path);

}  // namespace zeph
