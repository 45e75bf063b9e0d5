#pragma once

#include <QObject>
#include <functional>

#include "model/run_state.h"

class QWidget;

namespace zeph {

// The keys of the player's window that drive the run itself.
enum class RunKey { Pause, Step, FullSpeed, HalfSpeed, QuarterSpeed };

// An application event filter. It tracks which arrow keys are held across the whole application
// (its dialogs included; auto-repeat ignored; none once another application takes the keyboard),
// since the field's view sees no release while a dialog is up; and it hands the run keys aimed at
// `main_window` (none while a popup or a modal dialog is up) to `on_key`, which takes them: P and
// Pause, '.', 1, 2 and 4 without modifiers.
class RunKeys final : public QObject {
  public:
    RunKeys(QWidget* main_window, std::function<void(RunKey)> on_key, QObject* parent = nullptr);
    ~RunKeys() override;

    Arrows held() const { return held_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* main_window_;
    std::function<void(RunKey)> on_key_;
    Arrows held_{};
};

}  // namespace zeph
