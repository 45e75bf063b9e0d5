#pragma once

#include <string>
#include <system_error>

namespace zeph {

// Why a file operation failed, for messages "<path>: cannot be read: <reason>" and "<path>:
// cannot be written: <reason>": lower case and in English whatever the locale, as "no space left
// on device", "read-only file system", "is a folder", "permission denied", "no such file".
// `error` is an errno value.
std::string FileErrorReason(int error);

// The same for an error of std::filesystem or of the calls that report an errno value.
std::string FileErrorReason(const std::error_code& error);

}  // namespace zeph
