// The profile: a section replaced and every other line written back byte for byte, whatever its
// bytes; read as every input is, so that a profile that cannot be read neither hangs the start
// nor feeds it, and is never written over.
#include "app/classic/ini_profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/classic/recent_file_list.h"
#include "app/shell/language.h"
#include "app_fixture.h"
#include "file_bytes.h"
#include "model/scene_file.h"
#include "resources/command_ids.h"

namespace zeph::test {
namespace {

namespace fs = std::filesystem;

TEST(IniProfileTest, ReplacesOneSectionAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nA=1\n\n[recent file list]\nFile1=/old\nFile2=/older\n\n[Z]\nB=2\n");
    }
    IniProfile profile = IniProfile::Read(path);
    EXPECT_EQ(profile.Value("Recent File List", "file1"), QStringLiteral("/old"));
    profile.SetSection("Recent File List", {{"File1", "/new"}});
    ASSERT_TRUE(profile.Write(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "[Settings]\nA=1\n\n[Recent File List]\nFile1=/new\n\n[Z]\nB=2\n");
}

// One section set; every line outside it comes back as the bytes it was: bytes that are no
// UTF-8, a CR before the LF, a last line without its LF.
struct RewriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    std::vector<std::pair<QString, QString>> entries;
    QByteArray after;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ProfileRewrite, KeepsTheBytesOfEveryOtherLine) {
    const RewriteCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    WriteBytes(path, c.before);
    IniProfile profile = IniProfile::Read(path);
    ASSERT_EQ(profile.problem(), std::nullopt);
    profile.SetSection(QString::fromUtf8(c.section), c.entries);
    ASSERT_TRUE(profile.Write(path));
    EXPECT_EQ(ReadBytes(path), c.after);
}

const QByteArray kForeign("[Old]\r\nPath=/home/caf\xe9\r\n\xff\xfe\x01 not a line of ours\n");

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileRewrite,
    ::testing::Values(
        RewriteCase{"BytesThatAreNoUtf8",
                    kForeign + "\n[Recent File List]\nFile1=/a\n\n[Z]\nB=2",
                    "Recent File List",
                    {{"File1", "/new"}, {"File2", "/a"}},
                    kForeign + "\n[Recent File List]\nFile1=/new\nFile2=/a\n\n[Z]\nB=2"},
        RewriteCase{"TheLastSectionGetsItsLineBreak",
                    "[A]\r\nx=1\r\n\r\n[Z]\nB=2",
                    "Z",
                    {{"B", "3"}},
                    "[A]\r\nx=1\r\n\r\n[Z]\nB=3\n"},
        RewriteCase{"ASectionAfterALastLineWithoutBreak",
                    kForeign + "x",
                    "B",
                    {{"y", "2"}},
                    kForeign + "x\n\n[B]\ny=2\n"},
        RewriteCase{"TheLastSectionRemoved", "[A]\nx=\xe9\n\n[B]\ny=2", "B", {}, "[A]\nx=\xe9\n\n"},
        RewriteCase{"AnEmptyFile", "", "A", {{"x", "1"}}, "[A]\nx=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniProfileTest, ReadsValuesDecodedAndAsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    WriteBytes(path, kForeign + "[Settings]\r\nLanguage = en \r\n");
    const IniProfile profile = IniProfile::Read(path);
    EXPECT_EQ(profile.Value("settings", "LANGUAGE"), QStringLiteral("en"));
    EXPECT_EQ(profile.ValueBytes("Old", "Path"), QByteArray("/home/caf\xe9"));
    EXPECT_EQ(profile.Value("Old", "Path"), QStringLiteral("/home/caf\uFFFD"));
    EXPECT_EQ(profile.Value("Old", "Other"), std::nullopt);
}

// What the program writes to a binary file in place of its profile: its section after the file's
// bytes, which stay as they were.
TEST(IniProfileTest, ABinaryProfileKeepsItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    binary[4094] = 'x';
    binary[4095] = '\n';
    ASSERT_FALSE(binary.contains("[Recent"));
    WriteBytes(path, binary);
    RecentFileList list(path);
    list.Load();
    list.Add("/levels/a");
    list.Save();
    EXPECT_EQ(ReadBytes(path), binary + "\n[Recent File List]\nFile1=/levels/a\n");
}

// A link to a device is read as the device, never written through: the link is not read (its
// target is no regular file), and nothing is written in these tests, so that a write gone wrong
// cannot replace the device.
TEST(IniProfileTest, ALinkToDevZeroIsNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    fs::create_symlink("/dev/zero", QFile::encodeName(path).toStdString());
    const IniProfile profile = IniProfile::Read(path);
    EXPECT_EQ(profile.problem(), std::string("not a regular file"));
    EXPECT_TRUE(profile.Lines().isEmpty());
}

// A profile that is there and cannot be read. The link's target is a FIFO of the test's own, so
// that a write through the link would replace nothing of the system's.
enum class Hostile { Fifo, LinkToAFifo, TooLarge };

struct HostileCase {
    const char* name;
    Hostile kind;
    const char* reason;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileProfile : public AppFixture, public ::testing::WithParamInterface<HostileCase> {
  protected:
    void Make() {
        const std::string path = Profile();
        switch (GetParam().kind) {
            case Hostile::Fifo:
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                break;
            case Hostile::LinkToAFifo:
                ASSERT_EQ(::mkfifo(LocalPath(Path("pipe")).c_str(), 0600), 0);
                fs::create_symlink(LocalPath(Path("pipe")), path);
                break;
            case Hostile::TooLarge: {
                QByteArray text;
                while (text.size() <= static_cast<qsizetype>(MAX_PROFILE_SIZE)) {
                    text += "[Settings]\nLanguage=en\n";
                }
                WriteBytes(Path("zeph.ini"), text);
                break;
            }
        }
        before_ = State();
    }
    std::string Profile() const { return LocalPath(Path("zeph.ini")); }
    // What the profile is: its type, the link's target and what that is, a regular file's size
    // and the hash of its bytes.
    std::string State() const {
        struct stat st {};
        if (::lstat(Profile().c_str(), &st) != 0) return "missing";
        if (S_ISFIFO(st.st_mode)) return "fifo";
        if (S_ISLNK(st.st_mode)) {
            const bool to_fifo = ::stat(Profile().c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
            return "link to " + fs::read_symlink(Profile()).string() + (to_fifo ? ", a fifo" : "");
        }
        if (!S_ISREG(st.st_mode)) return "other";
        // Not the bytes themselves: a failure would diff two files of a megabyte line by line.
        const QByteArray bytes = ReadBytes(Path("zeph.ini"));
        return "file of " + std::to_string(bytes.size()) + " bytes, hash " +
               std::to_string(qHash(bytes));
    }
    // A course of one level, as `--course` reads it from the fixture's levels folder.
    void WriteCourse() {
        ASSERT_TRUE(QDir(dir_.path()).mkpath("levels"));
        auto world = MakeWorld();
        world->scene.goal = GoalZone{700, 375, 0, 40};
        ASSERT_TRUE(WriteLevelFile(LocalPath(Path("levels/01-level")), world->scene, {}).ok);
        std::ofstream(LocalPath(Path("levels/course.txt"))) << "01-level\n";
    }

    std::string before_;
};

TEST_P(HostileProfile, IsNotReadAndNeverWritten) {
    Make();
    const IniProfile read = IniProfile::Read(Path("zeph.ini"));
    EXPECT_EQ(read.problem(), std::string(GetParam().reason));
    EXPECT_TRUE(read.Lines().isEmpty());
    EXPECT_EQ(read.Value("Settings", "Language"), std::nullopt);
    IniProfile changed = read;
    changed.SetSection("Settings", {{"Language", "ja"}});
    EXPECT_FALSE(changed.Write(Path("zeph.ini")));
    EXPECT_FALSE(SaveProfileLanguage(Path("zeph.ini"), Language::Japanese));
    EXPECT_EQ(ProfileLanguage(Path("zeph.ini")), std::nullopt);
    EXPECT_EQ(State(), before_);
}

// The start says so once and goes on with the defaults; the program's usual writes (a recent
// file, the player's settings, the language) leave the file as it was.
TEST_P(HostileProfile, CostsTheStartOneLineAndIsLeftAsItIs) {
    Make();
    WriteCourse();
    const QString level = WriteLevel("a.zph", 100);
    {
        CapturedErrors errors;
        Start(1, {"--course"});
        EXPECT_EQ(errors.text(),
                  "zeph: profile " + Profile() + ": cannot be read: " + GetParam().reason + "\n");
    }
    EXPECT_EQ(app_->language(), Language::Japanese);
    ASSERT_NE(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Failed);
    Settle();
    EXPECT_EQ(app_->recent_files().Files().value(0), QFileInfo(level).absoluteFilePath());
    app_->OnCommand(ID_COURSE_GHOSTS);
    app_->OnCommand(ID_HELP_LANGUAGE);
    Settle();
    EXPECT_EQ(app_->language(), Language::English);
    app_.reset();
    EXPECT_EQ(State(), before_);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileProfile,
    ::testing::Values(HostileCase{"Fifo", Hostile::Fifo, "not a regular file"},
                      HostileCase{"LinkToAFifo", Hostile::LinkToAFifo, "not a regular file"},
                      HostileCase{"TooLarge", Hostile::TooLarge, "larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

using ProfileStartTest = AppFixture;

// A missing profile is the usual first start: nothing said, and the first write makes it.
TEST_F(ProfileStartTest, AMissingProfileIsMadeByTheFirstWrite) {
    const QString level = WriteLevel("a.zph", 100);
    {
        CapturedErrors errors;
        Start();
        EXPECT_EQ(errors.text(), "");
    }
    ASSERT_NE(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Failed);
    EXPECT_EQ(ReadBytes(Path("zeph.ini")),
              "[Recent File List]\nFile1=" +
                  QFile::encodeName(QFileInfo(level).absoluteFilePath()) + "\n");
}

}  // namespace
}  // namespace zeph::test
