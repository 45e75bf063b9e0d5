#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

namespace zeph::test {

// Ends a modal window at once: a dialog is rejected (a message box without an escape button
// ignores a close), any other window is closed.
inline void DismissModal(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

// "QMessageBox "title": text" for a message box, the class and title for any other window.
inline std::string DescribeModal(const QWidget* modal) {
    std::string text = std::string(modal->metaObject()->className()) + " \"" +
                       modal->windowTitle().toStdString() + "\"";
    if (const auto* box = qobject_cast<const QMessageBox*>(modal)) {
        text += ": " + box->text().toStdString();
    }
    return text;
}

// Watches for a modal window that nothing in the test expects, while the test program runs:
// such a window fails the running test at once, naming it and its text, and is dismissed, so
// that the test goes on to its end instead of waiting in the window's own event loop until a
// timeout kills the program. A helper that answers modal windows itself holds a Scripted while
// it lives; the watcher leaves every modal window to it meanwhile. One watcher per program, made
// after the QApplication.
class ModalWatcher {
  public:
    // While one lives, modal windows are the business of whoever holds it.
    class Scripted {
      public:
        Scripted() { ++scripted_; }
        ~Scripted() { --scripted_; }
        Scripted(const Scripted&) = delete;
        Scripted& operator=(const Scripted&) = delete;
    };

    explicit ModalWatcher(int poll_ms = 20) {
        poll_.setInterval(poll_ms);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
        installed_ = this;
    }
    ~ModalWatcher() { installed_ = nullptr; }
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    // The program's watcher, nullptr when there is none.
    static const ModalWatcher* Installed() { return installed_; }
    // How many times it has looked for a modal window.
    int Polls() const { return polls_; }
    // How many Scripted live.
    static int Scripts() { return scripted_; }

  private:
    void Poll() {
        ++polls_;
        if (scripted_ > 0 || dismissing_) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            reported_ = nullptr;
            return;
        }
        if (modal != reported_) {
            reported_ = modal;
            ADD_FAILURE() << "unexpected modal window " << DescribeModal(modal);
        }
        // Queued, so that the window's own loop is not ended from inside this timer's call.
        dismissing_ = true;
        QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            &poll_,
            [this, target] {
                dismissing_ = false;
                if (target && target->isVisible()) DismissModal(target);
            },
            Qt::QueuedConnection);
    }

    static inline int scripted_ = 0;
    static inline const ModalWatcher* installed_ = nullptr;
    QTimer poll_;
    QPointer<QWidget> reported_;
    bool dismissing_ = false;
    int polls_ = 0;
};

}  // namespace zeph::test
