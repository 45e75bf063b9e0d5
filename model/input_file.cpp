#include "model/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "model/file_error.h"

namespace zeph {

void OpenInput(const std::string& path, std::uint64_t max_size, OpenedInput& in) {
    in.file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in.file.fd < 0 || ::fstat(in.file.fd, &st) != 0) {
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

}  // namespace zeph
