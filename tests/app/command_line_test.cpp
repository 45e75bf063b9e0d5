#include "app/shell/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/shell/extra_options.h"

namespace zeph {
namespace {

struct SwitchCase {
    const char* name;
    std::vector<std::string> args;
    ShellCommand command;
    bool embedded;
    bool automated;
    std::string file;
};
const char* ShellCommandName(ShellCommand command) {
    switch (command) {
        case ShellCommand::FileNew:
            return "FileNew";
        case ShellCommand::FileOpen:
            return "FileOpen";
        case ShellCommand::FilePrint:
            return "FilePrint";
        case ShellCommand::FilePrintTo:
            return "FilePrintTo";
        case ShellCommand::FileDde:
            return "FileDde";
        case ShellCommand::AppUnregister:
            return "AppUnregister";
    }
    return "unknown";
}
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name << ":";
    if (c.args.empty()) *os << " no arguments";
    for (const std::string& arg : c.args) *os << ' ' << arg;
    *os << " -> " << ShellCommandName(c.command);
    if (c.embedded) *os << ", embedded";
    if (c.automated) *os << ", automated";
    if (!c.file.empty()) *os << ", file " << c.file;
}

class CommandLineTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineTest, ParsesByThePlatformRules) {
    const CommandLineInfo info = ParseCommandLine(GetParam().args);
    EXPECT_EQ(info.shell_command, GetParam().command);
    EXPECT_EQ(info.run_embedded, GetParam().embedded);
    EXPECT_EQ(info.run_automated, GetParam().automated);
    EXPECT_EQ(info.file_name, GetParam().file);
}

using S = ShellCommand;
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTest,
    ::testing::Values(
        SwitchCase{"Nothing", {}, S::FileNew, false, false, ""},
        SwitchCase{"File", {"level.zph"}, S::FileOpen, false, false, "level.zph"},
        SwitchCase{"FirstFileOnly", {"a", "b"}, S::FileOpen, false, false, "a"},
        SwitchCase{"EmbeddingSlash", {"/Embedding"}, S::FileNew, true, false, ""},
        SwitchCase{"EmbeddingDashAnyCase", {"-eMbEdDiNg"}, S::FileNew, true, false, ""},
        SwitchCase{"Automation", {"/AUTOMATION"}, S::FileNew, false, true, ""},
        SwitchCase{"Unregister", {"/unregister"}, S::AppUnregister, false, false, ""},
        SwitchCase{"Unregserver", {"-UnRegServer"}, S::AppUnregister, false, false, ""},
        SwitchCase{"Print", {"/p", "lv"}, S::FilePrint, false, false, "lv"},
        SwitchCase{"PrintIsExactCase", {"-P", "lv"}, S::FileOpen, false, false, "lv"},
        SwitchCase{"PrintTo",
                   {"/pt", "lv", "printer", "driver", "port"},
                   S::FilePrintTo,
                   false,
                   false,
                   "lv"},
        SwitchCase{"Dde", {"/dde"}, S::FileDde, false, false, ""},
        SwitchCase{"DdeIsExactCase", {"-DDE"}, S::FileNew, false, false, ""},
        // Switches are never file names, known or not.
        SwitchCase{"UnknownSwitch", {"-x", "/Embedding", "lv"}, S::FileOpen, true, false, "lv"},
        SwitchCase{"SlashNameIsExactForPrint", {"/P"}, S::FileOpen, false, false, "/P"},
        SwitchCase{"SwitchAfterFile", {"lv", "/dde"}, S::FileDde, false, false, "lv"},
        // "/" also begins an absolute path: only our switch names make it a switch.
        SwitchCase{"AbsolutePath", {"/home/u/level"}, S::FileOpen, false, false, "/home/u/level"},
        SwitchCase{"AbsolutePathAfterSwitch",
                   {"/p", "/embedding/lv"},
                   S::FilePrint,
                   false,
                   false,
                   "/embedding/lv"},
        SwitchCase{"UnknownDashSwitch", {"-style", "/x"}, S::FileOpen, false, false, "/x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, PrintToTakesPrinterDriverAndPortAfterTheFile) {
    const CommandLineInfo info = ParseCommandLine({"/pt", "lv", "printer", "driver", "port", "x"});
    EXPECT_EQ(info.printer_name, "printer");
    EXPECT_EQ(info.driver_name, "driver");
    EXPECT_EQ(info.port_name, "port");
}

// The options of ours before "--" are taken out; "--" and what follows are the shell's as given.
struct ExtraCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // empty: taken
    std::optional<std::string> replay;
    bool course;
    std::vector<std::string> rest;
    std::optional<Language> language = std::nullopt;
};

void PrintTo(const ExtraCase& c, std::ostream* os) { *os << c.name; }

class ExtraOptionsTest : public ::testing::TestWithParam<ExtraCase> {};

