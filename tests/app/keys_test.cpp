#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <ostream>

#include "app_fixture.h"
#include "modal_script.h"
#include "sim/thrust.h"

namespace zeph::test {
namespace {

class KeysTest : public AppFixture {};

struct AccelCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int32_t mode_before;
    std::int32_t mode_after;
};
const char* ModeName(std::int32_t mode) {
    switch (mode) {
        case MODE_CHARGE:
            return "charge";
        case MODE_START:
            return "start point";
        case MODE_GOAL:
            return "goal";
        case MODE_REGION:
            return "region";
    }
    return "unknown";
}
void PrintTo(const AccelCase& c, std::ostream* os) {
    *os << c.name << " in " << ModeName(c.mode_before) << " mode";
    if (c.mode_after == c.mode_before) {
        *os << " keeps it";
    } else {
        *os << " selects " << ModeName(c.mode_after) << " mode";
    }
}

class ModeKeyTest : public AppFixture, public ::testing::WithParamInterface<AccelCase> {};

TEST_P(ModeKeyTest, KeySelectsItsEditModeAndOpensNoWindow) {
    Start(/*edit_lock=*/0);
    world().edit_mode = GetParam().mode_before;
    ModalScript none;  // a save dialog or any other window fails the test
    Key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(world().edit_mode, GetParam().mode_after);
    EXPECT_TRUE(doc().PathName().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Accelerators, ModeKeyTest,
    ::testing::Values(
        // The first Ctrl+S of the table wins: start-point mode, never Save.
        AccelCase{"CtrlS", Qt::Key_S, Qt::ControlModifier, MODE_CHARGE, MODE_START},
        AccelCase{"CtrlE", Qt::Key_E, Qt::ControlModifier, MODE_GOAL, MODE_CHARGE},
        AccelCase{"CtrlM", Qt::Key_M, Qt::ControlModifier, MODE_CHARGE, MODE_REGION},
        AccelCase{"CtrlG", Qt::Key_G, Qt::ControlModifier, MODE_CHARGE, MODE_GOAL},
        // Only the exact modifiers match.
        AccelCase{"CtrlShiftS", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, MODE_CHARGE,
                  MODE_CHARGE},
        AccelCase{"PlainS", Qt::Key_S, Qt::NoModifier, MODE_CHARGE, MODE_CHARGE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysTest, CtrlSNeverSavesAModifiedDocument) {
    Start(/*edit_lock=*/0);
    const QString level = WriteLevel("level", 300);
    ASSERT_EQ(app_->OpenDocumentFile(level), CZephApp::OpenOutcome::Opened);
    world().scene.charges[0].x = 555;
    doc().SetModifiedFlag(true);
    QFile file(level);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    ModalScript none;
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(world().edit_mode, MODE_START);
    EXPECT_TRUE(doc().IsModified());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(KeysTest, ModeKeysDoNothingWhileLockedOrDuringARun) {
    Start(/*edit_lock=*/1);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(world().edit_mode, MODE_CHARGE);

    world().edit_lock = 0;
    Key(Qt::Key_F5);
    ASSERT_TRUE(world().run.flags.running);
    Key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(world().edit_mode, MODE_CHARGE);
    Key(Qt::Key_Escape);
}

TEST_F(KeysTest, F5StartsTheRunWithItsTimerAndEscStopsIt) {
    Start();
    Key(Qt::Key_F5);
    EXPECT_TRUE(world().run.flags.running);
    EXPECT_TRUE(world().run.flags.timer_active);
    EXPECT_TRUE(view()->RunTimerActive());
    // Ticks arrive every 50 ms and advance the clock.
    ASSERT_TRUE(WaitUntil([&] { return world().run.clock.elapsed > 0.0; }, 2000));

    Key(Qt::Key_Escape);
    EXPECT_FALSE(world().run.flags.running);
    EXPECT_FALSE(world().run.flags.timer_active);
    EXPECT_FALSE(view()->RunTimerActive());
}

TEST_F(KeysTest, SpaceTogglesTheRegionClickModeInRegionMode) {
    Start();
    world().edit_mode = MODE_REGION;
    Key(Qt::Key_Space);
    EXPECT_EQ(world().region_click_mode, REGION_CLICK_ADDS);
    Key(Qt::Key_Space);
    EXPECT_EQ(world().region_click_mode, REGION_CLICK_EDITS);
}

TEST_F(KeysTest, ArrowKeysSteerTheParticle) {
    Start();
    QTest::keyPress(frame()->windowHandle(), Qt::Key_Right);
    Settle();
    EXPECT_TRUE(world().run.held.Has(Arrow::Right));
    EXPECT_EQ(world().scene.particle.thrust_x, 12.0);
    QTest::keyPress(frame()->windowHandle(), Qt::Key_Up);
    Settle();
    EXPECT_EQ(world().scene.particle.thrust_x, 12.0 * 0.71);
    EXPECT_EQ(world().scene.particle.thrust_y, -12.0 * 0.71);
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Up);
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Right);
    Settle();
    EXPECT_FALSE(world().run.held.Has(Arrow::Right));
    EXPECT_FALSE(world().run.held.Has(Arrow::Up));
    EXPECT_EQ(world().scene.particle.thrust_x, 0.0);
}

TEST_F(KeysTest, ArrowKeysReachTheViewAfterALoneAlt) {
    Start();
    ASSERT_TRUE(view()->hasFocus());
    QTest::keyClick(frame()->windowHandle(), Qt::Key_Alt);
    Settle();
    // The lone Alt has put the menu bar in keyboard mode (it holds the focus now).
    EXPECT_TRUE(frame()->menuBar()->hasFocus());

    QTest::keyPress(frame()->windowHandle(), Qt::Key_Left);
    Settle();
    EXPECT_TRUE(world().run.held.Has(Arrow::Left));
    EXPECT_EQ(world().scene.particle.thrust_x, -12.0);
    EXPECT_TRUE(view()->hasFocus());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyRelease(frame()->windowHandle(), Qt::Key_Left);
    Settle();
    EXPECT_FALSE(world().run.held.Has(Arrow::Left));
}

TEST_F(KeysTest, AcceleratorsStayOutOfDialogs) {
    Start(/*edit_lock=*/0);
    // F5 in the About box is the dialog's key, not the game's.
    ModalScript script;
    script.Expect<QDialog>([this](QDialog* about) {
        QTest::keyClick(about, Qt::Key_F5);
        EXPECT_FALSE(world().run.flags.running);
        about->accept();
    });
    app_->OnCommand(ID_APP_ABOUT);
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(world().run.flags.running);
}

// QTest has no text for these keys: the events are sent as a platform would deliver them.
void LockKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(KeysTest, ScrollAndKanaLockPanesFollowTheirKeys) {
    Start();
    EXPECT_EQ(frame()->IndicatorPane(3)->text(), QString());
    LockKey(view(), Qt::Key_ScrollLock);
    ASSERT_TRUE(WaitUntil([&] {
        return frame()->IndicatorPane(3)->text() == QStringLiteral("SCRL");
    })) << frame()->IndicatorPane(3)->text().toStdString();
    LockKey(view(), Qt::Key_Kana_Lock);
    ASSERT_TRUE(WaitUntil([&] {
        return frame()->IndicatorPane(0)->text() == QString::fromUtf8("ｶﾅ");
    })) << frame()->IndicatorPane(0)->text().toStdString();
    LockKey(view(), Qt::Key_ScrollLock);
    ASSERT_TRUE(WaitUntil([&] { return frame()->IndicatorPane(3)->text() == QString(); }))
        << frame()->IndicatorPane(3)->text().toStdString();
    EXPECT_EQ(frame()->IndicatorPane(0)->text(), QString::fromUtf8("ｶﾅ"));
}

}  // namespace
}  // namespace zeph::test
