#pragma once

#include <QObject>
#include <functional>
#include <span>

#include "app/classic/lock_indicators.h"
#include "resources/accelerators_128.h"

class QKeyEvent;
class QWidget;

namespace zeph {

// The application's key filter. For keys aimed at the main window (no modal dialog or popup
// menu up) it translates the accelerator table: a matching key is claimed on ShortcutOverride
// and its command runs on KeyPress instead of reaching any widget. The arrow keys always reach
// the view, also while a lone Alt has put the menu bar in keyboard mode. Every key press of the
// application updates the lock indicators. A window may add keys of its own, looked up after the
// table.
class KeyboardFilter final : public QObject {
    Q_OBJECT

  public:
    KeyboardFilter(QWidget* main_window, QWidget* view, std::function<void(int)> run_command,
                   QObject* parent = nullptr);

    LockIndicators& indicators() { return indicators_; }
    // The table must outlive the filter.
    void SetExtraAccelerators(std::span<const Accelerator> extra) { extra_ = extra; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool AimedAtMainWindow(const QWidget* receiver) const;
    bool HandleArrowInMenuBar(QWidget* receiver, QKeyEvent* key);
    int AcceleratorCommand(const QKeyEvent& key) const;

    QWidget* main_window_;
    QWidget* view_;
    std::function<void(int)> run_command_;
    LockIndicators indicators_;
    std::span<const Accelerator> extra_;
};

}  // namespace zeph
