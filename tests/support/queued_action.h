#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

namespace zeph::test {

// Runs an action on a modal window from a queued call, so that an action which opens a nested
// modal loop does not stop the caller's polling. Pending() is true until the action has run;
// the action is skipped when the window is gone by then.
class QueuedAction {
  public:
    using Action = std::function<void(QWidget*)>;

    void Post(QObject* context, QWidget* modal, Action action) {
        pending_ = true;
        QPointer<QWidget> target(modal);
        QMetaObject::invokeMethod(
            context,
            [this, target, action = std::move(action)] {
                pending_ = false;
                if (target) action(target);
            },
            Qt::QueuedConnection);
    }

    bool Pending() const { return pending_; }

  private:
    bool pending_ = false;
};

}  // namespace zeph::test
