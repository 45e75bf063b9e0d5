#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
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

// The keys of a dialog that ends a run, for the dialog and every widget it holds now: the arrow
// keys are the game's and never move the focus; Enter and Return call `enter` whatever holds the
// focus; F5 calls `f5`. Esc stays the dialog's reject.
void SetEndDialogKeys(QDialog* dialog, std::function<void()> enter, std::function<void()> f5);

// Where a dialog of outer size `dialog` stands so that the end of a run stays in view, all in
// screen pixels: beside `field` (right, else left) where the screen's `available` area has room;
// else over the field, vertically centred on it, at its left or right edge, whichever is farther
// from `particle` (the particle's last position), kept within the area.
QPoint EndDialogPlace(const QRect& field, const QPointF& particle, const QSize& dialog,
                      const QRect& available);

}  // namespace zeph
