#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

#include "tests/app/modal_script.h"

namespace zeph::test {

// The texts of the labels that `window` shows.
inline QStringList ShownTexts(const QWidget* window) {
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisibleTo(window)) texts << label->text();
    }
    return texts;
}

// The button of `window` with `text`; nullptr when there is none.
inline QPushButton* ButtonNamed(const QWidget* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// A key pressed as the player would: it goes to the widget holding the window's focus.
inline void PressKey(QWidget* window, Qt::Key key) {
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(target, key);
}

// Runs `dialog` modally; `action` answers it once it is the active modal window.
template <class Dialog>
int ExecWith(Dialog& dialog, std::function<void(Dialog*)> action) {
    ModalScript script;
    script.Expect<Dialog>(std::move(action));
    const int result = dialog.exec();
    EXPECT_TRUE(script.Done());
    return result;
}

}  // namespace zeph::test
