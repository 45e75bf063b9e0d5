/*
 * Finds out whether a path can be read or written, and words a refusal as a fixed prefix and a
 * reason. Input paths go through OpenInput or ReadInputBytes, whose bare reason gets the prefix
 * here. Output paths are judged by stat and access alone, so asking creates and changes nothing,
 * and the answer holds only for the moment of the call.
 */
#include "course/path_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "model/file_error.h"
#include "model/input_file.h"
#include "model/scene_file.h"

namespace zeph {

namespace {

std::string ReadFailure(const std::string& reason) { return "cannot be read: " + reason; }

std::string WriteFailure(const std::string& reason) { return "cannot be written: " + reason; }

// OpenInput, its problem worded for an input that cannot be read.
void OpenReadable(const std::string& path, std::uint64_t max_size, OpenedInput& in) {
    OpenInput(path, max_size, in);
    if (in.problem) in.problem = ReadFailure(*in.problem);
}

}  // namespace

std::optional<std::string> InputPathProblem(const std::string& path) {
    OpenedInput in;
    OpenReadable(path, MAX_LEVEL_FILE_SIZE, in);
    return in.problem;
}

InputFile ReadInputFile(const std::string& path, std::uint64_t max_size) {
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = ReadInputBytes(path, max_size, problem);
    if (!bytes) return {std::nullopt, ReadFailure(problem)};
    return {std::move(bytes), {}};
}

std::optional<std::string> OutputPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return WriteFailure("no such file");
    std::string target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return WriteFailure("is a folder");
        if (!S_ISREG(st.st_mode)) return WriteFailure("not a regular file");
        // A symbolic link is written through: the new file goes into its target's folder.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            // realpath allocated this text, so it is freed once copied.
            std::free(real);
        }
    } else if (errno != ENOENT) {
        // ENOENT goes on to the folder test, which tells a new file from a missing folder.
        return WriteFailure(errno == ENOTDIR ? "no such folder" : FileErrorReason(errno));
    }
    const fs::path target_path(target);
    // "runs/a.keys" has its folder "runs" tested; a bare "a.keys" has ".".
    const std::string folder =
        target_path.has_parent_path() ? target_path.parent_path().string() : std::string(".");
    if (::stat(folder.c_str(), &st) != 0) {
        return WriteFailure(errno == ENOENT || errno == ENOTDIR ? "no such folder"
                                                                : FileErrorReason(errno));
    }
    if (!S_ISDIR(st.st_mode)) return WriteFailure("no such folder");
    // Creating a file needs both write and search permission on the folder. The permissions of an
    // existing file are not looked at, as it is replaced whole.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return WriteFailure(FileErrorReason(errno));
    return std::nullopt;
}

}  // namespace zeph
