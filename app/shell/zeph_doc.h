#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "model/scene_file.h"
#include "model/settings_file.h"
#include "model/world.h"

namespace zeph {

// The one document: it acts on the program-wide World (it holds no scene of its own), keeps the
// file it belongs to, the modified mark and the embedded objects a level file carried, and
// reads the settings file when constructed and writes it back when destroyed. Without a settings
// file the lock is `lock_in_memory` and stays in memory only: 1 (locked) in the player's window,
// 0 in the designer's.
class CZephDoc {
  public:
    CZephDoc(World& world, std::optional<std::string> settings_path = SETTINGS_FILE_NAME,
             std::int32_t lock_in_memory = 1);
    ~CZephDoc();
    CZephDoc(const CZephDoc&) = delete;
    CZephDoc& operator=(const CZephDoc&) = delete;

    // The New reset: an empty level without a file, unmodified.
    bool OnNewDocument();

    // Reads the level at `path`. On success the level replaces the current one and the document
    // belongs to `path`, unmodified; on failure nothing changes (level, title, path and mark)
    // and `error` holds the message text (translated).
    bool OnOpenDocument(const QString& path, QString& error);

    // Writes the level to `path`. On success the document belongs to `path`, unmodified; on
    // failure the file on disk, the path and the mark stay as they were.
    bool OnSaveDocument(const QString& path, QString& error);

    // The file the document was loaded from or saved to; empty while untitled.
    const QString& PathName() const { return path_; }
    // "無題" (translated) while untitled, else the file's name.
    QString Title() const;

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    World& world() { return world_; }

  private:
    World& world_;
    std::optional<SettingsFile> settings_;
    EmbeddedObjects embedded_;
    QString path_;
    bool modified_ = false;
};

// A path as the level and settings files take it (the local 8-bit file-name encoding).
std::string LocalPath(const QString& path);

}  // namespace zeph
