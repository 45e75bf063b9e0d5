/*
 * Turns key events into commands before the widgets see them. The filter first discards repeat
 * deliveries of an event on its way up the parents, then feeds presses to the lock indicators, and
 * only then asks whether the main window is the target. What remains is either an arrow key to
 * pass from the menu bar to the view or a key to look up as a command.
 */
#include "app/classic/keyboard_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>
#include <utility>

#include "app/classic/virtual_keys.h"
#include "resources/accelerators_128.h"

namespace zeph {

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

// A key event travels from its window's focus widget up through the parents; only its first
// receiver counts (the window itself when nothing in it has the focus).
bool IsFirstReceiver(const QWidget* receiver) {
    // A keyboard grabber receives the keys whatever has the focus.
    if (QWidget* grabber = QWidget::keyboardGrabber()) return receiver == grabber;
    const QWidget* focus = receiver->window()->focusWidget();
    return focus != nullptr ? receiver == focus : receiver->isWindow();
}

}  // namespace

KeyboardFilter::KeyboardFilter(QWidget* main_window, QWidget* view,
                               std::function<void(int)> run_command, QObject* parent)
    : QObject(parent),
      main_window_(main_window),
      view_(view),
      run_command_(std::move(run_command)) {}

int KeyboardFilter::AcceleratorCommand(const QKeyEvent& key) const {
    const std::uint32_t vk = VirtualKeyOf(key.key());
    const std::uint32_t modifiers = AcceleratorModifiersOf(key.modifiers());
    // The fixed table goes first, so an extra key cannot replace one of its entries; 0 means no
    // match.
    if (const int command = FindAccelerator(vk, modifiers)) return command;
    for (const Accelerator& a : extra_) {
        if (a.key == vk && a.modifiers == modifiers) return a.command;
    }
    return 0;
}

bool KeyboardFilter::AimedAtMainWindow(const QWidget* receiver) const {
    return receiver->window() == main_window_ && QApplication::activePopupWidget() == nullptr &&
           QApplication::activeModalWidget() == nullptr;
}

bool KeyboardFilter::HandleArrowInMenuBar(QWidget* receiver, QKeyEvent* key) {
    if (qobject_cast<QMenuBar*>(receiver) == nullptr || !IsArrow(key->key())) return false;
    // Leaving the menu bar ends its keyboard mode; the key then goes where it belongs.
    view_->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                   key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                   key->isAutoRepeat(), key->count());
    // If the filter is installed on the application, the copy passes through it again, now with
    // the view as receiver instead of the menu bar.
    QApplication::sendEvent(view_, &copy);
    return true;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease) {
        return false;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    // Without this test a press that travels through two widgets would be tracked twice and flip a
    // lock back.
    if (receiver == nullptr || !IsFirstReceiver(receiver)) return false;
    auto* key = static_cast<QKeyEvent*>(event);

    // Tracked before the target is checked, so presses in dialogs and popups count too.
    if (type == QEvent::KeyPress) indicators_.TrackKeyPress(key->key());
    if (!AimedAtMainWindow(receiver)) return false;

    if (type == QEvent::KeyRelease) return HandleArrowInMenuBar(receiver, key);
    if (type == QEvent::ShortcutOverride) {
        if (IsArrow(key->key()) || AcceleratorCommand(*key) == 0) return false;
        // An accepted override makes Qt deliver the key as a KeyPress instead of using it for a
        // shortcut; the command runs then.
        key->accept();
        return true;
    }
    if (HandleArrowInMenuBar(receiver, key)) return true;
    const int command = AcceleratorCommand(*key);
    if (command == 0) return false;
    run_command_(command);
    return true;
}

}  // namespace zeph
