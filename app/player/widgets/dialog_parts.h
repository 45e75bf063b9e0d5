#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace zeph {

// Pieces shared by the player's dialogs. Every font is the application's; a heading is the same
// family, larger and bold.

// A label showing `text` as plain text (titles may hold '<' or '&').
QLabel* TextLabel(const QString& text, QWidget* parent);

// A label in the application's font scaled by `scale`, bold.
QLabel* HeadingLabel(const QString& text, double scale, QWidget* parent);

// Simulated seconds as the player's window shows them ("6.5942秒", "6.5942 s"): the number as
// SecondsText writes it, the unit in the interface's language.
QString ShownSeconds(double seconds);

// A row of buttons, right-aligned, in the order added; returns the row for AddButton.
QBoxLayout* AddButtonRow(QBoxLayout* layout);
QPushButton* AddButton(QBoxLayout* row, const QString& text, QWidget* parent);

}  // namespace zeph
