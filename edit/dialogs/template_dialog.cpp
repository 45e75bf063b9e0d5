#include "edit/dialogs/template_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace zeph {

namespace {

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A caption, label or button text in the interface's language.
QString TranslatedTemplateText(std::string_view utf8) {
    const std::string source(utf8);
    return QCoreApplication::translate(DIALOG_TEXT_CONTEXT, source.c_str());
}

// a * b / c rounded to nearest, for the non-negative values of a layout.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product * 2 + c) / (2LL * c));
}

void RegisterSubstitutes(const QString& family) {
    if (QFont::substitutes(family).isEmpty()) {
        QFont::insertSubstitutions(family,
                                   {QStringLiteral("VL PGothic"), QStringLiteral("VL Gothic")});
    }
}

QWidget* MakeControl(const DialogControl& c, QWidget* parent) {
    const QString text = c.kind == ControlKind::Icon ? QString() : TranslatedTemplateText(c.text);
    switch (c.kind) {
        case ControlKind::DefaultButton:
        case ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.kind == ControlKind::DefaultButton);
            button->setFocusPolicy(Qt::StrongFocus);
            return button;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            edit->setFrame(true);
            return edit;
        }
        case ControlKind::Icon: {
            auto* icon = new QLabel(parent);
            icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return icon;
        }
        case ControlKind::Label:
            break;
    }
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The substitute font is wider than the one the templates were laid out with: a label whose
// text would be cut off by its box gets a slightly smaller font instead.
void FitLabelText(QLabel* label) {
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > label->width() &&
           font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

bool IsTabStop(const DialogControl& c) {
    return c.kind == ControlKind::DefaultButton || c.kind == ControlKind::Button ||
           c.kind == ControlKind::Edit;
}

}  // namespace

QFont DialogFont(const DialogTemplate& tmpl) {
    const QString family = ToQString(tmpl.font_family);
    RegisterSubstitutes(family);
    QFont font(family);
    font.setPointSize(tmpl.font_points);
    return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    return QRect(MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4),
                 MulDiv(cy, units.y, 8));
}

TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      tmpl_(tmpl) {
    const QFont font = DialogFont(tmpl);
    setFont(font);
    units_ = BaseUnitsOf(font);
    setWindowTitle(TranslatedTemplateText(tmpl.caption));
    setFixedSize(DialogUnitsToPixels(units_, 0, 0, tmpl.cx, tmpl.cy).size());

    QWidget* previous_stop = nullptr;
    for (const DialogControl& c : tmpl.controls) {
        QWidget* widget = MakeControl(c, this);
        widget->setGeometry(DialogUnitsToPixels(units_, c.x, c.y, c.cx, c.cy));
        if (c.kind == ControlKind::Label) FitLabelText(static_cast<QLabel*>(widget));
        if (c.kind == ControlKind::Icon && c.text == "128") {
            const QIcon icon = QApplication::windowIcon();
            if (!icon.isNull())
                static_cast<QLabel*>(widget)->setPixmap(icon.pixmap(widget->size()));
        }
        if (c.id != IDC_STATIC) by_id_[c.id] = widget;
        controls_.push_back(widget);
        if (IsTabStop(c)) {
            if (previous_stop != nullptr) setTabOrder(previous_stop, widget);
            previous_stop = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (c.id == IDOK) connect(button, &QPushButton::clicked, this, &QDialog::accept);
            if (c.id == IDCANCEL) connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
    }
}

QWidget* TemplateDialog::Control(int id) const {
    const auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

QLineEdit* TemplateDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QPushButton* TemplateDialog::Button(int id) const {
    return qobject_cast<QPushButton*>(Control(id));
}

void TemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (!IsTabStop(tmpl_.controls[i])) continue;
        QWidget* first = controls_[i];
        first->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(first)) {
            // All of it, from the end back to the start, where the cursor stays: a text longer
            // than the input shows its beginning.
            const int length = static_cast<int>(edit->text().size());
            edit->setSelection(length, -length);
        }
        break;
    }
}

}  // namespace zeph
