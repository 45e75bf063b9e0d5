/*
 * Shows a level's title and note in a small window and reports when the user puts it away. The
 * labels and the button are built once, and SetNote refills them for each level. The button and
 * the keys go through Dismiss and the window's own close box through closeEvent, so either way
 * `dismissed` is emitted once.
 */
#include "app/player/widgets/note_panel.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/player/widgets/dialog_parts.h"

namespace zeph {

NotePanel::NotePanel(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setWindowTitle(tr("レベルの説明"));
    auto* layout = new QVBoxLayout(this);
    title_ = HeadingLabel(QString(), 1.2, this);
    title_->setWordWrap(true);
    note_ = TextLabel(QString(), this);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(title_);
    layout->addWidget(note_, 1);
    close_ = AddButton(AddButtonRow(layout), tr("閉じる"), this);
    close_->setObjectName(QStringLiteral("close"));
    // The button never takes the focus, so Enter and Esc reach the panel's keyPressEvent.
    close_->setFocusPolicy(Qt::NoFocus);
    connect(close_, &QPushButton::clicked, this, &NotePanel::Dismiss);
    setFixedWidth(WIDTH);
}

void NotePanel::SetNote(const QString& title, const QString& note) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    note_->setText(note);
    // The width is fixed, so this fits the height to the new text.
    adjustSize();
}

QString NotePanel::Title() const { return title_->text(); }

QString NotePanel::Note() const { return note_->text(); }

void NotePanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Dismiss();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void NotePanel::Dismiss() {
    hide();
    emit dismissed();
}

void NotePanel::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The close box, and not the main window's end taking its tool windows with it.
    if (event->spontaneous()) emit dismissed();
}

void NotePanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The title and note are left alone: their text comes from SetNote, not from tr.
        setWindowTitle(tr("レベルの説明"));
        close_->setText(tr("閉じる"));
    }
    QWidget::changeEvent(event);
}

}  // namespace zeph
