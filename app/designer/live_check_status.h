#pragma once

// Object names a test or an end-to-end driver reaches:
//   liveCheckLabel       the answer in the status bar
//   liveCheckPathToggle  the action that draws the found plan's path (checkable)
//   liveCheckCopy        the action that copies the answer to the clipboard (Ctrl+Shift+C)

#include <QObject>
#include <QPainterPath>
#include <QString>
#include <QTimer>

#include "model/world.h"
#include "play/live_check.h"

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QWidget;

namespace zeph {

// "Can it be cleared?" while a level is built: each change of the scene (Changed) starts the
// check of the scene as it then is once no change has followed for the delay; the check under
// way is stopped at the change. The answers fill the label as they come, and the path of the
// plan found (the simplified one once there) is painted by PaintPath while the toggle is on.
class LiveCheckStatus final : public QObject {
    Q_OBJECT

  public:
    // Milliseconds without a change before the check starts.
    static constexpr int DELAY_MS = 500;

    // `world` outlives this; the label is made a child of `parent_widget`.
    LiveCheckStatus(const World& world, QWidget* parent_widget);
    ~LiveCheckStatus() override;

    QLabel* label() const { return label_; }
    // Adds the path toggle and the copy action to `menu`.
    void AddActions(QMenu* menu);
    void Retranslate();

    void Changed();
    // Called after the path to paint has changed or been toggled.
    std::function<void()> on_path_changed;
    // In field pixels; nothing while the toggle is off or no plan is known.
    void PaintPath(QPainter& painter) const;

    void SetSettings(const LiveCheckSettings& settings) { settings_ = settings; }
    void SetDelay(int ms) { delay_.setInterval(ms); }
    const LiveCheck& check() const { return check_; }
    QString Text() const;
    bool HasPath() const { return !path_.isEmpty(); }

  private:
    void StartCheck();
    void Heard(unsigned ticket, const LiveCheckAnswer& answer);
    void SetPath(const Track& track);
    void Show();

    const World& world_;
    QLabel* label_;
    QAction* path_toggle_ = nullptr;
    QAction* copy_ = nullptr;
    QTimer delay_;
    LiveCheckSettings settings_;
    LiveCheck check_;
    unsigned ticket_ = 0;
    // The answers so far of the check under way or last made.
    bool searching_ = false;
    std::optional<LiveCheckAnswer> first_;
    std::optional<int> key_presses_;
    std::optional<int> forgiving_ticks_;
    QPainterPath path_;
};

}  // namespace zeph
