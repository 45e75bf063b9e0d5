#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zeph {

// A level's note at its start, with its title as the heading: a tool window beside its parent
// (the main window), never modal and shown without taking the keys from the field. 閉じる and
// the close box hide it and emit `dismissed`, and so do Esc and Enter while it has the keyboard;
// the main window's end closes it without a word.
class NotePanel final : public QWidget {
    Q_OBJECT

  public:
    explicit NotePanel(QWidget* parent);

    // The title and note shown; the note's line breaks are kept.
    void SetNote(const QString& title, const QString& note);
    QString Title() const;
    QString Note() const;

    // Narrow enough to stand beside the field on a screen 1280 pixels wide.
    static constexpr int WIDTH = 260;

  signals:
    void dismissed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Dismiss();

    QLabel* title_;
    QLabel* note_;
    QPushButton* close_;
};

}  // namespace zeph
