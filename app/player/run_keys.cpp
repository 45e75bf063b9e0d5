/*
 * Sorts the key events of the whole application into arrows, which update the held state and
 * travel on to their receiver, and run keys, which are consumed and passed to the callback. The
 * arrows are handled before the checks on window, popup and modal dialog, so they are tracked even
 * while those hold the run keys back. The application object must exist from construction to
 * destruction.
 */
#include "app/player/run_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <optional>
#include <utility>

namespace zeph {

namespace {

std::optional<Arrow> ArrowOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return Arrow::Left;
        case Qt::Key_Up:
            return Arrow::Up;
        case Qt::Key_Right:
            return Arrow::Right;
        case Qt::Key_Down:
            return Arrow::Down;
        default:
            return std::nullopt;
    }
}

std::optional<RunKey> RunKeyOf(const QKeyEvent& key) {
    // The keypad flag is masked out so that 1, 2 and 4 on the number pad count too; Ctrl+P or
    // Shift+1 still gives nullopt.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (key.key()) {
        case Qt::Key_P:
        case Qt::Key_Pause:
            return RunKey::Pause;
        case Qt::Key_Period:
            return RunKey::Step;
        case Qt::Key_1:
            return RunKey::FullSpeed;
        case Qt::Key_2:
            return RunKey::HalfSpeed;
        case Qt::Key_4:
            return RunKey::QuarterSpeed;
        default:
            return std::nullopt;
    }
}

}  // namespace

RunKeys::RunKeys(QWidget* main_window, std::function<void(RunKey)> on_key, QObject* parent)
    : QObject(parent), main_window_(main_window), on_key_(std::move(on_key)) {
    qApp->installEventFilter(this);
}

RunKeys::~RunKeys() { qApp->removeEventFilter(this); }

bool RunKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The releases of keys let go in another application's window never come.
    if (type == QEvent::ApplicationDeactivate) held_ = {};
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key event may travel through several receivers: setting the same state again is harmless.
    if (const std::optional<Arrow> arrow = ArrowOfKey(key->key())) {
        // Some platforms send release and press pairs while a key is held; taking those repeats
        // would make the arrow flicker.
        if (!key->isAutoRepeat()) held_.Set(*arrow, type == QEvent::KeyPress);
        return false;
    }
    if (type != QEvent::KeyPress) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    // Qt offers a key to the QWindow before the widget; the cast gives null there, so that pass
    // does not act.
    if (receiver == nullptr || receiver->window() != main_window_ ||
        QApplication::activePopupWidget() != nullptr ||
        QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    const std::optional<RunKey> run_key = RunKeyOf(*key);
    if (!run_key) return false;
    // Held down, '.' steps on; the other keys act once.
    if (!key->isAutoRepeat() || *run_key == RunKey::Step) on_key_(*run_key);
    // Taken: it travels on to no parent.
    key->accept();
    // Repeats of P, 1, 2 and 4 end here too, though on_key_ was not called.
    return true;
}

}  // namespace zeph
