#include "app/shell/zeph_doc.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include "app/classic/translated_text.h"
#include "resources/strings.h"

namespace zeph {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

CZephDoc::CZephDoc(World& world, std::optional<std::string> settings_path,
                   std::int32_t lock_in_memory)
    : world_(world) {
    if (settings_path) {
        settings_.emplace(std::move(*settings_path));
        settings_->Load(world_.edit_lock);
    } else {
        world_.edit_lock = lock_in_memory;
    }
}

CZephDoc::~CZephDoc() {
    if (settings_) settings_->Store(world_.edit_lock);
}

bool CZephDoc::OnNewDocument() {
    NewDocumentReset(world_);
    embedded_ = EmbeddedObjects{};
    path_.clear();
    modified_ = false;
    return true;
}

bool CZephDoc::OnOpenDocument(const QString& path, QString& error) {
    OpenResult result = ReadLevelFile(LocalPath(path));
    if (!result.level) {
        error = TranslatedText(SCENE_FILE_TEXT_CONTEXT, result.error);
        return false;
    }
    ApplyLoadedLevel(world_, *result.level);
    embedded_ = std::move(result.level->embedded);
    path_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    return true;
}

bool CZephDoc::OnSaveDocument(const QString& path, QString& error) {
    const SaveResult result = WriteLevelFile(LocalPath(path), world_.scene, embedded_);
    if (!result.ok) {
        error = TranslatedText(SCENE_FILE_TEXT_CONTEXT, result.error);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    modified_ = false;
    return true;
}

QString CZephDoc::Title() const {
    if (path_.isEmpty()) return TranslatedText(STRING_TEXT_CONTEXT, UNTITLED_TITLE);
    return QFileInfo(path_).fileName();
}

}  // namespace zeph
