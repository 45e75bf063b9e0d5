#pragma once

#include <QString>

namespace zeph {

// The document's side of the designer's window: the same document and level-file code as the
// classic window's. Errors come back as the program's own message texts (translated).
class DesignerHost {
  public:
    virtual ~DesignerHost() = default;
    // The New reset: an empty level without a file.
    virtual void NewLevel() = 0;
    // On failure nothing changes and `error` holds the message.
    virtual bool OpenLevel(const QString& path, QString& error) = 0;
    // On failure the file on disk stays as it was and `error` holds the message.
    virtual bool SaveLevel(const QString& path, QString& error) = 0;
    // The file the level belongs to (absolute); empty while untitled.
    virtual QString LevelPath() const = 0;
    // "無題" (translated) while untitled, else the file's name.
    virtual QString LevelTitle() const = 0;
    // The document's modified mark, kept as the window's undo history says.
    virtual void SetLevelModified(bool modified) = 0;
};

}  // namespace zeph
