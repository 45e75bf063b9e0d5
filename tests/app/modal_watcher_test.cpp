// The program's modal watcher: a modal window that no test script answers fails the running test
// at once, naming its text, and is dismissed so that the test goes on.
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

TEST(ModalWatcherTest, LeavesABoxToTheScriptThatExpectsIt) {
    ModalScript script;
    script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); });
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zeph"), QStringLiteral("expected"));
    const Guard guard(box);
    EXPECT_NE(box.exec(), ENDED_BY_GUARD);
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace zeph::test
