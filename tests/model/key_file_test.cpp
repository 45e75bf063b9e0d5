// A key file from disk: a regular file of limited size read without waiting on a FIFO, a symbolic
// link followed or refused, and the parser's verdict, each failure in one line naming the path.
#include "model/key_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zeph {
namespace {

namespace fs = std::filesystem;

// The successful cases check this text's parts by value: level id "abc", the time, and one event
// at tick 3. A change here needs the same change in the assertions at the end of the test.
const std::string kText = "# level abc\n# result Game Over\n# time 5.70000000000318\n3 up down\n";

// What stands at the path handed to ReadKeyFile. The three link kinds put a symbolic link there
// and use a second path as its target.
enum class Kind { File, Missing, Folder, Fifo, TooLarge, LinkToFile, LinkToFifo, DanglingLink };

struct KeyFileCase {
    const char* name;
    Kind kind;
    std::string content;  // of the file, or of the file a link names
    // Decides the outcome for links: the same LinkToFile setup is read under Follow and refused
    // under Refuse. A regular file is read under Refuse too.
    SymbolicLinks links;
    std::string error;  // after the path; "" when it is read
};

// googletest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its bytes.
void PrintTo(const KeyFileCase& c, std::ostream* os) { *os << c.name; }

class ReadingAKeyFile : public testing::TestWithParam<KeyFileCase> {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in this buffer, so it must be a writable string, and
        // root_ takes its value only after the call.
        std::string tmpl = (fs::temp_directory_path() / "zeph-key-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    // Removes a link itself and not what it names, so the link cases clean up like the others.
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_P(ReadingAKeyFile, GivesItsTextAndScriptOrSaysWhyNot) {
    const KeyFileCase& c = GetParam();
    const fs::path path = root_ / "run.keys";
    const fs::path target = root_ / "target.keys";
    switch (c.kind) {
        case Kind::File:
            // The temporary stream closes at the end of the statement, so the content is on disk
            // before ReadKeyFile runs.
            std::ofstream(path, std::ios::binary) << c.content;
            break;
        case Kind::Missing:
            break;
        case Kind::Folder:
            fs::create_directory(path);
            break;
        case Kind::Fifo:
            // Nothing opens the FIFO for writing, so a plain blocking open for reading would hang
            // the test here.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::TooLarge:
            std::ofstream(path, std::ios::binary) << c.content;
            // Grows the file with zero bytes to one byte past the limit, the smallest size that
            // must be refused.
            fs::resize_file(path, MAX_KEY_FILE_SIZE + 1);
            break;
        case Kind::LinkToFile:
            std::ofstream(target, std::ios::binary) << c.content;
            fs::create_symlink(target, path);
            break;
        case Kind::LinkToFifo:
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
            fs::create_symlink(target, path);
            break;
        case Kind::DanglingLink:
            // The target is never created: Follow reports a missing file, while Refuse reports the
            // link itself.
            fs::create_symlink(target, path);
            break;
    }
    std::string error;
    const std::optional<KeyFile> file = ReadKeyFile(path.string(), c.links, error);
    if (!c.error.empty()) {
        EXPECT_FALSE(file);
        // The message must start with the path that was passed in, also when the trouble lies with
        // a link's target.
        EXPECT_EQ(error, path.string() + c.error);
        return;
    }
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->text, c.content);
    EXPECT_EQ(file->script.notes.level_id, "abc");
    EXPECT_EQ(file->script.notes.time, 5.70000000000318);
    ASSERT_EQ(file->script.events.size(), 1u);
    EXPECT_EQ(file->script.events[0].tick, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingAKeyFile,
    testing::Values(
        KeyFileCase{"ARegularFile", Kind::File, kText, SymbolicLinks::Refuse, ""},
        KeyFileCase{"Missing", Kind::Missing, "", SymbolicLinks::Follow,
                    ": cannot be read: no such file"},
        KeyFileCase{"AFolder", Kind::Folder, "", SymbolicLinks::Follow,
                    ": cannot be read: is a folder"},
        KeyFileCase{"AFifoWithoutAWriter", Kind::Fifo, "", SymbolicLinks::Follow,
                    ": cannot be read: not a regular file"},
        KeyFileCase{"LargerThanTheLimit", Kind::TooLarge, kText, SymbolicLinks::Follow,
                    ": cannot be read: larger than 64 MiB"},
        KeyFileCase{"ALinkFollowed", Kind::LinkToFile, kText, SymbolicLinks::Follow, ""},
        KeyFileCase{"ALinkRefused", Kind::LinkToFile, kText, SymbolicLinks::Refuse,
                    ": cannot be read: is a symbolic link"},
        KeyFileCase{"ALinkToAFifoFollowed", Kind::LinkToFifo, "", SymbolicLinks::Follow,
                    ": cannot be read: not a regular file"},
        KeyFileCase{"ADanglingLinkFollowed", Kind::DanglingLink, "", SymbolicLinks::Follow,
                    ": cannot be read: no such file"},
        KeyFileCase{"ADanglingLinkRefused", Kind::DanglingLink, "", SymbolicLinks::Refuse,
                    ": cannot be read: is a symbolic link"},
        KeyFileCase{"NotAKeyFile", Kind::File, "# level abc\n1 up down\n2 sideways up\n",
                    SymbolicLinks::Follow, ": line 3: KEY must be left, up, right or down"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
