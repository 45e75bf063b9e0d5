/*
 * Lays out the result of a cleared run from top to bottom, with lines that depend on the report,
 * and then the buttons. The buttons, the key callbacks and reject() all end in Finish, which
 * stores the choice and closes the dialog. A caller therefore reads choice() once the dialog has
 * closed.
 */
#include "app/player/widgets/clear_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/player/widgets/dialog_parts.h"
#include "app/player/widgets/medal_disc.h"

namespace zeph {

namespace {

// The record line's colour: the marker's orange, darkened to read as text on the dialog.
const QColor RECORD_COLOUR(0xC0, 0x50, 0x00);

}  // namespace

// The stretches at both ends keep the disc and text pairs centred. The diameter is one and a half
// times the font height, multiplied before dividing because these are integers: a height of 15
// gives 45 / 2 = 22.
void ClearDialog::AddMedalRow(const ClearReport& report, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const int diameter = QFontMetrics(font()).height() * 3 / 2;
    const auto medal = [&](Medal shown, const QString& text) {
        row->addWidget(new MedalDisc(shown, diameter, this));
        row->addWidget(TextLabel(text.arg(MedalText(shown)), this));
    };
    if (report.run_medal != Medal::None) medal(report.run_medal, tr("今回: %1"));
    if (report.medal != Medal::None) {
        // The leading stretch is already one item, so a count above 1 means that this run's medal
        // stands in the row and needs a gap after it.
        if (row->count() > 1) row->addSpacing(diameter);
        medal(report.medal, tr("ベスト: %1"));
    }
    row->addStretch(1);
    layout->addLayout(row);
}

ClearDialog::ClearDialog(const ClearReport& report, QWidget* parent, Run run) : QDialog(parent) {
    setWindowTitle(tr("Clear!"));
    auto* layout = new QVBoxLayout(this);
    const auto centred = [layout](QWidget* widget) {
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    };
    centred(HeadingLabel(tr("Clear!"), 2.0, this));
    centred(TextLabel(tr("タイム %1").arg(ShownSeconds(report.time)), this));
    if (report.par) centred(TextLabel(tr("パー %1").arg(ShownSeconds(*report.par)), this));
    // Exactly one of these lines appears, and a test run is asked about first, so it wins over a
    // watched one.
    if (run == Run::Test) {
        centred(TextLabel(tr("テストプレイです（記録されません）"), this));
    } else if (report.watched) {
        centred(TextLabel(tr("再生した走りです（記録されません）"), this));
    } else {
        centred(TextLabel(report.previous_best
                              ? tr("これまでのベスト %1").arg(ShownSeconds(*report.previous_best))
                              : tr("初めてのクリア"),
                          this));
    }
    if (report.record()) {
        QLabel* record = HeadingLabel(tr("新記録!"), 1.25, this);
        // Starting from the label's own palette keeps its other colours; only the text colour
        // changes.
        QPalette palette = record->palette();
        palette.setColor(QPalette::WindowText, RECORD_COLOUR);
        record->setPalette(palette);
        centred(record);
    }
    // A watched run shows no medals at all, not even the level's best.
    if (!report.watched) AddMedalRow(report, layout);
    if (report.touched_red) {
        centred(TextLabel(tr("同時に赤い電荷にも触れました（クリアです）"), this));
    }
    if (report.hinted && !report.watched) {
        centred(TextLabel(tr("ヒントを見た走りです（メダルは銅まで）"), this));
    }
    // This is independent of the hint line above: a run that used both shows both.
    if (report.assisted && !report.watched) {
        centred(TextLabel(tr("コマ送りかスローを使った走りです（メダルは銅まで）"), this));
    }
    layout->addSpacing(QFontMetrics(font()).height() / 2);

    QBoxLayout* buttons = AddButtonRow(layout);
    QPushButton* next = AddButton(buttons, tr("次へ"), this);
    QPushButton* again = AddButton(buttons, tr("もう一度"), this);
    QPushButton* close = AddButton(buttons, tr("閉じる"), this);
    connect(next, &QPushButton::clicked, this, [this] { Finish(Choice::Next); });
    connect(again, &QPushButton::clicked, this, [this] { Finish(Choice::Again); });
    connect(close, &QPushButton::clicked, this, [this] { Finish(Choice::Close); });
    const Choice preferred = DefaultChoice(report);
    QPushButton* shown_default = preferred == Choice::Next    ? next
                                 : preferred == Choice::Close ? close
                                                              : again;
    next->setVisible(report.has_next);
    shown_default->setDefault(true);
    shown_default->setFocus();
    // The callbacks run after the constructor has returned, so they hold `preferred` by value.
    SetEndDialogKeys(
        this, [this, preferred] { Finish(preferred); }, [this] { Finish(Choice::Again); });
    // Wide enough that the heading does not crowd the buttons.
    layout->addStrut(QFontMetrics(font()).height() * 18);
    // The dialog follows its layout's size and cannot be resized by hand; with a font height of 16
    // the strut keeps the layout at least 18 * 16 = 288 pixels wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Next is returned only with has_next, so the hidden button never becomes the default or takes the
// focus.
ClearDialog::Choice ClearDialog::DefaultChoice(const ClearReport& report) {
    if (report.has_next) return Choice::Next;
    return report.watched ? Choice::Close : Choice::Again;
}

// QDialog sends Esc and the close box here; without the override they would close the dialog
// without passing through Finish.
void ClearDialog::reject() { Finish(Choice::Close); }

// The choice is stored before done(), which emits the finishing signals. Next and Again both give
// Accepted, so the result code alone cannot tell them apart.
void ClearDialog::Finish(Choice choice) {
    choice_ = choice;
    // done() closes without calling reject() again.
    done(choice == Choice::Close ? Rejected : Accepted);
}

}  // namespace zeph
