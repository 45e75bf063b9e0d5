#include "model/file_error.h"

#include <cerrno>
#include <cstring>

namespace zeph {

std::string FileErrorReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "no such file";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "is a folder";
        case ENOSPC:
            return "no space left on device";
        case EDQUOT:
            return "disk quota exceeded";
        case EROFS:
            return "read-only file system";
        case EFBIG:
            return "file too large";
        default:
            break;
    }
    // strerror follows LC_MESSAGES, which a Qt program sets from the environment; glibc's
    // description is the untranslated text.
    const char* text = ::strerrordesc_np(error);
    if (text == nullptr) return "error " + std::to_string(error);
    std::string reason = text;
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] += 'a' - 'A';
    return reason;
}

std::string FileErrorReason(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        return FileErrorReason(error.value());
    }
    return error.message();
}

}  // namespace zeph
