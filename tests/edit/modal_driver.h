#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

#include "tests/support/queued_action.h"

namespace zeph::test {

// Drives the modal windows a test opens: each step waits for the active modal widget to be of
// its kind (a dialog, or a message box) and active, then acts on it. Actions run from a queued
// call so that one that opens a nested modal loop does not block the polling. A watchdog fails
// the test and closes every modal window instead of hanging.
class ModalDriver {
  public:
    enum class Kind { Dialog, MessageBox };
    using Action = std::function<void(QWidget*)>;

    explicit ModalDriver(int watchdog_ms = 10000) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(watchdog_ms);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            ADD_FAILURE() << "modal driver: step " << done_ << " never came (" << steps_.size()
                          << " left)";
            aborted_ = true;
        });
        poll_.start();
        watchdog_.start();
    }
    ~ModalDriver() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal step(s) never ran"; }

    ModalDriver& OnDialog(Action action) {
        steps_.push_back({Kind::Dialog, std::move(action)});
        return *this;
    }
    ModalDriver& OnMessageBox(Action action) {
        steps_.push_back({Kind::MessageBox, std::move(action)});
        return *this;
    }

  private:
    struct Step {
        Kind kind;
        Action action;
    };

    void Poll() {
        if (queued_.Pending()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        if (aborted_) {
            queued_.Post(&poll_, modal, [](QWidget* w) { w->close(); });
            return;
        }
        if (steps_.empty()) {
            ADD_FAILURE() << "modal driver: unexpected modal window "
                          << modal->windowTitle().toStdString();
            aborted_ = true;
            return;
        }
        const bool is_box = qobject_cast<QMessageBox*>(modal) != nullptr;
        if (is_box != (steps_.front().kind == Kind::MessageBox)) return;  // not there yet
        // Focus and keys reach a window only once it is active again.
        if (!modal->isActiveWindow()) return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        ++done_;
        queued_.Post(&poll_, modal, std::move(step.action));
    }

    QTimer poll_;
    QTimer watchdog_;
    std::deque<Step> steps_;
    int done_ = 0;
    QueuedAction queued_;
    bool aborted_ = false;
};

}  // namespace zeph::test
