#pragma once

#include <unistd.h>

namespace zeph {

// An open file descriptor, closed when it goes out of scope; -1 holds none.
struct FileDescriptor {
    int fd = -1;
    FileDescriptor() = default;
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    // False when close reports an error (a write that failed late, on some file systems).
    bool Close() {
        if (fd < 0) return true;
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

}  // namespace zeph
