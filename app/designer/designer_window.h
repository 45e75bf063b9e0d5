#pragma once

// Object names of the widgets a test or an end-to-end driver reaches:
//   designerWindow        the window (QMainWindow); its title ends "- Zeph レベルエディタ" and
//                         holds "*" while modified, "(読み取り専用)" while read-only
//   designerView          the field (CZephView): field point p shows at p * view->Scale() from the
//                         view's top left (Scale() is 1 when the window leaves the field room)
//   readOnlyNote          the bar above the field saying the level is read-only (hidden if not)
//   paletteDock           the palette: paletteSelect, palettePositive, paletteNegative,
//                         paletteRegion (checkable tool buttons; dragging one of the last three
//                         onto the field drops that object)
//   propertiesDock        the selection's values, QLineEdits applied on Enter or on leaving them:
//                         propertiesX, propertiesY, propertiesCharge, propertiesStrength,
//                         propertiesRadius, propertiesGoalRadius, propertiesVx, propertiesVy,
//                         propertiesParticleCharge, propertiesDrag, propertiesThrust (read-only)
//   courseDock            the course panel under the palette (app/designer/course_panel.h)
//   historyDock           the undo history: historyView (QUndoView)
//   snapToggle            the snap action (checkable); gridSize5, gridSize10, gridSize25 the grid
//   viewArrows, viewPotential, viewTurns, viewCoast  the views of the forces (F2, F3, F4, F7)
//   zoomIn, zoomOut, zoomReset  the display zoom (Ctrl++, Ctrl+-, Ctrl+0)
//   saveParsAction        コース > パーを保存 (ParSaver)
//   countsLabel           "電荷 12/60  磁界 3/15" in the status bar, where refusals are shown too
// Keys reach the window only while it has the X input focus: without a window manager, focus it
// again (xdotool windowfocus) after a dialog of its own has closed.

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/designer/designer_host.h"
#include "app/designer/designer_layer.h"
#include "edit/design/design_document.h"
#include "model/world.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;
class QDockWidget;
class QLabel;
class QUndoStack;
class QUndoView;

namespace zeph {

class CZephView;
class DesignerViews;
class FieldZoom;
class LiveCheckStatus;
class ParSaver;
class CoursePanel;
class DesignClipboard;
class PalettePanel;
class PropertiesPanel;
class TestPlay;

// The designer's window: the field in the middle (the classic view, its pointer and key events
// taken by this window instead of the classic editor), the palette on the left, the properties
// and the undo history on the right as docks the user can move, the counts in the status bar.
// Its keys are its own actions'; the classic accelerator table is never consulted. The layout is
// kept in the profile's [Designer] section.
class CDesignerWindow final : public QMainWindow {
    Q_OBJECT

  public:
    // `profile`: the INI file read at construction and written when the window closes.
    CDesignerWindow(World& world, DesignerHost& host, QString profile, QWidget* parent = nullptr);
    ~CDesignerWindow() override;

    // The start: a new level, or the level at `path` (false with `error`: nothing to show).
    void NewLevelAtStart();
    bool OpenAtStart(const QString& path, QString& error);
    void FocusField();

    // The file commands, as the menus and keys run them. Each asks to save a modified level first
    // where it would drop it; false when the user cancelled or a save failed.
    bool FileNew();
    bool FileOpen(const QString& path = QString());  // empty: ask for a name
    bool FileSave();
    bool FileSaveAs();
    // Asks whether to save a modified level; true when the action may go on.
    bool SaveModified();

    bool IsReadOnly() const { return read_only_; }
    // The undo history is away from the state last saved or opened.
    bool IsModified() const;
    CZephView& view() { return *view_; }
    TestPlay& test_play() { return *test_play_; }
    DesignDocument& document() { return document_; }
    PropertiesPanel& properties() { return *properties_; }
    PalettePanel& palette() { return *palette_; }
    DesignClipboard& clipboard() { return *clipboard_; }
    CoursePanel& course() { return *course_; }
    const DesignerLayer& layer() const { return *layer_; }
    DesignerViews& views() { return *views_; }
    FieldZoom& zoom() { return *zoom_; }
    LiveCheckStatus& live_check() { return *live_check_; }
    ParSaver& pars() { return *pars_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CreateActions();
    void CreateDocks();
    void ApplyDefaultGeometry();
    void Retranslate();
    void LevelAttached(const QString& path);
    void ShowReadOnlyNote(bool on);
    void UpdateTitle();
    void RestoreLayout();
    void SaveLayout() const;
    bool SaveTo(const QString& path);
    void StartTestRun();
    void Escape();
    void SceneChanged();
    void SelectionChanged();
    void UpdateCounts();
    // Says why an edit did nothing, when that needs saying.
    void Report(EditStatus status);
    void SetSnap(bool on, int grid);

    // The view's events outside a test run, in field pixels.
    bool FieldMouseEvent(QEvent* event);
    bool FieldKeyEvent(QKeyEvent* event);
    bool FieldDropEvent(QEvent* event);
    QPointF ToField(const QPointF& view_point) const;

    World& world_;
    DesignerHost& host_;
    QString profile_;
    DesignDocument document_;
    QUndoStack* stack_;          // the document's
    CZephView* view_ = nullptr;  // owned by the window
    QLabel* read_only_note_ = nullptr;
    QLabel* counts_ = nullptr;
    PalettePanel* palette_ = nullptr;
    PropertiesPanel* properties_ = nullptr;
    DesignClipboard* clipboard_ = nullptr;
    CoursePanel* course_ = nullptr;
    QDockWidget* course_dock_ = nullptr;
    QUndoView* history_ = nullptr;
    QDockWidget* palette_dock_ = nullptr;
    QDockWidget* properties_dock_ = nullptr;
    QDockWidget* history_dock_ = nullptr;
    std::unique_ptr<TestPlay> test_play_;
    std::unique_ptr<DesignerLayer> layer_;
    std::unique_ptr<DesignerViews> views_;
    FieldZoom* zoom_ = nullptr;  // owned by the view
    LiveCheckStatus* live_check_ = nullptr;
    ParSaver* pars_ = nullptr;
    QAction* snap_ = nullptr;
    QActionGroup* grids_ = nullptr;
    bool read_only_ = false;
    // The pointer on the field: for Tab, and the press of a rubber band.
    QPointF pointer_;
    std::optional<QPointF> band_from_;
    bool band_extends_ = false;
    std::vector<std::pair<QMenu*, const char*>> menus_;
    std::vector<std::pair<QAction*, const char*>> actions_;
};

}  // namespace zeph
