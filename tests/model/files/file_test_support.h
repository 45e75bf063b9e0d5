#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/compound_check.h"

namespace zeph {

// Faults print by name. The printer lives in the header every test of faults includes, so that
// all of a test program's files print them alike.
inline void PrintTo(CompoundFault fault, std::ostream* os) {
    static const char* const NAMES[] = {"None",           "Header",         "AllocationTable",
                                        "DirectoryChain", "TooManyEntries", "EntryType",
                                        "EntryName",      "EntryLink",      "EntryReachedTwice",
                                        "DuplicateName",  "StreamChain",    "MiniStream"};
    *os << NAMES[static_cast<int>(fault)];
}

}  // namespace zeph

namespace zeph::test {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("ZEPH_SOURCE_DIR")) return dir;
    return ZEPH_TEST_SOURCE_DIR;
}

inline std::filesystem::path ToolsDir() { return SourceDir() / "tests" / "tools"; }

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zeph-files-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CommandResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;  // standard output
};

inline CommandResult Run(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, n);
    const int raw = ::pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    return result;
}

// The program on PATH, or nullopt.
inline std::optional<std::string> FindProgram(const std::string& name) {
    const CommandResult r = Run("command -v " + Quote(name) + " 2>/dev/null");
    if (r.status != 0 || r.out.empty()) return std::nullopt;
    return r.out.substr(0, r.out.find('\n'));
}

// Debian's python3-olefile, an implementation of compound files independent of libgsf.
inline constexpr const char* PYTHON = "/usr/bin/python3";

// What olefile reads as "Contents" from one file: the bytes, or the reason it read none.
struct OlefileContents {
    bool read = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Runs tests/tools/olefile_contents.py once over every file in `dir`: the result by file name,
// or nullopt when the script did not run to its end.
inline std::optional<std::map<std::string, OlefileContents>> ReadContentsWithOlefile(
    const std::filesystem::path& dir) {
    const TempDir out;
    const CommandResult r =
        Run(std::string(PYTHON) + " " + Quote((ToolsDir() / "olefile_contents.py").string()) + " " +
            Quote(dir.string()) + " " + Quote(out.path().string()) + " 2>&1");
    if (r.status != 0) return std::nullopt;
    std::map<std::string, OlefileContents> result;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        OlefileContents& c = result[name];
        const auto error = out / (name + ".error");
        if (std::filesystem::exists(error)) {
            const auto why = ReadBytes(error);
            c.error.assign(why.begin(), why.end());
        } else {
            c.read = std::filesystem::exists(out / name);
            c.bytes = ReadBytes(out / name);
        }
    }
    return result;
}

}  // namespace zeph::test
