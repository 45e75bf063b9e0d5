#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "edit/design/design_document.h"

class QFormLayout;
class QLabel;
class QLineEdit;

namespace zeph {

// The selection's values, one field per property the selected objects have: the value they all
// hold, or empty when they differ. A field typed into is applied on Enter or when it loses the
// focus, through the document's check: one undo step, or the check's message and the shown value
// back.
class PropertiesPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit PropertiesPanel(DesignDocument& document, QWidget* parent = nullptr);

    // The selection or the scene changed.
    void Refresh();

    QLineEdit* Field(Property property) const;

    // Shows a refusal of a value entered (by default a message box).
    std::function<void(const QString&)> on_refused;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Apply(Property property);
    void Retranslate();

    DesignDocument& document_;
    QFormLayout* form_;
    QLabel* empty_;
    std::array<QLabel*, std::size(ALL_PROPERTIES)> labels_{};
    std::array<QLineEdit*, std::size(ALL_PROPERTIES)> fields_{};
    bool applying_ = false;
};

// The message of a refused value, translated.
QString RefusalText(Property property, const ValueCheck& check);

}  // namespace zeph
