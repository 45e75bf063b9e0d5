// --help and --version: taken with the other options of ours, answered by the program before it
// needs a display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/extra_options.h"

namespace zeph {
namespace {

struct InfoCase {
    const char* name;
    std::vector<std::string> args;
    bool help;
    bool version;
    std::vector<std::string> rest;
    std::optional<std::string> replay = std::nullopt;
};

void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class InfoOptions : public testing::TestWithParam<InfoCase> {};

TEST_P(InfoOptions, AreTakenBeforeTheDoubleDashOnly) {
    const InfoCase& c = GetParam();
    std::string error;
    const std::optional<ExtraOptions> options = TakeExtraOptions(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->help, c.help);
    EXPECT_EQ(options->version, c.version);
    EXPECT_EQ(options->rest, c.rest);
    EXPECT_EQ(options->replay_key_file, c.replay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoOptions,
    testing::Values(
        InfoCase{"Help", {"--help"}, true, false, {}},
        InfoCase{"VersionBesideALevel", {"lv", "--version"}, false, true, {"lv"}},
        InfoCase{"HelpTwiceIsNoError", {"--help", "--course", "--help"}, true, false, {}},
        InfoCase{"BothAtOnce", {"--version", "--help"}, true, true, {}},
        InfoCase{"AfterTheDoubleDashIsTheShells",
                 {"--", "--help", "--version"},
                 false,
                 false,
                 {"--", "--help", "--version"}},
        InfoCase{
            "TheKeyFileOfAReplay", {"--replay", "--help", "lv"}, false, false, {"lv"}, "--help"},
        InfoCase{"OneDashIsAClassicSwitch", {"-help", "-h"}, false, false, {"-help", "-h"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each option of ours is named once, at the start of its own line.
TEST(HelpText, NamesEveryOptionOnceAndTheVersion) {
    const std::string help = HelpText();
    for (const std::string option : {"--course", "--replay", "--lang", "--help", "--version"}) {
        std::istringstream lines(help);
        int named = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("  " + option + " ")) ++named;
        }
        EXPECT_EQ(named, 1) << option << " in:\n" << help;
    }
    EXPECT_TRUE(help.starts_with("Usage: zeph ")) << help;
    EXPECT_TRUE(help.ends_with(".\n")) << help;
    EXPECT_EQ(VersionText(), std::string("zeph ") + ZEPH_VERSION + "\n");
}

struct Started {
    int status = -1;
    std::string out, err;
};

// The program run with no display of any kind: no X server, no Wayland, no Qt platform chosen.
Started RunWithoutADisplay(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"}) {
        env.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZEPH_PROGRAM), args);
    Started started;
    // A watchdog against a window that opens after all, not a measure of speed.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return started;
    }
    if (program.exitStatus() == QProcess::NormalExit) started.status = program.exitCode();
    started.out = program.readAllStandardOutput().toStdString();
    started.err = program.readAllStandardError().toStdString();
    return started;
}

TEST(HelpWithoutADisplay, PrintsAndExitsZero) {
    const Started help = RunWithoutADisplay({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");

    const Started version = RunWithoutADisplay({"--course", "--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, VersionText());

    // A usage error is told before a display is needed as well.
    const Started wrong = RunWithoutADisplay({"--lang", "fr", "--help"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, "zeph: --lang takes en or ja\n");
}

}  // namespace
}  // namespace zeph
