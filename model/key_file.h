#pragma once

#include <optional>
#include <string>

#include "model/input_file.h"
#include "model/key_script.h"

namespace zeph {

// A key file as read from disk: its bytes, and the script they hold.
struct KeyFile {
    std::string text;
    KeyScript script;
};

// Reads the key file at `path`: a regular file of at most MAX_KEY_FILE_SIZE bytes (a FIFO or
// device is refused without waiting on it), a symbolic link at `path` followed or refused by
// `links`, read by ReadKeyScript. nullopt with `error` set when it cannot be had:
// "PATH: cannot be read: REASON" in OpenInput's words, or "PATH: line N: ..." of ReadKeyScript.
std::optional<KeyFile> ReadKeyFile(const std::string& path, SymbolicLinks links,
                                   std::string& error);

}  // namespace zeph
