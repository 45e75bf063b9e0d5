#include "model/scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "model/convert.h"
#include "model/file_descriptor.h"
#include "model/little_endian.h"

namespace zeph {

const ClassId DOCUMENT_CLASS_ID = {0x41, 0x3C, 0x2D, 0x6F, 0x7E, 0x8B, 0x59, 0x4A,
                                   0x9D, 0x12, 0x5E, 0x4C, 0x7A, 0x0B, 0x93, 0xF6};

namespace {

OpenResult Failure(std::string_view text) { return OpenResult{std::nullopt, std::string(text)}; }

// Root storages other than "Contents", without names that repeat regardless of case.
std::vector<StorageNode> CarriedStorages(StorageNode& root) {
    std::vector<StorageNode> kept;
    for (StorageNode& child : root.children) {
        if (!child.is_storage || SameEntryName(child.name, CONTENTS_STREAM_NAME)) continue;
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const StorageNode& k) {
            return SameEntryName(k.name, child.name);
        });
        if (!repeated) kept.push_back(std::move(child));
    }
    return kept;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t NewFileMode(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OpenResult ReadLevelBytes(std::span<const std::uint8_t> file) {
    if (!HasCompoundSignature(file)) return ReadContents(file);

    std::optional<StorageNode> root = ReadCompoundFile(file);
    if (!root) return Failure(TEXT_OPEN_FAILED);
    // A document always has its "Contents" stream, empty or not.
    const StorageNode* contents = FindChild(*root, CONTENTS_STREAM_NAME);
    if (contents == nullptr || contents->is_storage) return Failure(TEXT_OPEN_FAILED);
    OpenResult result = ReadContents(contents->data);
    if (result.level && result.level->has_scene) {
        result.level->embedded.storages = CarriedStorages(*root);
    }
    return result;
}

OpenResult ReadLevelFile(const std::string& path) {
    // Non-blocking so that a FIFO cannot stall the open; only regular files are read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) return Failure(TEXT_OPEN_FAILED);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > MAX_LEVEL_FILE_SIZE) {
        return Failure(TEXT_OPEN_FAILED);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failure(TEXT_OPEN_FAILED);
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);  // the file may have shrunk meanwhile
    file.Close();
    return ReadLevelBytes(bytes);
}

std::optional<std::vector<std::uint8_t>> BuildLevelFile(const Scene& scene,
                                                        const EmbeddedObjects& embedded) {
    StorageNode root;
    root.name = "Root Entry";
    root.is_storage = true;
    root.class_id = DOCUMENT_CLASS_ID;
    StorageNode contents;
    contents.name = std::string(CONTENTS_STREAM_NAME);
    contents.data = WriteContents(scene, embedded);
    root.children.push_back(std::move(contents));
    root.children.insert(root.children.end(), embedded.storages.begin(), embedded.storages.end());
    return WriteCompoundFile(root);
}

SaveResult WriteLevelFile(const std::string& path, const Scene& scene,
                          const EmbeddedObjects& embedded) {
    const auto bytes = BuildLevelFile(scene, embedded);
    if (!bytes || !ReplaceFileContents(path, *bytes)) {
        return SaveResult{false, std::string(TEXT_SAVE_FAILED)};
    }
    return SaveResult{true, {}};
}

std::error_code ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            LinkHandling links) {
    namespace fs = std::filesystem;
    const auto failed = [](int error) { return std::error_code(error, std::generic_category()); };
    if (path.empty()) return failed(ENOENT);
    std::string target = path;
    struct stat link {};
    const bool is_link = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    const bool replace_link = is_link && links == LinkHandling::Replace;
    // Through a symbolic link the file it names is replaced and the link stays.
    if (is_link && !replace_link) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const fs::path target_path(target);
    const fs::path folder = target_path.has_parent_path() ? target_path.parent_path() : ".";
    std::string temp_name = ".";
    temp_name += target_path.filename().string();
    temp_name += ".XXXXXX";
    std::string temp = (folder / temp_name).string();

    FileDescriptor out(::mkostemp(temp.data(), O_CLOEXEC));
    if (out.fd < 0) return failed(errno);
    // A replaced link's target is no file of ours: its mode is not taken.
    const mode_t mode = NewFileMode(replace_link ? std::string() : target);
    int error = 0;
    if (::fchmod(out.fd, mode) != 0 || !WriteAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        error = errno;
    }
    if (!out.Close() && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return failed(error);
    }
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) ::fsync(dir.fd);
    return {};
}

bool ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes) {
    return !ReplaceFile(path, bytes, LinkHandling::WriteThrough);
}

}  // namespace zeph
