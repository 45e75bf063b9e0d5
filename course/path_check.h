#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeph {

// Why the file at `path` cannot be read, found by opening it and reading nothing: "cannot be
// read: " and the reason (no such file, permission denied, is a folder, not a regular file,
// larger than MAX_LEVEL_FILE_SIZE as "larger than 256 MiB"). nullopt for a regular file this
// process may open. A FIFO or device is refused without waiting on it.
std::optional<std::string> InputPathProblem(const std::string& path);

// The whole of an input file, or why it cannot be had (as above, or a failed read), with the
// size limit `max_size` in bytes in place of the level file's (a whole number of MiB).
struct InputFile {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;
};
InputFile ReadInputFile(const std::string& path, std::uint64_t max_size);

// Why a file cannot be written at `path`, before anything is written: "cannot be written: " and
// the reason (is a folder, not a regular file, no such folder, permission denied). nullopt when
// the path names a regular file or nothing, in a folder this process may create files in. The
// write itself can still fail; it replaces the file whole (ReplaceFileContents).
std::optional<std::string> OutputPathProblem(const std::string& path);

}  // namespace zeph
