#include "app/player/run_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <vector>

namespace zeph {
namespace {

// A main window with a child holding the focus, a second window standing for a dialog, and the
// run keys handed over.
struct RunKeysTest : testing::Test {
    QWidget main;
    QWidget* child = new QWidget(&main);
    QWidget dialog;
    std::vector<RunKey> keys;
    RunKeys run_keys{&main, [this](RunKey key) { keys.push_back(key); }};

    // True when the key reached `to` past the filter.
    bool Send(QWidget* to, QEvent::Type type, int key, bool repeat = false,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        event.ignore();
        struct Seen : QObject {
            bool seen = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) seen = true;
                return false;
            }
        } seen;
        to->installEventFilter(&seen);
        QApplication::sendEvent(to, &event);
        to->removeEventFilter(&seen);
        return seen.seen;
    }
};

// The arrows held are tracked in every window, a repeat changes nothing, and they go on to where
// they were sent.
TEST_F(RunKeysTest, TracksTheArrowsHeldInEveryWindow) {
    EXPECT_TRUE(Send(child, QEvent::KeyPress, Qt::Key_Right));
    EXPECT_TRUE(Send(&dialog, QEvent::KeyPress, Qt::Key_Up));
    EXPECT_EQ(run_keys.held(), Arrow::Right | Arrow::Up);
    // An auto-repeat comes as a release and a press with the key still down.
    Send(child, QEvent::KeyRelease, Qt::Key_Right, true);
    EXPECT_EQ(run_keys.held(), Arrow::Right | Arrow::Up);
    Send(&dialog, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(run_keys.held(), Arrows(Arrow::Up));
    Send(child, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_TRUE(run_keys.held().empty());
    EXPECT_TRUE(keys.empty());

    // Held while another application takes the keyboard: its release goes there.
    Send(child, QEvent::KeyPress, Qt::Key_Left);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_TRUE(run_keys.held().empty());
}

// The run keys of the main window are taken; elsewhere, or with a modifier, they are not. Held
// down, '.' steps on and P pauses once.
TEST_F(RunKeysTest, TakesTheRunKeysOfTheMainWindowOnly) {
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_P));
    EXPECT_FALSE(Send(&main, QEvent::KeyPress, Qt::Key_Pause));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_Period));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_Period, true));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_P, true));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_2));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_4, false, Qt::KeypadModifier));
    EXPECT_FALSE(Send(child, QEvent::KeyPress, Qt::Key_1));
    EXPECT_EQ(keys,
              (std::vector<RunKey>{RunKey::Pause, RunKey::Pause, RunKey::Step, RunKey::Step,
                                   RunKey::HalfSpeed, RunKey::QuarterSpeed, RunKey::FullSpeed}));
    keys.clear();
    EXPECT_TRUE(Send(&dialog, QEvent::KeyPress, Qt::Key_P));
    EXPECT_TRUE(Send(child, QEvent::KeyPress, Qt::Key_P, false, Qt::ControlModifier));
    EXPECT_TRUE(Send(child, QEvent::KeyPress, Qt::Key_3));
    EXPECT_TRUE(Send(child, QEvent::KeyRelease, Qt::Key_P));
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace zeph
