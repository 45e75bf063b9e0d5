#include "model/key_file.h"

namespace zeph {

std::optional<KeyFile> ReadKeyFile(const std::string& path, SymbolicLinks links,
                                   std::string& error) {
    std::string problem;
    const auto bytes = ReadInputBytes(path, MAX_KEY_FILE_SIZE, problem, links);
    if (!bytes) {
        error = path + ": cannot be read: " + problem;
        return std::nullopt;
    }
    KeyFile file{std::string(bytes->begin(), bytes->end()), {}};
    std::optional<KeyScript> script = ReadKeyScript(file.text, problem);
    if (!script) {
        error = path + ": " + problem;
        return std::nullopt;
    }
    file.script = std::move(*script);
    return file;
}

}  // namespace zeph
