#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

#include "tests/support/modal_watcher.h"
#include "tests/support/queued_action.h"

namespace zeph::test {

// Answers the modal windows that the code under test opens, in order. Each step names the kind
// of window it expects (a QMessageBox, a QFileDialog, a dialog class) and acts on it once it is
// the active modal widget. Any other modal window, or one beyond the script, fails the test and
// is dismissed; a step that never comes fails the test by the watchdog instead of hanging it.
// While a script lives, the program's ModalWatcher leaves modal windows to it.
class ModalScript {
  public:
    explicit ModalScript(int watchdog_ms = 10000) {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(watchdog_ms);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            if (!steps_.empty()) {
                ADD_FAILURE() << "modal script: step " << done_ + 1 << " (" << steps_.front().what
                              << ") never came";
            }
            aborted_ = true;
        });
        poll_.start();
        watchdog_.start();
    }
    ~ModalScript() { EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal step(s) never ran"; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class Window>
    ModalScript& Expect(std::function<void(Window*)> action, std::string what = "") {
        steps_.push_back({[](QWidget* w) { return qobject_cast<Window*>(w) != nullptr; },
                          [action](QWidget* w) { action(qobject_cast<Window*>(w)); },
                          what.empty() ? Window::staticMetaObject.className() : what});
        return *this;
    }

    bool Done() const { return steps_.empty() && !queued_.Pending(); }
    int StepsDone() const { return done_; }

  private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> action;
        std::string what;
    };

    void Poll() {
        if (queued_.Pending()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (aborted_ || steps_.empty() || !steps_.front().matches(modal)) {
            if (!aborted_) {
                ADD_FAILURE() << "modal script: unexpected modal window "
                              << modal->metaObject()->className() << " \""
                              << modal->windowTitle().toStdString() << "\"";
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    ADD_FAILURE() << "  text: " << box->text().toStdString();
                }
            }
            queued_.Post(&poll_, modal, [](QWidget* w) { DismissModal(w); });
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        ++done_;
        queued_.Post(&poll_, modal, std::move(step.action));
    }

    ModalWatcher::Scripted scripted_;
    QTimer poll_;
    QTimer watchdog_;
    std::deque<Step> steps_;
    int done_ = 0;
    QueuedAction queued_;
    bool aborted_ = false;
};

// Message box helpers for scripts.
inline void ClickButton(QMessageBox* box, QMessageBox::StandardButton which) {
    ASSERT_NE(box->button(which), nullptr);
    box->button(which)->click();
}

}  // namespace zeph::test
