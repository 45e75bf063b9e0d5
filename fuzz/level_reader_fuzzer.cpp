// Feeds arbitrary bytes to the level-file reader. Beyond the sanitizers it checks three
// contracts: a failure carries one of the two open texts; whatever opens is saved and reopened
// without losing the carried objects or the scene fields; and from every compound file that
// opens, olefile (an implementation independent of libgsf) reads the same "Contents" bytes.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model/little_endian.h"
#include "model/scene_file.h"

extern char** environ;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// tests/tools/olefile_contents.py --serve, started once per process and asked about every
// compound file that opens.
class Olefile {
  public:
    static Olefile& Instance() {
        static Olefile olefile;
        return olefile;
    }
    bool running() const { return pid_ > 0; }

    // The "Contents" bytes olefile reads from `file`, or nullopt when it reads none.
    std::optional<std::vector<std::uint8_t>> Contents(std::span<const std::uint8_t> file) {
        std::vector<std::uint8_t> request;
        zeph::AppendLe32(request, static_cast<std::uint32_t>(file.size()));
        request.insert(request.end(), file.begin(), file.end());
        Require(WriteAll(request));
        std::uint8_t head[5];
        Require(ReadAll(head, sizeof head));
        std::vector<std::uint8_t> body(zeph::Le32(head, 1));
        Require(ReadAll(body.data(), body.size()));
        if (head[0] != 0) return std::nullopt;
        return body;
    }

  private:
    Olefile() {
        const char* python = "/usr/bin/python3";
        const std::string script = std::string(ZEPH_TOOLS_DIR) + "/olefile_contents.py";
        if (::access(python, X_OK) != 0 || ::access(script.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "no %s or %s: the olefile contract is not checked\n", python,
                         script.c_str());
            return;
        }
        int to_child[2];
        int from_child[2];
        Require(::pipe(to_child) == 0 && ::pipe(from_child) == 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
        for (const int fd : {to_child[0], to_child[1], from_child[0], from_child[1]}) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        char* argv[] = {const_cast<char*>(python), const_cast<char*>(script.c_str()),
                        const_cast<char*>("--serve"), nullptr};
        Require(::posix_spawn(&pid_, python, &actions, nullptr, argv, environ) == 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(to_child[0]);
        ::close(from_child[1]);
        to_child_ = to_child[1];
        from_child_ = from_child[0];
        ::signal(SIGPIPE, SIG_IGN);  // a dead olefile shows as a failed write
    }
    ~Olefile() {
        if (!running()) return;
        ::close(to_child_);
        ::close(from_child_);
        ::waitpid(pid_, nullptr, 0);
    }
    Olefile(const Olefile&) = delete;
    Olefile& operator=(const Olefile&) = delete;

    bool WriteAll(const std::vector<std::uint8_t>& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(to_child_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool ReadAll(std::uint8_t* out, std::size_t size) const {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(from_child_, out + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
};

}  // namespace

// libgsf 1.14.50 leaks a directory entry it drops while opening some damaged files. Its frames
// show up in a leak's stack only with the slow unwinder (the system libraries keep no frame
// pointers).
extern "C" const char* __lsan_default_suppressions() { return "leak:libgsf-1.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Olefile::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zeph;
    const std::span<const std::uint8_t> file(data, size);
    const OpenResult result = ReadLevelBytes(file);
    if (!result.level) {
        Require(result.error == TEXT_UNEXPECTED_FORMAT || result.error == TEXT_OPEN_FAILED);
        return 0;
    }
    if (HasCompoundSignature(file) && Olefile::Instance().running()) {
        const auto tree = ReadCompoundFile(file);
        Require(tree.has_value());
        const StorageNode* contents = FindChild(*tree, CONTENTS_STREAM_NAME);
        Require(contents != nullptr && !contents->is_storage);
        Require(Olefile::Instance().Contents(file) == contents->data);
    }
    const LoadedLevel& level = *result.level;
    if (!level.has_scene) return 0;
    const auto saved = BuildLevelFile(level.scene, level.embedded);
    Require(saved.has_value());
    const OpenResult again = ReadLevelBytes(*saved);
    Require(again.level.has_value() && again.level->has_scene);
    Require(again.level->version == LEVEL_FORMAT_VERSION);
    Require(again.level->embedded == level.embedded);
    Require(WriteContents(again.level->scene, again.level->embedded) ==
            WriteContents(level.scene, level.embedded));
    return 0;
}
