#pragma once

#include <QLineEdit>
#include <QUndoStack>
#include <memory>

#include "../app_fixture.h"
#include "app/designer/designer_window.h"
#include "app/designer/properties_panel.h"
#include "edit/rules/charge_radius.h"

namespace zeph::test {

// The application started as `zeph --design LEVEL` in a scratch folder.
class DesignerWindowTest : public AppFixture {
  protected:
    void StartDesigner(const QString& level) {
        WriteSettings(1);
        app_ = std::make_unique<CZephApp>(Paths());
        ASSERT_EQ(app_->InitInstance({"--design", LocalPath(level)}),
                  CZephApp::StartResult::Running);
        ASSERT_NE(designer(), nullptr);
        ASSERT_EQ(app_->frame(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(designer()));
        designer()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(designer()));
        // Room for the field at its size beside the docks (the offscreen screen is smaller), so
        // that every field pixel has a view pixel of its own.
        designer()->resize(1600, 1000);
        Settle();
        ASSERT_EQ(field().Scale(), 1.0);
    }

    CDesignerWindow* designer() { return app_->designer(); }
    CZephView& field() { return designer()->view(); }
    QUndoStack& stack() { return *designer()->document().UndoStack(); }

    // Where a field point shows on the view.
    QPoint ViewPoint(double x, double y) {
        const double scale = field().Scale();
        return QPoint(static_cast<int>(x * scale + 0.5), static_cast<int>(y * scale + 0.5));
    }

    // A click of the left button at a field point.
    void ClickField(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(&field(), Qt::LeftButton, modifiers, ViewPoint(x, y));
        Settle();
    }

    void FieldKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        field().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&field(), key, modifiers);
        Settle();
    }

    // A level file of the scene given.
    QString WriteScene(const QString& name, const Scene& scene) const {
        const QString path = Path(name);
        const SaveResult saved = WriteLevelFile(LocalPath(path), scene, EmbeddedObjects{});
        EXPECT_TRUE(saved.ok) << saved.error;
        return path;
    }

    static PointCharge Charge(double x, double y, double value) {
        return PointCharge{x, y, value, ChargeRadius(value)};
    }

    QLineEdit* PanelField(Property property) { return designer()->properties().Field(property); }
};

}  // namespace zeph::test
