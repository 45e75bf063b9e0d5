// A course folder's levels renamed, deleted and copied with the files beside them, its list kept
// naming them.
#include "model/course_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/course.h"
#include "model/scene_file.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

class CourseFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zeph-course-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        for (const char* level : {"a", "a.b", "c"}) {
            ASSERT_TRUE(WriteLevelFile((root_ / level).string(), Scene{}, {}).ok);
        }
        for (const char* file :
             {"a.keys", "a.easy.keys", "a.about", "a.json", "a.b.keys", "a.txt", "c.keys"}) {
            Write(file, file);
        }
        Write(COURSE_LIST_NAME, "# mine\na\nc\n# again\na\na.b\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Has(const std::string& name) const { return fs::exists(root_ / name); }
    std::string Folder() const { return root_.string(); }

    fs::path root_;
};

TEST_F(CourseFilesTest, ALevelsCompanionsAreItsOwnAndNotALongerLevels) {
    EXPECT_EQ(LevelCompanions(Folder(), "a"),
              (std::vector<std::string>{"a.about", "a.easy.keys", "a.json", "a.keys"}));
    EXPECT_EQ(LevelCompanions(Folder(), "a.b"), (std::vector<std::string>{"a.b.keys"}));
}

TEST_F(CourseFilesTest, RenameTakesTheCompanionsAndEveryEntryOfTheList) {
    const CourseFileResult r = RenameCourseLevel(Folder(), "a", "z");
    ASSERT_TRUE(r.ok) << r.error;
    for (const char* gone : {"a", "a.keys", "a.easy.keys", "a.about", "a.json"}) {
        EXPECT_FALSE(Has(gone)) << gone;
    }
    EXPECT_EQ(Read("z.easy.keys"), "a.easy.keys");
    EXPECT_EQ(Read("z.about"), "a.about");
    EXPECT_TRUE(Has("a.b.keys"));
    EXPECT_TRUE(Has("a.txt"));
    EXPECT_EQ(Read(COURSE_LIST_NAME), "# mine\nz\nc\n# again\nz\na.b\n");
}

TEST_F(CourseFilesTest, RenameOntoATakenCompanionNameChangesNothing) {
    Write("d.about", "d's own");
    const CourseFileResult r = RenameCourseLevel(Folder(), "a", "d");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("/d.about: "), std::string::npos) << r.error;
    EXPECT_TRUE(Has("a"));
    EXPECT_FALSE(Has("d"));
    EXPECT_EQ(Read("a.about"), "a.about");
    EXPECT_EQ(Read("d.about"), "d's own");
    EXPECT_EQ(Read(COURSE_LIST_NAME), "# mine\na\nc\n# again\na\na.b\n");
}

TEST_F(CourseFilesTest, DeleteTakesTheCompanionsAndTheEntriesButNotTheComments) {
    const CourseFileResult r = DeleteCourseLevel(Folder(), "a");
    ASSERT_TRUE(r.ok) << r.error;
    for (const char* gone : {"a", "a.keys", "a.easy.keys", "a.about", "a.json"}) {
        EXPECT_FALSE(Has(gone)) << gone;
    }
    EXPECT_TRUE(Has("a.b"));
    EXPECT_TRUE(Has("a.b.keys"));
    EXPECT_EQ(Read(COURSE_LIST_NAME), "# mine\nc\n# again\na.b\n");
}

TEST_F(CourseFilesTest, ADuplicateIsANewFileBesideTheOriginalInTheList) {
    EXPECT_EQ(FreeLevelName(Folder(), "c"), "c-2");
    Write("c-2.json", "taken by a companion");
    EXPECT_EQ(FreeLevelName(Folder(), "c"), "c-3");

    const CourseFileResult refused = WriteNewCourseFile(Folder(), "c", {});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(ReadLevelFile((root_ / "c").string()).level);

    const CourseFileResult r = DuplicateCourseLevel(Folder(), "a", "a-copy", 0);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(Read("a-copy"), Read("a"));
    EXPECT_EQ(Read("a-copy.about"), "a.about");
    EXPECT_FALSE(Has("a-copy.keys"));
    EXPECT_EQ(Read(COURSE_LIST_NAME), "# mine\na\na-copy\nc\n# again\na\na.b\n");
    EXPECT_FALSE(DuplicateCourseLevel(Folder(), "c", "a-copy", 1).ok);
}

}  // namespace
}  // namespace zeph
