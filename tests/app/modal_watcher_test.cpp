// The program's modal watcher: a modal window that no test script answers fails the running test
// at once, naming its text, and is dismissed so that the test goes on.
#include "tests/support/modal_watcher.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

#include "modal_script.h"

namespace zeph::test {
namespace {

// What a box's exec() returns when the test's own guard ends it.
constexpr int ENDED_BY_GUARD = 42;

// Ends `box` should nothing else do it in a long while: the test then fails instead of hanging.
class Guard {
  public:
    explicit Guard(QMessageBox& box) {
        timer_.setSingleShot(true);
        timer_.setInterval(30000);
        QObject::connect(&timer_, &QTimer::timeout, [&box] { box.done(ENDED_BY_GUARD); });
        timer_.start();
    }

  private:
    QTimer timer_;
};

TEST(ModalWatcherTest, AnUnexpectedBoxFailsTheTestNamingItsTextAndIsDismissed) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Zeph"),
                    QStringLiteral("a box nobody expects"), QMessageBox::Yes | QMessageBox::No);
    const Guard guard(box);
    int result = ENDED_BY_GUARD;
    EXPECT_NONFATAL_FAILURE(result = box.exec(),
                            "unexpected modal window QMessageBox \"Zeph\": a box nobody expects");
    EXPECT_NE(result, ENDED_BY_GUARD);
    EXPECT_FALSE(box.isVisible());
}

// The box stays up until the watcher has looked twice, and is then answered.
TEST(ModalWatcherTest, LeavesABoxToWhoeverAnswersIt) {
    const ModalWatcher* watcher = ModalWatcher::Installed();
    ASSERT_NE(watcher, nullptr);
    const ModalWatcher::Scripted answering;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zeph"), QStringLiteral("expected"));
    const int polls = watcher->Polls();
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (box.isVisible() && watcher->Polls() >= polls + 2) box.accept();
    });
    answer.start();
    const Guard guard(box);
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

TEST(ModalWatcherTest, AModalScriptAnswersInItsStead) {
    const int before = ModalWatcher::Scripts();
    {
        const ModalScript script;
        EXPECT_EQ(ModalWatcher::Scripts(), before + 1);
    }
    EXPECT_EQ(ModalWatcher::Scripts(), before);
}

}  // namespace
}  // namespace zeph::test
