// A course: its list of levels, and the first level without a clear in the runs store.
#include "model/course.h"

#include <gtest/gtest.h>
#include <stdlib.h>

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
