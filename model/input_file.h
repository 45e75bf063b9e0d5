#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/file_descriptor.h"

namespace zeph {

// A regular file opened for reading, or why it cannot be.
struct OpenedInput {
    FileDescriptor file;
    std::size_t size = 0;                // bytes, as fstat saw them
    std::optional<std::string> problem;  // set when `file` is no regular file to read
};

// Whether a symbolic link at the path itself is followed to the file it names or refused (the
// links of the folders above it are always followed).
enum class SymbolicLinks { Follow, Refuse };

// Opens `path` without blocking (a FIFO or device returns at once and is then refused by its
// type). The problem, in the words of FileErrorReason: "no such file", "permission denied",
// "is a folder", "not a regular file", "is a symbolic link" (refused by `links`), or "larger
// than N MiB" beyond `max_size` bytes (a whole number of MiB).
void OpenInput(const std::string& path, std::uint64_t max_size, OpenedInput& in,
               SymbolicLinks links = SymbolicLinks::Follow);

// The whole of a regular file of at most `max_size` bytes, read through OpenInput. nullopt with
// `problem` set (OpenInput's words, or FileErrorReason of a failed read) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadInputBytes(
    const std::string& path, std::uint64_t max_size, std::string& problem,
    SymbolicLinks links = SymbolicLinks::Follow);

}  // namespace zeph
