// A course: its list of levels, the first level without a clear in the runs store, and the
// levels it passes over because they cannot be opened.
#include "model/course.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "model/runs_store.h"
#include "model/scene_file.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

class CourseTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zeph-course-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }

    void WriteList(const std::string& text) const {
        std::ofstream(root_ / COURSE_LIST_NAME) << text;
    }
    // A level whose launch point tells it apart from the others.
    Scene WriteLevel(const std::string& name, double start_x) const {
        Scene scene;
        scene.particle.launch.start_x = start_x;
        EXPECT_TRUE(WriteLevelFile((root_ / name).string(), scene, {}).ok);
        return scene;
    }
    void RecordRun(const std::string& store, const Scene& scene, bool cleared) const {
        const std::string text = "# level " + LevelId(scene) + "\n# result " +
                                 (cleared ? "Clear! おめでとう" : "Game Over") + "\n# ticks 1\n";
        const FinishedRun run{text, cleared, 1.5, std::chrono::system_clock::now()};
        ASSERT_FALSE(RecordFinishedRun(store, LevelId(scene), run));
    }

    fs::path root_;
};

TEST_F(CourseTest, ListsTheLevelsInTheirOrderSkippingBlanksAndComments) {
    WriteList("# the course\n02-b\n\n  01-a \r\n#03-c\n10-j\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    EXPECT_EQ(course->levels,
              (std::vector<std::string>{(root_ / "02-b").string(), (root_ / "01-a").string(),
                                        (root_ / "10-j").string()}));
}

