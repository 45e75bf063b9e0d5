#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zeph {

// Why `output` must not be written by a command that reads `inputs`: "cannot be written: the same
// file as INPUT" when the output would replace one of them. Two existing paths are the same file
// when they reach the same device and inode (through symbolic or hard links alike); a path that
// does not exist yet is compared by where it would be created, its folders resolved. nullopt
// otherwise.
std::optional<std::string> SameFileProblem(const std::string& output,
                                           const std::vector<std::string>& inputs);

}  // namespace zeph
