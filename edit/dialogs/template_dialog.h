#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <map>
#include <vector>

#include "resources/dialog_templates.h"

class QLineEdit;
class QPushButton;
class QShowEvent;

namespace zeph {

// The dialog font of a template. "ＭＳ Ｐゴシック" is not on the system; it is substituted by
// VL PGothic, then VL Gothic.
QFont DialogFont(const DialogTemplate& tmpl);

// Pixels per 4 horizontal and per 8 vertical dialog units: the font's average width of the
// Latin letters, rounded, and its line height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// A rectangle in dialog units as client pixels (each coordinate rounded to nearest).
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);

// A modal dialog laid out from a template: fixed client size, caption, close box, the template
// font, every control at its converted place, tab order = template order, the first tab stop
// focused on showing (an input then has all its text selected, the cursor at its start).
// Button IDOK calls accept(), IDCANCEL reject(); Esc and the close box reject. Centred over its
// parent when shown.
class TemplateDialog : public QDialog {
    Q_OBJECT

  public:
    TemplateDialog(const DialogTemplate& tmpl, QWidget* parent);

    const DialogTemplate& Template() const { return tmpl_; }
    DialogBaseUnits BaseUnits() const { return units_; }

    // The controls in template order.
    const std::vector<QWidget*>& Controls() const { return controls_; }
    // By control id; nullptr when there is none (IDC_STATIC controls have no id).
    QWidget* Control(int id) const;
    QLineEdit* Edit(int id) const;
    QPushButton* Button(int id) const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    const DialogTemplate& tmpl_;
    DialogBaseUnits units_;
    std::vector<QWidget*> controls_;
    std::map<int, QWidget*> by_id_;
};

}  // namespace zeph
