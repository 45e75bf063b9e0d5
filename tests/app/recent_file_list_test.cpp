#include "app/recent_file_list.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zeph {
namespace {

TEST(RecentFileListTest, PathWithALineBreakIsNotKept) {
    QTemporaryDir dir;
    RecentFileList list(dir.filePath("p.ini"));
    list.Add("/tmp/a");
    list.Add("/tmp/evil\nFile2=/etc/passwd");
    list.Save();
    RecentFileList again(dir.filePath("p.ini"));
    again.Load();
    EXPECT_EQ(again.Files(), QStringList{"/tmp/a"});
}

TEST(RecentFileListTest, MenuTextNumbersAndShortens) {
    EXPECT_EQ(AbbreviatePath("/home/user/levels/a", 30), "/home/user/levels/a");
    EXPECT_EQ(AbbreviatePath("/home/someone/very/long/folder/names/level", 30),
              "/home/.../folder/names/level");
    RecentFileList list("/nonexistent/p.ini");
    list.Add("/x/R&D");
    EXPECT_EQ(list.MenuText(0), "&1 /x/R&&D");
}

}  // namespace
}  // namespace zeph
