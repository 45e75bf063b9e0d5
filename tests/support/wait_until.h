#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace zeph::test {

// Lets the event loop run until `done()` holds or `timeout_ms` have passed; whether it holds.
// For ASSERT_TRUE / EXPECT_TRUE: Qt's own QTRY_ macros report to Qt's test runner, which a
// GoogleTest program does not have, so their failures would go unseen.
template <class Condition>
bool WaitUntil(Condition done, int timeout_ms = 5000) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace zeph::test
