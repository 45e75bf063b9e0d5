#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/scene.h"
#include "model/world.h"
#include "play/coast_preview.h"
#include "play/ghost.h"

class QAction;
class QMenu;

namespace zeph {

class CZephView;
class DesignDocument;
class IniProfile;
class PlayerLayer;

// The views of the forces while building, each toggled on its own.
enum class DesignerView { Arrows, Potential, Turns, Coast };
inline constexpr int DESIGNER_VIEW_COUNT = 4;

// The views of the forces over the designer's field: the arrows, the potential map, the turns
// (render/field_views) and the coast from the start point (play/coast_preview), shown in the
// player's layer under the designer's. Each shown view is made again after every change of the
// scene, on a worker of its own: while one is being made, a newer change waits in its place and
// replaces any change waiting before it (that one is never made), so that the newest change
// always wins. During a drag the coast and the turns follow each move, the arrows and the
// potential wait for the release. A result older than the one shown is dropped. Outside a test
// run the coast is this object's; during one the test run's own.
class DesignerViews final : public QObject {
    Q_OBJECT

  public:
    // All must outlive this object.
    DesignerViews(const World& world, const DesignDocument& document, PlayerLayer& layer,
                  CZephView& view);
    ~DesignerViews() override;

    bool Shown(DesignerView view) const { return shown_[Index(view)]; }
    void SetShown(DesignerView view, bool on);
    // The scene changed (an edit, an undo, another level).
    void SceneChanged();

    // The 表示 menu's items, with their keys F2, F3, F4, F7 and object names viewArrows,
    // viewPotential, viewTurns, viewCoast.
    void AddActions(QMenu& menu);
    void Retranslate();
    // The states in the profile's [Designer] section; a view without a key is shown as at
    // first (the coast alone).
    void Restore(const IniProfile& profile, const QString& section);
    std::vector<std::pair<QString, QByteArray>> ProfileEntries() const;

    // For tests and benchmarks: views made (started on a worker), changes replaced while
    // waiting, and results dropped as older than the one shown.
    int started() const { return started_; }
    int replaced() const { return replaced_; }
    int dropped() const { return dropped_; }
    // The generation of the scene each view last showed (0: none yet); SceneChanged counts up.
    unsigned shown_generation(DesignerView view) const { return lanes_[Index(view)].shown; }
    unsigned generation() const { return generation_; }
    // Waits until no view is being made or waiting, delivering the results.
    void Finish();
    // Told on the GUI thread after a view's result has been shown.
    std::function<void(DesignerView)> shown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Lane {
        bool busy = false;
        std::optional<std::pair<Scene, unsigned>> waiting;
        unsigned shown = 0;
        QImage picture;
        std::vector<TrackPoint> coast;
        CoastEnd coast_end = CoastEnd::Going;
    };
    struct Made {
        QImage picture;
        std::vector<TrackPoint> coast;
        CoastEnd coast_end = CoastEnd::Going;
    };
    static std::size_t Index(DesignerView view) { return static_cast<std::size_t>(view); }
    void Request(DesignerView view);
    void Start(DesignerView view, Scene scene, unsigned generation);
    void Arrived(DesignerView view, unsigned generation, Made made);
    void ShowAll();
    void AfterRelease();

    const World& world_;
    const DesignDocument& document_;
    PlayerLayer& layer_;
    CZephView& view_;
    std::array<bool, DESIGNER_VIEW_COUNT> shown_{};
    std::array<Lane, DESIGNER_VIEW_COUNT> lanes_;
    std::array<QAction*, DESIGNER_VIEW_COUNT> actions_{};
    unsigned generation_ = 0;
    // Changes of the arrows and the potential held back until the drag ends.
    bool after_drag_ = false;
    int started_ = 0;
    int replaced_ = 0;
    int dropped_ = 0;
    QThreadPool workers_;
};

}  // namespace zeph
