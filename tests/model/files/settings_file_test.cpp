#include "model/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/model/files/file_test_support.h"

namespace zeph {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct SettingsCase {
    const char* name;
    std::optional<Bytes> file;  // nullopt: no file
    int toggles;                // times the lock is toggled before the store
    std::int32_t loaded;
    std::optional<Bytes> after;  // the file after the store; nullopt: still none
};
// "no file", "empty file", "file 00 00 AA".
std::string FileText(const std::optional<Bytes>& file) {
    if (!file) return "no file";
    if (file->empty()) return "empty file";
    static const char* const DIGITS = "0123456789ABCDEF";
    std::string text = "file";
    for (const std::uint8_t b : *file) text += {' ', DIGITS[b >> 4], DIGITS[b & 15]};
    return text;
}
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name << ": " << FileText(c.file) << ", loads " << c.loaded << ", toggled " << c.toggles
        << "x, then " << FileText(c.after);
}

class SettingsFileTable : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTable, LoadsAndStoresTheEditLock) {
    const SettingsCase& c = GetParam();
    test::TempDir dir;
    const auto path = dir / SETTINGS_FILE_NAME;
    if (c.file) test::WriteBytes(path, *c.file);

    SettingsFile settings(path.string());
    std::int32_t lock = 12345;
    settings.Load(lock);
    EXPECT_EQ(lock, c.loaded);
    EXPECT_EQ(settings.loaded_value(), c.loaded);
    for (int i = 0; i < c.toggles; ++i) lock = lock == 0 ? 1 : 0;
    settings.Store(lock);

    ASSERT_EQ(std::filesystem::exists(path), c.after.has_value());
    if (c.after) {
        EXPECT_EQ(test::ReadBytes(path), *c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileTable,
    testing::Values(SettingsCase{"missing_untouched_writes_nothing", std::nullopt, 0, 1,
                                 std::nullopt},
                    SettingsCase{"missing_toggled_once", std::nullopt, 1, 1, Bytes{0, 0, 0, 0}},
                    SettingsCase{"zero_allows_editing", Bytes{0, 0, 0, 0}, 0, 0, Bytes{0, 0, 0, 0}},
                    SettingsCase{"zero_toggled_once", Bytes{0, 0, 0, 0}, 1, 0, Bytes{1, 0, 0, 0}},
                    SettingsCase{"one_toggled_twice", Bytes{1, 0, 0, 0}, 2, 1, Bytes{1, 0, 0, 0}},
                    SettingsCase{"one_toggled_once", Bytes{1, 0, 0, 0}, 1, 1, Bytes{0, 0, 0, 0}},
                    SettingsCase{"short_counts_as_missing", Bytes{0, 0, 0}, 0, 1, Bytes{0, 0, 0}},
                    SettingsCase{"empty_counts_as_missing", Bytes{}, 1, 1, Bytes{0, 0, 0, 0}},
                    SettingsCase{"long_reads_four_bytes", Bytes{0, 0, 0, 0, 0xAA, 0xBB}, 0, 0,
                                 Bytes{0, 0, 0, 0, 0xAA, 0xBB}},
                    SettingsCase{"long_rewritten_loses_the_rest", Bytes{0, 0, 0, 0, 0xAA}, 1, 0,
                                 Bytes{1, 0, 0, 0}},
                    SettingsCase{"value_taken_as_read", Bytes{0xFE, 0xFF, 0xFF, 0xFF}, 0, -2,
                                 Bytes{0xFE, 0xFF, 0xFF, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bare name, resolved against the current directory at each access.
TEST(SettingsFile, UsesTheCurrentDirectory) {
    test::TempDir first;
    test::TempDir second;
    test::WriteBytes(first / SETTINGS_FILE_NAME, {0, 0, 0, 0});
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(first.path());
    SettingsFile settings;
    std::int32_t lock = 1;
    settings.Load(lock);
    std::filesystem::current_path(second.path());
    settings.Store(1);
    std::filesystem::current_path(old);
    EXPECT_EQ(lock, 0);
    EXPECT_EQ(test::ReadBytes(second / SETTINGS_FILE_NAME), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(test::ReadBytes(first / SETTINGS_FILE_NAME), (Bytes{0, 0, 0, 0}));
}

TEST(SettingsFile, AnUnwritableFileIsIgnored) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / SETTINGS_FILE_NAME);  // cannot be opened for writing
    SettingsFile settings((dir / SETTINGS_FILE_NAME).string());
    std::int32_t lock = 0;
    settings.Load(lock);
    EXPECT_EQ(lock, 1);
    settings.Store(0);
    EXPECT_TRUE(std::filesystem::is_directory(dir / SETTINGS_FILE_NAME));
}

}  // namespace
}  // namespace zeph
