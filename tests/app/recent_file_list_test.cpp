#include "app/classic/recent_file_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "file_bytes.h"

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

using test::ReadBytes;
using test::WriteBytes;

// A path is the file system's bytes: one that is no UTF-8 (a Latin-1 name) names its file, is
// opened as that file, and is written back as it was read, whatever else the list does.
TEST(RecentFileListTest, APathThatIsNoUtf8KeepsItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray latin1 = folder + "/caf\xe9.zph";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat made {};
    ASSERT_EQ(::stat(latin1.constData(), &made), 0);
    const QString profile = dir.filePath("p.ini");
    WriteBytes(profile,
               "[Recent File List]\nFile1=" + latin1 + "\nFile2=" + folder + "/caf\xe8.zph\n");

    RecentFileList list(profile);
    list.Load();
    ASSERT_EQ(list.Files().size(), 2);
    EXPECT_EQ(list.LocalFile(0), latin1);
    struct stat opened {};
    ASSERT_EQ(::stat(list.LocalFile(0).constData(), &opened), 0);
    EXPECT_EQ(opened.st_ino, made.st_ino);
    EXPECT_TRUE(list.MenuText(0).endsWith(QStringLiteral("caf\uFFFD.zph")))
        << list.MenuText(0).toStdString();

    // A name that only reads the same is another file: neither entry is taken for it.
    list.Add(QFile::decodeName(latin1));
    list.Add(dir.filePath("b.zph"));
    list.Save();
    EXPECT_EQ(ReadBytes(profile),
              "[Recent File List]\nFile1=" + QFile::encodeName(dir.filePath("b.zph")) +
                  "\nFile2=" + folder + "/caf\xef\xbf\xbd.zph\nFile3=" + latin1 +
                  "\nFile4=" + folder + "/caf\xe8.zph\n");
    list.Remove(0);
    list.Remove(0);
    list.Save();
    EXPECT_EQ(ReadBytes(profile),
              "[Recent File List]\nFile1=" + latin1 + "\nFile2=" + folder + "/caf\xe8.zph\n");
}

}  // namespace
}  // namespace zeph