// An editor's UTF-8 byte-order mark before the first name is no part of it; further on, a name's
// bytes are its own.
TEST_F(CourseTest, AByteOrderMarkBeforeTheFirstNameIsDropped) {
    for (const char* eol : {"\n", "\r\n"}) {
        WriteList(std::string("\xEF\xBB\xBF") + "01-a" + eol + "\xEF\xBB\xBF" + "02-b" + eol);
        std::string error;
        const auto course = ReadCourse(root_.string(), error);
        ASSERT_TRUE(course) << error;
        EXPECT_EQ(course->levels,
                  (std::vector<std::string>{(root_ / "01-a").string(), (root_ / "\xEF\xBB\xBF"
                                                                                "02-b")
                                                                           .string()}));
    }
    WriteList("\xEF\xBB\xBF# the course\n01-a\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    EXPECT_EQ(course->levels, std::vector<std::string>{(root_ / "01-a").string()});
}

struct BadList {
    const char* name;
    const char* text;   // nullptr: no list at all
    const char* error;  // after the list's path
};

void PrintTo(const BadList& c, std::ostream* os) { *os << c.name; }

class BadCourseList : public CourseTest, public testing::WithParamInterface<BadList> {};

TEST_P(BadCourseList, IsRefusedWithItsReason) {
    if (GetParam().text != nullptr) WriteList(GetParam().text);
    std::string error;
    EXPECT_FALSE(ReadCourse(root_.string(), error));
    EXPECT_EQ(error, (root_ / COURSE_LIST_NAME).string() + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadCourseList,
    testing::Values(BadList{"Missing", nullptr, ": cannot be read"},
                    BadList{"Empty", "# nothing\n\n", ": lists no level"},
                    BadList{"OutsideTheFolder", "01-a\n../secret\n", ": line 2: not a file name"},
                    BadList{"InASubfolder", "sub/01-a\n", ": line 1: not a file name"},
                    BadList{"Parent", "..\n", ": line 1: not a file name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder without a list is a course of its level files in name order; the files that lie
// beside levels, dot-files, and files that are not compound files are none of them.
TEST_F(CourseTest, AFolderWithoutAListPlaysItsLevelFilesInNameOrder) {
    // Enough names that the folder's own order is unlikely to be theirs.
    std::vector<std::string> expected;
    for (const char* name :
         {"10-j", "09-i", "08-h", "07-g", "06-f", "05-e", "04-d", "03-c", "02-b", "01-a"}) {
        WriteLevel(name, 100);
        expected.insert(expected.begin(), (root_ / name).string());
    }
    for (const char* companion :
         {"01-a.keys", "01-a.easy.keys", "01-a.about", "01-a.json", ".hidden"}) {
        WriteLevel(companion, 400);
    }
    std::ofstream(root_ / "notes.txt") << "not a level";
    std::ofstream(root_ / "short") << "\xD0\xCF\x11";
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    fs::create_directory(root_ / "sub");
    std::string error;
    const auto course = ReadCourseFolder(root_.string(), error);
    ASSERT_TRUE(course) << error;
    EXPECT_EQ(course->levels, expected);
    EXPECT_EQ(course->folder, root_.string());

    // With a list, the list holds.
    WriteList("10-j\n");
    const auto listed = ReadCourseFolder(root_.string(), error);
    ASSERT_TRUE(listed) << error;
    EXPECT_EQ(listed->levels, std::vector<std::string>{(root_ / "10-j").string()});
    EXPECT_EQ(listed->list, (root_ / COURSE_LIST_NAME).string());
}

TEST_F(CourseTest, AFolderWithNoLevelOrNoFolderIsNoCourse) {
    std::ofstream(root_ / "notes.txt") << "not a level";
    std::string error;
    EXPECT_FALSE(ReadCourseFolder(root_.string(), error));
    EXPECT_EQ(error, root_.string() + ": holds no level");
    EXPECT_FALSE(ReadCourseFolder((root_ / "notes.txt").string(), error));
    EXPECT_EQ(error, (root_ / "notes.txt").string() + ": is not a folder");
    EXPECT_FALSE(ReadCourseFolder((root_ / "gone").string(), error));
    EXPECT_EQ(error, (root_ / "gone").string() + ": no such folder");
}

// A level plays inside the course of its folder only when the folder's list names it.
TEST_F(CourseTest, ALevelBelongsToTheCourseWhoseListNamesIt) {
    WriteLevel("01-a", 100);
    WriteLevel("02-b", 200);
    EXPECT_FALSE(CourseOfLevel((root_ / "01-a").string())) << "no list: a level alone";
    WriteList("02-b\n01-a\n");
    const auto course = CourseOfLevel((root_ / "01-a").string());
    ASSERT_TRUE(course);
    EXPECT_EQ(course->levels.size(), 2u);
    WriteList("02-b\n");
    EXPECT_FALSE(CourseOfLevel((root_ / "01-a").string())) << "a level the list leaves out";
}

// Cleared means a clear of the level as its file stands; a stopped or lost run does not count,
// and an edited level is a level of its own.
TEST_F(CourseTest, FirstUnclearedLevelFollowsTheClearsInTheStore) {
    const Scene a = WriteLevel("01-a", 100);
    const Scene b = WriteLevel("02-b", 200);
    const Scene c = WriteLevel("03-c", 300);
    WriteList("01-a\n02-b\n03-c\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    const std::string store = (root_ / "store").string();

    EXPECT_EQ(FirstUnclearedLevel(*course, store), 0u);
    EXPECT_EQ(FirstUnclearedLevel(*course, std::nullopt), 0u);
    RecordRun(store, a, true);
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 1u);
    RecordRun(store, b, false);
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 1u);
    Scene edited_b = b;
    edited_b.goal.radius = 9;
    RecordRun(store, edited_b, true);
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 1u);
    RecordRun(store, c, true);
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 1u);
    RecordRun(store, b, true);
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 0u);  // all cleared: from the start again

    fs::remove(root_ / "02-b");  // unreadable counts as not cleared
    EXPECT_EQ(FirstUnclearedLevel(*course, store), 1u);
}

// Each way a listed level can fail to open, and the reason given for it; nothing but a regular
// file is opened, so a FIFO without a writer does not hold the check up.
struct LevelFile {
    const char* name;
    void (*make)(const fs::path& path);
    const char* problem;  // nullptr: it opens
};

void PrintTo(const LevelFile& c, std::ostream* os) { *os << c.name; }

void WriteGoodLevel(const fs::path& path) {
    ASSERT_TRUE(WriteLevelFile(path.string(), Scene{}, {}).ok);
}

// A level file whose compound header after the signature is overwritten.
void WriteDamagedLevel(const fs::path& path) {
    WriteGoodLevel(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(8);
    const std::string garbage(504, '\xFF');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(file.good());
}

class LevelFileProblemTest : public CourseTest, public testing::WithParamInterface<LevelFile> {};

TEST_P(LevelFileProblemTest, SaysWhyALevelCannotBeOpened) {
    const fs::path path = root_ / "01-a";
    GetParam().make(path);
    const std::optional<std::string> problem = LevelFileProblem(path.string());
    if (GetParam().problem == nullptr) {
        EXPECT_EQ(problem, std::nullopt);
    } else {
        EXPECT_EQ(problem, std::optional<std::string>(GetParam().problem));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LevelFileProblemTest,
    testing::Values(
        LevelFile{"Level", WriteGoodLevel, nullptr},
        LevelFile{"LinkToALevel",
                  [](const fs::path& path) {
                      WriteGoodLevel(path.string() + ".target");
                      fs::create_symlink(path.filename().string() + ".target", path);
                  },
                  nullptr},
        LevelFile{"Missing", [](const fs::path&) {}, "no such file"},
        LevelFile{"DanglingLink", [](const fs::path& path) { fs::create_symlink("nowhere", path); },
                  "no such file"},
        LevelFile{"UnderAFile",
                  [](const fs::path& path) {
                      WriteGoodLevel(path);
                      fs::rename(path, path.string() + ".file");
                      fs::create_symlink(path.filename().string() + ".file/x", path);
                  },
                  "no such file"},
        LevelFile{"Folder", [](const fs::path& path) { fs::create_directory(path); },
                  "is a folder"},
        LevelFile{"Fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                  "not a regular file"},
        LevelFile{"LargerThanALevelFile",
                  [](const fs::path& path) {
                      std::ofstream(path) << "x";
                      fs::resize_file(path, MAX_LEVEL_FILE_SIZE + 1);  // sparse: no disk used
                  },
                  "larger than 256 MiB"},
        LevelFile{"DamagedCompoundFile", WriteDamagedLevel, "damaged or not a level file"},
        LevelFile{"ContentsEndingEarly",
                  [](const fs::path& path) { std::ofstream(path) << "not a level"; },
                  "unexpected file format"}),
    [](const auto& info) { return std::string(info.param.name); });

// The course 01-a, 02-b.zph (missing), 03-c, 04-d (a folder): where it goes on from a position,
// and the levels it passes over on the way, named without their extension.
struct Stop {
    const char* name;
    std::size_t from;
    std::size_t count;
    std::optional<std::size_t> level;
    std::vector<std::string> skipped;
};

void PrintTo(const Stop& c, std::ostream* os) { *os << c.name; }

class FindOpenableLevelTest : public CourseTest, public testing::WithParamInterface<Stop> {};

TEST_P(FindOpenableLevelTest, PassesOverLevelsThatCannotBeOpened) {
    WriteLevel("01-a", 100);
    WriteLevel("03-c", 300);
    fs::create_directory(root_ / "04-d");
    WriteList("01-a\n02-b.zph\n03-c\n04-d\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    const CourseStop stop = FindOpenableLevel(*course, GetParam().from, GetParam().count);
    EXPECT_EQ(stop.level, GetParam().level);
    EXPECT_EQ(stop.skipped, GetParam().skipped);
}

const std::string B_SKIPPED = "course level 02-b: cannot be opened: no such file";
const std::string D_SKIPPED = "course level 04-d: cannot be opened: is a folder";

INSTANTIATE_TEST_SUITE_P(
    Course, FindOpenableLevelTest,
    testing::Values(Stop{"AnOpenableOneIsTheStop", 2, 4, 2, {}},
                    Stop{"OneCannotBeOpened", 1, 4, 2, {B_SKIPPED}},
                    Stop{"AfterTheLastTheFirst", 3, 4, 0, {D_SKIPPED}},
                    Stop{"PositionsBeyondTheEndGoRound", 5, 4, 2, {B_SKIPPED}},
                    Stop{"OnlyTheCountIsLookedAt", 1, 1, std::nullopt, {B_SKIPPED}},
                    Stop{"NoneLookedAt", 0, 0, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourseTest, NoStopWhenNoLevelCanBeOpened) {
    fs::create_directory(root_ / "02-b");
    WriteList("01-a\n02-b\n01-a\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    const CourseStop stop = FindOpenableLevel(*course, 1, 3);
    EXPECT_EQ(stop.level, std::nullopt);
    EXPECT_EQ(stop.skipped,
              (std::vector<std::string>{"course level 02-b: cannot be opened: is a folder",
                                        "course level 01-a: cannot be opened: no such file",
                                        "course level 01-a: cannot be opened: no such file"}));
}

TEST_F(CourseTest, ALevelListedTwiceKeepsBothPlaces) {
    WriteLevel("01-a", 100);
    WriteLevel("02-b", 200);
    WriteList("01-a\n02-b\n01-a\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    EXPECT_EQ(course->levels,
              (std::vector<std::string>{(root_ / "01-a").string(), (root_ / "02-b").string(),
                                        (root_ / "01-a").string()}));
    EXPECT_EQ(course->list, (root_ / COURSE_LIST_NAME).string());
}

// Only a clear the store would list clears a level: not a link named like one, nor a run that
// ended otherwise.
TEST_F(CourseTest, FilesNamedLikeClearsDoNotClearALevel) {
    const Scene a = WriteLevel("01-a", 100);
    WriteLevel("02-b", 200);
    WriteList("01-a\n02-b\n");
    std::string error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    const fs::path folder = root_ / "store" / LevelId(a);
    fs::create_directories(folder);
    fs::create_symlink("/etc/passwd", folder / "20261220-063512_1.keys");
    std::ofstream(folder / "20261220-063513_1.keys")
        << "# level " + LevelId(a) + "\n# result Game Over\n";
    std::ofstream(folder / "20261399-999999_1.keys")
        << "# level " + LevelId(a) + "\n# result Clear!\n";
    EXPECT_EQ(FirstUnclearedLevel(*course, (root_ / "store").string()), 0u);
    std::ofstream(folder / "20261220-063514_1.keys")
        << "# level " + LevelId(a) + "\n# result Clear!\n";
    EXPECT_EQ(FirstUnclearedLevel(*course, (root_ / "store").string()), 1u);
}

}  // namespace
}  // namespace zeph
