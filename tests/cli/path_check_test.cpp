// The checks on a path before anything is read from it, called directly.
#include "course/path_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "model/scene_file.h"
#include "tests/cli/cli_runner.h"

namespace zeph {
namespace {

// The size limit on its boundary. The files are sparse and only their size is looked at, so the
// test stays cheap.
struct SizeCase {
    const char* name;
    std::uintmax_t size;
    std::optional<std::string> problem;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class InputSize : public testing::TestWithParam<SizeCase> {};

TEST_P(InputSize, IsRefusedOnlyBeyondTheLimit) {
    const test::TempDir dir;
    const std::string path = dir / "level";
    test::WriteText(path, "");
    std::filesystem::resize_file(path, GetParam().size);
    EXPECT_EQ(InputPathProblem(path), GetParam().problem);
    if (GetParam().problem) {
        const InputFile in = ReadInputFile(path, MAX_LEVEL_FILE_SIZE);
        EXPECT_FALSE(in.bytes);
        EXPECT_EQ(in.error, *GetParam().problem);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, InputSize,
    testing::Values(SizeCase{"Empty", 0, std::nullopt},
                    SizeCase{"OneByteUnderTheLimit", MAX_LEVEL_FILE_SIZE - 1, std::nullopt},
                    SizeCase{"TheLimit", MAX_LEVEL_FILE_SIZE, std::nullopt},
                    SizeCase{"OneByteOver", MAX_LEVEL_FILE_SIZE + 1,
                             "cannot be read: larger than 256 MiB"}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
