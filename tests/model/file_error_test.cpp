// The reasons of failed file operations, as the messages give them.
#include "model/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace zeph {
namespace {

TEST(FileErrorReason, SaysWhyInWords) {
    const std::pair<int, const char*> cases[] = {
        {ENOSPC, "no space left on device"},
        {EROFS, "read-only file system"},
        {EISDIR, "is a folder"},
        {EACCES, "permission denied"},
        {EPERM, "permission denied"},
        {EDQUOT, "disk quota exceeded"},
        {EFBIG, "file too large"},
        {ENOENT, "no such file"},
        {ENOTDIR, "no such file"},
        {ENAMETOOLONG, "file name too long"},  // the system's description, in lower case
        {123456, "error 123456"},
    };
    for (const auto& [error, reason] : cases) {
        EXPECT_EQ(FileErrorReason(error), reason) << error;
        EXPECT_EQ(FileErrorReason(std::error_code(error, std::generic_category())), reason);
    }
}

}  // namespace
}  // namespace zeph