TEST_P(ExtraOptionsTest, EndAtTheDoubleDash) {
    const ExtraCase& c = GetParam();
    std::string error;
    const std::optional<ExtraOptions> options = TakeExtraOptions(c.args, error);
    if (!c.error.empty()) {
        EXPECT_FALSE(options);
        EXPECT_EQ(error, c.error);
        return;
    }
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->replay_key_file, c.replay);
    EXPECT_EQ(options->course, c.course);
    EXPECT_EQ(options->language, c.language);
    EXPECT_EQ(options->rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ExtraOptionsTest,
    ::testing::Values(
        ExtraCase{"Replay", {"--replay", "k", "lv"}, "", "k", false, {"lv"}},
        ExtraCase{"ReplayAfterTheLevel", {"lv", "--replay", "k"}, "", "k", false, {"lv"}},
        ExtraCase{"DoubleDashIsNoKeyFile",
                  {"--replay", "--", "lv"},
                  "--replay takes KEYFILE LEVEL",
                  std::nullopt,
                  false,
                  {}},
        ExtraCase{"DoubleDashBeforeTheLevel",
                  {"--replay", "k", "--", "lv"},
                  "",
                  "k",
                  false,
                  {"--", "lv"}},
        ExtraCase{"OptionsAfterTheDoubleDashAreNotOurs",
                  {"--", "--course", "--replay", "k"},
                  "",
                  std::nullopt,
                  false,
                  {"--", "--course", "--replay", "k"}},
        ExtraCase{"CourseBeforeTheDoubleDash",
                  {"--course", "--", "--course"},
                  "",
                  std::nullopt,
                  true,
                  {"--", "--course"}},
        ExtraCase{"ReplayTwice",
                  {"--replay", "a", "--replay", "b", "lv"},
                  "--replay given twice",
                  std::nullopt,
                  false,
                  {}},
        // --lang, taken before the file name as the others are.
        ExtraCase{
            "English", {"--lang", "en", "lv"}, "", std::nullopt, false, {"lv"}, Language::English},
        ExtraCase{"JapaneseAfterTheLevel",
                  {"lv", "--lang", "ja"},
                  "",
                  std::nullopt,
                  false,
                  {"lv"},
                  Language::Japanese},
        ExtraCase{"LangWithTheCourse",
                  {"--course", "--lang", "en"},
                  "",
                  std::nullopt,
                  true,
                  {},
                  Language::English},
        ExtraCase{"LangMissing", {"--lang"}, "--lang takes en or ja", std::nullopt, false, {}},
        ExtraCase{"LangUnknown",
                  {"--lang", "fr", "lv"},
                  "--lang takes en or ja",
                  std::nullopt,
                  false,
                  {}},
        ExtraCase{"LangUpperCaseIsUnknown",
                  {"--lang", "EN"},
                  "--lang takes en or ja",
                  std::nullopt,
                  false,
                  {}},
        ExtraCase{"LangTwice",
                  {"--lang", "en", "--lang", "ja"},
                  "--lang given twice",
                  std::nullopt,
                  false,
                  {}},
        ExtraCase{"LangAfterTheDoubleDashIsNotOurs",
                  {"--", "--lang", "en"},
                  "",
                  std::nullopt,
                  false,
                  {"--", "--lang", "en"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shell's command line after "--" reads as it always has: "--" is a switch it ignores.
TEST(CommandLine, TheDoubleDashLeavesTheClassicCommandLineAsItWas) {
    std::string error;
    const auto options = TakeExtraOptions({"--replay", "k", "--", "lv"}, error);
    ASSERT_TRUE(options) << error;
    const CommandLineInfo info = ParseCommandLine(options->rest);
    EXPECT_EQ(info.shell_command, ShellCommand::FileOpen);
    EXPECT_EQ(info.file_name, "lv");
}

// The key file of --replay: read as zeph-cli reads one, a link followed, with the texts the
// start prints on failure.
struct ReplayFileCase {
    const char* name;
    const char* make;   // "file", "link", "dir", "fifo", "large" or "" for none
    const char* text;   // of the file, or of the file the link names
    const char* error;  // after the path; "" when it is read
};

void PrintTo(const ReplayFileCase& c, std::ostream* os) { *os << c.name; }

class ReplayFileTest : public testing::TestWithParam<ReplayFileCase> {};

TEST_P(ReplayFileTest, IsReadOrRefusedInOneLine) {
    const ReplayFileCase& c = GetParam();
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "zeph-replay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/run.keys";
    const std::string make = c.make;
    if (make == "file" || make == "large") std::ofstream(path, std::ios::binary) << c.text;
    if (make == "large") fs::resize_file(path, MAX_KEY_FILE_SIZE + 1);
    if (make == "link") {
        std::ofstream(folder + "/target.keys", std::ios::binary) << c.text;
        fs::create_symlink(folder + "/target.keys", path);
    }
    if (make == "dir") fs::create_directory(path);
    if (make == "fifo") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    std::string error;
    const std::optional<KeyScript> script = ReadReplayFile(path, error);
    if (*c.error != '\0') {
        EXPECT_FALSE(script);
        EXPECT_EQ(error, path + c.error);
    } else {
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(WriteKeyScript(*script), c.text);
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayFileTest,
    testing::Values(
        ReplayFileCase{"AFile", "file", "# result Game Over\n# time 5.7\n2 up down\n", ""},
        ReplayFileCase{"ALink", "link", "# level ab\n3 left down\n", ""},
        ReplayFileCase{"Missing", "", "", ": cannot be read: no such file"},
        ReplayFileCase{"AFolder", "dir", "", ": cannot be read: is a folder"},
        ReplayFileCase{"AFifo", "fifo", "", ": cannot be read: not a regular file"},
        ReplayFileCase{"TooLarge", "large", "1 up down\n", ": cannot be read: larger than 64 MiB"},
        ReplayFileCase{"Malformed", "file", "1 up down\n2 sideways up\n",
                       ": line 2: KEY must be left, up, right or down"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeph
