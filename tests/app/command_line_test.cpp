#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace zeph
