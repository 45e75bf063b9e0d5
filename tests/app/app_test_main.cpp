#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/support/modal_watcher.h"

namespace {

// What Qt and the application take for the user's folders lies in the scratch home.
TEST(TestHome, IsAScratchFolderAndNotTheUsersHome) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const QString home = QDir(QDir::homePath()).canonicalPath();
    EXPECT_NE(home, QDir(QString::fromLocal8Bit(user->pw_dir)).canonicalPath());
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::ConfigLocation, QStandardPaths::GenericDataLocation,
          QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(path.startsWith(home + QLatin1Char('/'))) << qPrintable(path);
    }
}

}  // namespace

// The windows need a QApplication; the offscreen platform is the default, so that test discovery
// runs without a display. A modal window that no test script answers fails the test it opens in.
// HOME and the XDG folders are a scratch folder of the test program's own, removed at its end:
// what the application or Qt keeps there (the profile, the runs store, the file dialog's
// QtProject.conf) never reaches the real home, and each run of the program starts from an empty
// home.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zeph-test-home-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "no scratch home: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    // Each folder is the user's alone (0700): Qt refuses a runtime folder that is not.
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {{"HOME", ""},
                   {"XDG_CONFIG_HOME", ".config"},
                   {"XDG_DATA_HOME", ".local/share"},
                   {"XDG_CACHE_HOME", ".cache"},
                   {"XDG_STATE_HOME", ".local/state"},
                   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& f : folders) {
        const QString path =
            QDir::cleanPath(QDir(home.path()).filePath(QString::fromLatin1(f.folder)));
        if (!QDir().mkpath(path) ||
            !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
            return 1;
        }
        qputenv(f.variable, path.toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const zeph::test::ModalWatcher watcher;
    return RUN_ALL_TESTS();
}
