// A course's list rewritten: moves, insertions, renames and removals keep its comment lines,
// blank lines and repeated levels, and the list is replaced whole on disk.
#include "model/course_list_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "model/course.h"
#include "model/scene_file.h"

namespace zeph {
namespace {

namespace fs = std::filesystem;

struct RewriteCase {
    const char* name;
    std::string before;
    std::function<void(CourseList&)> edit;
    std::string after;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

const RewriteCase REWRITES[] = {
    {"move_takes_its_comment_and_leaves_the_head",
     "# Basics\n\n# easy one\n01.lvl\n02.lvl\n# the maze\n03.lvl\n# end\n",
     [](CourseList& l) { MoveEntry(l, 2, 0); },
     "# Basics\n\n# the maze\n03.lvl\n# easy one\n01.lvl\n02.lvl\n# end\n"},
    {"move_down_keeps_a_repeat", "a\nb\na\n", [](CourseList& l) { MoveEntry(l, 0, 2); },
     "b\na\na\n"},
    {"untouched_lines_keep_their_bytes", "\xEF\xBB\xBF  a\t\r\n# x \r\nb",
     [](CourseList& l) { MoveEntry(l, 1, 0); }, "\xEF\xBB\xBF# x \r\nb\n  a\t\r"},
    {"rename_every_repeat", "a\r\nb\n  a  \n",
     [](CourseList& l) { EXPECT_EQ(RenameLevel(l, "a", "c"), 2u); }, "c\r\nb\nc\n"},
    {"remove_keeps_the_comments", "# one\na\n# two\nb\na\n# last\n",
     [](CourseList& l) { EXPECT_EQ(RemoveLevel(l, "a"), 2u); }, "# one\n# two\nb\n# last\n"},
    {"insert_before_the_tail", "a\n# tail\n", [](CourseList& l) { InsertEntry(l, 1, "n"); },
     "a\nn\n# tail\n"},
    {"head_without_a_blank_line_is_the_first_entrys", "# first\na\nb\n",
     [](CourseList& l) { MoveEntry(l, 0, 1); }, "b\n# first\na\n"},
    {"a_folder_in_name_order", "",
     [](CourseList& l) {
         l = CourseListOf({"x", "y"});
     },
     "x\ny\n"},
};

class CourseListRewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(CourseListRewrite, KeepsEveryOtherLine) {
    const RewriteCase& c = GetParam();
    std::string error;
    auto list = ParseCourseList(c.before, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(CourseListText(*list), c.before);
    c.edit(*list);
    EXPECT_EQ(CourseListText(*list), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseListRewrite, testing::ValuesIn(REWRITES),
                         [](const auto& info) { return std::string(info.param.name); });

class CourseListFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zeph-course-list-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string ListText() const {
        std::ifstream in(root_ / COURSE_LIST_NAME, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
};

TEST_F(CourseListFileTest, ReadsAsTheCourseReadsItAndWritesItBackWhole) {
    for (const char* name : {"a.lvl", "b.lvl"}) {
        ASSERT_TRUE(WriteLevelFile((root_ / name).string(), Scene{}, {}).ok);
    }
    std::ofstream(root_ / COURSE_LIST_NAME) << "# order\n\nb.lvl\n# again\nb.lvl\na.lvl\n";
    std::string error;
    auto list = ReadCourseList(root_.string(), error);
    ASSERT_TRUE(list) << error;
    const auto course = ReadCourse(root_.string(), error);
    ASSERT_TRUE(course) << error;
    ASSERT_EQ(list->entries.size(), course->levels.size());
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        EXPECT_EQ((root_ / list->entries[i].name).string(), course->levels[i]);
    }

    MoveEntry(*list, 2, 0);
    ASSERT_TRUE(WriteCourseList(root_.string(), *list, error)) << error;
    EXPECT_EQ(ListText(), "# order\n\na.lvl\nb.lvl\n# again\nb.lvl\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) ++files;
    EXPECT_EQ(files, 3u);
}

TEST_F(CourseListFileTest, AMissingListIsNoneAndARefusedNameSaysItsLine) {
    std::string error = "stale";
    EXPECT_FALSE(ReadCourseList(root_.string(), error));
    EXPECT_EQ(error, "");
    std::ofstream(root_ / COURSE_LIST_NAME) << "a.lvl\nsub/b.lvl\n";
    EXPECT_FALSE(ReadCourseList(root_.string(), error));
    EXPECT_EQ(error, (root_ / COURSE_LIST_NAME).string() + ": line 2: not a file name");
}

TEST_F(CourseListFileTest, AFailedWriteSaysWhy) {
    std::string error;
    EXPECT_FALSE(WriteCourseList((root_ / "gone").string(), CourseListOf({"a"}), error));
    EXPECT_NE(error.find("course.txt: "), std::string::npos) << error;
}

}  // namespace
}  // namespace zeph
