#include "app/ini_profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace zeph {
namespace {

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

}  // namespace
}  // namespace zeph
