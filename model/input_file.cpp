#include "model/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/file_error.h"

namespace zeph {

void OpenInput(const std::string& path, std::uint64_t max_size, OpenedInput& in,
               SymbolicLinks links) {
    const int no_follow = links == SymbolicLinks::Refuse ? O_NOFOLLOW : 0;
    in.file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | no_follow);
    struct stat st {};
    if (in.file.fd < 0 && errno == ELOOP && no_follow != 0) {
        in.problem = "is a symbolic link";
    } else if (in.file.fd < 0 || ::fstat(in.file.fd, &st) != 0) {
        in.problem = FileErrorReason(errno);
    } else if (S_ISDIR(st.st_mode)) {
        in.problem = "is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        in.problem = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > max_size) {
        in.problem = "larger than " + std::to_string(max_size >> 20) + " MiB";
    } else {
        in.size = static_cast<std::size_t>(st.st_size);
    }
}

std::optional<std::vector<std::uint8_t>> ReadInputBytes(const std::string& path,
                                                        std::uint64_t max_size,
                                                        std::string& problem, SymbolicLinks links) {
    OpenedInput in;
    OpenInput(path, max_size, in, links);
    if (in.problem) {
        problem = *in.problem;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(in.size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(in.file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = FileErrorReason(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);  // the file may have shrunk meanwhile
    return bytes;
}

}  // namespace zeph
