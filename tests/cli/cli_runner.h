#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/scene.h"

namespace zeph::test {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// A level file of `scene` at `path` (a failed write fails the test); the path.
std::string WriteTestLevel(const std::string& path, const Scene& scene);
// The level id of the level file at `path`, "" (and a failed test) when it cannot be read.
std::string LevelIdOf(const std::string& path);

struct CliOptions {
    // Run as the user nobody when this process is root, for whom permissions decide nothing.
    bool unprivileged = false;
    // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored: a write past it fails with EFBIG.
    std::optional<rlim_t> file_size_limit;
    // The current folder of zeph-cli; this process's when not given.
    std::optional<std::string> working_folder;
    // "NAME=VALUE" entries that replace the variable NAME of this process's environment, or are
    // added to it.
    std::vector<std::string> environment;
    // A descriptor the child reads one byte from before it starts zeph-cli: a gate that lets
    // several runs start at the same moment.
    std::optional<int> start_gate;
};

struct CliResult {
    // The exit status; -1 when it did not exit (`signal` then names the signal that ended it).
    int status = -1;
    int signal = 0;
    bool timed_out = false;  // killed after CLI_DEADLINE_SECONDS
    // Asked to run unprivileged as root, and either root could not become nobody or nobody
    // could not start zeph-cli; nothing was run.
    bool not_run_as_nobody = false;
    std::string out;
    std::string err;
    std::vector<std::string> Lines() const;
    std::string Describe() const;  // status, signal or timeout, and stderr, for failure messages
};

inline constexpr int CLI_DEADLINE_SECONDS = 60;

// A particle launched straight at the goal, without charges, drag or keys: a clear after a few
// ticks.
Scene StraightShot();

// Runs zeph-cli with `args`, without a shell, and collects what it writes.
CliResult RunCli(const std::vector<std::string>& args, const CliOptions& options = {});

}  // namespace zeph::test
