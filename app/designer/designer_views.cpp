/*
 * Computes the force views on worker threads and shows the results in the player's layer. A change
 * goes through Request, which starts a job or parks the scene in the view's lane; Start copies
 * what the job needs, and the job posts its result back to Arrived, which starts a parked scene
 * and stores the result. ShowAll then passes the stored results to the layer. Lanes, counters and
 * flags are touched on the object's own thread alone, so they need no lock.
 */
#include "app/designer/designer_views.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "app/classic/ini_profile.h"
#include "app/classic/zeph_view.h"
#include "app/player/player_layer.h"
#include "edit/design/design_document.h"
#include "render/field_views.h"

namespace zeph {

namespace {

// One row drives a view's menu item, shortcut, profile key and first state. The text is kept
// untranslated so that Retranslate can look it up again after a language change.
struct ViewItem {
    DesignerView view;
    const char* text;
    Qt::Key key;
    const char* object_name;
    const char* profile_key;
    bool on_at_first;
};

constexpr ViewItem VIEW_ITEMS[] = {
    {DesignerView::Arrows, QT_TRANSLATE_NOOP("zeph::DesignerViews", "電界の矢印(&A)"), Qt::Key_F2,
     "viewArrows", "FieldArrows", false},
    {DesignerView::Potential, QT_TRANSLATE_NOOP("zeph::DesignerViews", "電位マップ(&P)"),
     Qt::Key_F3, "viewPotential", "PotentialMap", false},
    {DesignerView::Turns, QT_TRANSLATE_NOOP("zeph::DesignerViews", "磁界の向き(&M)"), Qt::Key_F4,
     "viewTurns", "RegionTurns", false},
    {DesignerView::Coast, QT_TRANSLATE_NOOP("zeph::DesignerViews", "スタートからのゆくえ(&C)"),
     Qt::Key_F7, "viewCoast", "Coast", true},
};

// The pictures in the order they are drawn, from the bottom.
constexpr std::pair<DesignerView, FieldView> PICTURES[] = {
    {DesignerView::Potential, FieldView::Potential},
    {DesignerView::Arrows, FieldView::Arrows},
    {DesignerView::Turns, FieldView::Turns},
};

// The coast has no entry in PICTURES; its nullopt is what sends Start into the coast branch.
std::optional<FieldView> PictureOf(DesignerView view) {
    for (const auto& [designer, field] : PICTURES) {
        if (designer == view) return field;
    }
    return std::nullopt;
}

bool FollowsDrag(DesignerView view) {
    return view == DesignerView::Turns || view == DesignerView::Coast;
}

}  // namespace

DesignerViews::DesignerViews(const World& world, const DesignDocument& document, PlayerLayer& layer,
                             CZephView& view)
    : world_(world), document_(document), layer_(layer), view_(view) {
    // A lane has at most one job under way, so a thread for each view means a slow view never
    // holds up another.
    workers_.setMaxThreadCount(DESIGNER_VIEW_COUNT);
    view_.installEventFilter(this);
    for (const ViewItem& item : VIEW_ITEMS) shown_[Index(item.view)] = item.on_at_first;
    for (const ViewItem& item : VIEW_ITEMS) {
        if (item.on_at_first) Request(item.view);
    }
    ShowAll();
}

DesignerViews::~DesignerViews() {
    view_.removeEventFilter(this);
    // A view being made posts to this object: those under way must be done before it goes.
    for (Lane& lane : lanes_) lane.waiting.reset();
    // Results already posted but not delivered are discarded by Qt together with this object.
    workers_.waitForDone();
}

void DesignerViews::SetShown(DesignerView view, bool on) {
    shown_[Index(view)] = on;
    // setChecked emits toggled, not triggered, so this does not call SetShown again.
    if (QAction* action = actions_[Index(view)]) action->setChecked(on);
    if (on) Request(view);
    ShowAll();
}

void DesignerViews::SceneChanged() {
    ++generation_;
    const bool dragging = document_.Dragging();
    for (const ViewItem& item : VIEW_ITEMS) {
        if (!Shown(item.view)) continue;
        if (dragging && !FollowsDrag(item.view)) {
            // The release makes the held views once from the final scene, however many moves were
            // skipped.
            after_drag_ = true;
            continue;
        }
        Request(item.view);
    }
}

// While change 5 is being made, 6 waits and 7 takes its place: replaced_ grows by one, and only 5
// and 7 are made.
void DesignerViews::Request(DesignerView view) {
    Lane& lane = lanes_[Index(view)];
    if (lane.busy) {
        if (lane.waiting) ++replaced_;
        lane.waiting.emplace(world_.scene, generation_);
        return;
    }
    Start(view, world_.scene, generation_);
}

void DesignerViews::Start(DesignerView view, Scene scene, unsigned generation) {
    Lane& lane = lanes_[Index(view)];
    lane.busy = true;
    ++started_;
    // Run state and scene are copied here, so the worker never reads world_ while the window edits
    // it.
    RunState run = world_.run;
    workers_.start([this, view, scene = std::move(scene), run, generation] {
        Made made;
        if (const std::optional<FieldView> picture = PictureOf(view)) {
            made.picture = FieldViewImage(scene, *picture);
        } else {
            // The captured state is const inside the lambda, so the flag is cleared in a copy.
            RunState between = run;
            between.flags.running = false;
            CoastPreview coast;
            coast.Follow(scene, between);
            made.coast = coast.points();
            made.coast_end = coast.end();
        }
        // The queued call carries the result from the worker to this object's thread.
        QMetaObject::invokeMethod(
            this,
            [this, view, generation, made = std::move(made)]() mutable {
                Arrived(view, generation, std::move(made));
            },
            Qt::QueuedConnection);
    });
}

void DesignerViews::Arrived(DesignerView view, unsigned generation, Made made) {
    Lane& lane = lanes_[Index(view)];
    // The lane is freed and the waiting scene started before the age check, so a dropped result
    // cannot stall the lane.
    lane.busy = false;
    if (lane.waiting) {
        auto [scene, waiting] = std::move(*lane.waiting);
        lane.waiting.reset();
        Start(view, std::move(scene), waiting);
    }
    // An equal generation is let through: the first views are made at generation 0, and a view
    // switched on again has no newer one.
    if (generation < lane.shown) {
        ++dropped_;
        return;
    }
    lane.shown = generation;
    lane.picture = std::move(made.picture);
    lane.coast = std::move(made.coast);
    lane.coast_end = made.coast_end;
    ShowAll();
    if (shown) shown(view);
}

// A hidden view keeps its last result in the lane but is left out here; a null picture has not
// been made yet. During a run the layer's coast is not touched.
void DesignerViews::ShowAll() {
    std::vector<QImage> pictures;
    for (const auto& [designer, field] : PICTURES) {
        const Lane& lane = lanes_[Index(designer)];
        if (Shown(designer) && !lane.picture.isNull()) pictures.push_back(lane.picture);
    }
    layer_.SetFieldViews(std::move(pictures));
    if (!world_.run.flags.running) {
        const Lane& coast = lanes_[Index(DesignerView::Coast)];
        if (Shown(DesignerView::Coast)) {
            layer_.SetCoast(coast.coast, coast.coast_end);
        } else {
            layer_.SetCoast({}, CoastEnd::Going);
        }
    }
    view_.ShowLayerChanges();
}

bool DesignerViews::eventFilter(QObject* watched, QEvent* event) {
    // The window ends a drag on the release, after this has seen it.
    if (watched == &view_ && event->type() == QEvent::MouseButtonRelease && after_drag_) {
        // The zero timer fires once the current release has been handled, so AfterRelease finds
        // the drag ended.
        QTimer::singleShot(0, this, &DesignerViews::AfterRelease);
    }
    return false;
}

void DesignerViews::AfterRelease() {
    if (!after_drag_ || document_.Dragging()) return;
    after_drag_ = false;
    for (const ViewItem& item : VIEW_ITEMS) {
        if (Shown(item.view) && !FollowsDrag(item.view)) Request(item.view);
    }
}

void DesignerViews::AddActions(QMenu& menu) {
    for (const ViewItem& item : VIEW_ITEMS) {
        QAction* action = menu.addAction(QString());
        action->setObjectName(QString::fromLatin1(item.object_name));
        action->setCheckable(true);
        action->setChecked(Shown(item.view));
        action->setShortcut(QKeySequence(item.key));
        const DesignerView view = item.view;
        connect(action, &QAction::triggered, this, [this, view](bool on) { SetShown(view, on); });
        actions_[Index(item.view)] = action;
    }
    Retranslate();
}

void DesignerViews::Retranslate() {
    for (const ViewItem& item : VIEW_ITEMS) {
        if (QAction* action = actions_[Index(item.view)]) {
            action->setText(QCoreApplication::translate("zeph::DesignerViews", item.text));
        }
    }
}

void DesignerViews::Restore(const IniProfile& profile, const QString& section) {
    for (const ViewItem& item : VIEW_ITEMS) {
        const std::optional<QString> value =
            profile.Value(section, QString::fromLatin1(item.profile_key));
        // A stored value other than "1" switches the view off; a missing key keeps the first
        // state.
        const bool on = value ? *value == QStringLiteral("1") : item.on_at_first;
        if (on != Shown(item.view)) SetShown(item.view, on);
    }
}

std::vector<std::pair<QString, QByteArray>> DesignerViews::ProfileEntries() const {
    std::vector<std::pair<QString, QByteArray>> entries;
    for (const ViewItem& item : VIEW_ITEMS) {
        entries.emplace_back(QString::fromLatin1(item.profile_key),
                             Shown(item.view) ? QByteArray("1") : QByteArray("0"));
    }
    return entries;
}

// Delivering a result can start the scene that waited behind it, so one pass is not enough: the
// first delivers and starts it, the second waits for that one too.
void DesignerViews::Finish() {
    while (true) {
        workers_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        bool idle = true;
        for (const Lane& lane : lanes_) idle = idle && !lane.busy && !lane.waiting;
        if (idle) return;
    }
}

}  // namespace zeph
