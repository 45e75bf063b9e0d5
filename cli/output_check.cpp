#include "cli/output_check.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace zeph {

namespace {

// The path as it would be opened: absolute, every existing folder and link on the way resolved.
std::optional<std::filesystem::path> Resolved(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return std::nullopt;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
    if (ec) return std::nullopt;
    return resolved.lexically_normal();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    const bool a_exists = ::stat(a.c_str(), &sa) == 0;
    const bool b_exists = ::stat(b.c_str(), &sb) == 0;
    if (a_exists && b_exists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (a_exists != b_exists) return false;
    const auto ra = Resolved(a);
    const auto rb = Resolved(b);
    return ra && rb && *ra == *rb;
}

}  // namespace

std::optional<std::string> SameFileProblem(const std::string& output,
                                           const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (SameFile(output, input)) return "cannot be written: the same file as " + input;
    }
    return std::nullopt;
}

}  // namespace zeph
