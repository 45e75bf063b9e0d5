#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/classic/zeph_view.h"
#include "app/player/player_layer.h"
#include "edit/design/design_document.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "run/play_session.h"

class QWidget;

namespace zeph {

// Test play in place: F5 has the document keep the Scene and plays the level as it stands through
// the view's session, with the player's layer (marker, coast) and the arrow keys thrusting; Esc
// or the end of a run (the player's end dialogs, without course buttons) has the document put it
// back, so that no number of test runs changes the level or its undo history. Nothing is
// recorded anywhere.
class TestPlay final : public QObject, private PlayObserver, private RunEndBoxes {
    Q_OBJECT

  public:
    // `dialog_parent` owns the end dialogs. The view must outlive this, and its session tells
    // this of every run from now on.
    TestPlay(DesignDocument& document, CZephView& view, QWidget* dialog_parent);
    ~TestPlay() override;

    // F5: starts a test run, or restarts the one under way.
    void Start();
    // Esc: ends the run under way; false when none is.
    bool Stop();
    // From F5 until the Scene is back.
    bool active() const { return document_.TestRunning(); }

    PlayerLayer& layer() { return layer_; }
    // The coast from the start point again, after an edit: once the events of the moment are
    // handled, so that a drag's moves cost one coast each event-loop pass at most.
    void SceneEdited();

    // Outside a run the coast from the start point is left to another when set.
    bool start_coast_elsewhere = false;
    // Told once the Scene is back after a run.
    std::function<void()> on_restored;

  private:
    void RunStarted(bool replay) override;
    void TickDrawn(const TickResult& result) override;
    void RunOver(bool stopped) override;
    void ShowRunEndBox(const RunEnd& end) override;
    void UpdateCoast();

    DesignDocument& document_;
    World& world_;
    CZephView& view_;
    QWidget* dialog_parent_;
    PlayerLayer layer_;
    CoastPreview coast_;
    bool coast_pending_ = false;
};

}  // namespace zeph
