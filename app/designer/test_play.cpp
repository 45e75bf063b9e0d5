/*
 * Plays the level being designed in the designer's own view. Start() has the document keep the
 * scene before the view gets the start command; the session then reports each start, drawn tick
 * and end, and each of them brings the coast on the layer up to date. At the end the document puts
 * the scene back before the coast is worked out again.
 */
#include "app/designer/test_play.h"

#include <QTimer>

#include "app/player/widgets/clear_dialog.h"
#include "app/player/widgets/game_over_dialog.h"
#include "play/player_session.h"
#include "resources/command_ids.h"

namespace zeph {

TestPlay::TestPlay(DesignDocument& document, CZephView& view, QWidget* dialog_parent)
    : document_(document),
      world_(document.GetWorld()),
      view_(view),
      dialog_parent_(dialog_parent),
      layer_(world_) {
    view_.session().AddObserver(this);
    view_.SetRunEndBoxes(this);
    UpdateCoast();
}

TestPlay::~TestPlay() { view_.SetRunEndBoxes(nullptr); }

void TestPlay::Start() {
    // On a restart the test is still open, and beginning it again would keep the scene of the run
    // under way instead of the designer's.
    if (!document_.TestRunning()) document_.BeginTestRun();
    view_.OnCommand(ID_GAME_START);
}

bool TestPlay::Stop() {
    if (world_.run.flags.running) {
        view_.OnCommand(ID_GAME_STOP);
        return true;
    }
    // A test can still be open with no run going; the end is then carried out directly, so that
    // the scene comes back all the same.
    if (!document_.TestRunning()) return false;
    RunOver(true);
    return true;
}

void TestPlay::SceneEdited() {
    // With ten edits in one event-loop pass, the first queues the update and the other nine return
    // here.
    if (coast_pending_) return;
    coast_pending_ = true;
    QTimer::singleShot(0, this, [this] {
        coast_pending_ = false;
        UpdateCoast();
        view_.ShowLayerChanges();
    });
}

void TestPlay::UpdateCoast() {
    if (start_coast_elsewhere && !world_.run.flags.running) return;
    coast_.Follow(world_.scene, world_.run);
    layer_.SetCoast(coast_.points(), coast_.end());
}

void TestPlay::RunStarted(bool /*replay*/) {
    layer_.SetTick(0);
    UpdateCoast();
}

void TestPlay::TickDrawn(const TickResult& /*result*/) { UpdateCoast(); }

void TestPlay::RunOver(bool /*stopped*/) {
    // The scene has to be back first: the coast below is worked out from it, and on_restored
    // counts on it.
    if (document_.TestRunning()) document_.EndTestRun();
    UpdateCoast();
    view_.RequestRepaint(true);
    view_.ShowLayerChanges();
    if (on_restored) on_restored();
}

void TestPlay::ShowRunEndBox(const RunEnd& end) {
    // A clear that Game Over follows in the same tick is a clear: its dialog says both.
    if (end.kind == RunEnd::GameOver && end.outcome.cleared()) return;
    bool again = false;
    if (end.kind == RunEnd::Clear) {
        ClearReport report;
        report.time = end.elapsed;
        report.touched_red = end.outcome.touched_charge;
        report.has_next = false;
        ClearDialog dialog(report, dialog_parent_, ClearDialog::Run::Test);
        dialog.exec();
        again = dialog.choice() == ClearDialog::Choice::Again;
    } else {
        GameOverDialog dialog(
            end.outcome.touched_charge ? GameOverReason::TouchedCharge : GameOverReason::LeftField,
            dialog_parent_);
        dialog.exec();
        again = dialog.choice() == GameOverDialog::Choice::Again;
    }
    // From the event loop: the tick that ended the run comes first.
    if (again) QTimer::singleShot(0, this, [this] { Start(); });
}

}  // namespace zeph
