#pragma once

#include <QToolButton>
#include <QWidget>
#include <optional>

#include "edit/design/design_document.h"

class QButtonGroup;

namespace zeph {

// The MIME type of an object dragged from the palette onto the field: its PaletteItem as text.
inline constexpr const char* PALETTE_MIME_TYPE = "application/x-zeph-palette-item";

// The palette's tools: select (the default) and the three objects placed by a click on the
// field; each object's button can also be dragged onto the field.
class PalettePanel final : public QWidget {
    Q_OBJECT

  public:
    explicit PalettePanel(QWidget* parent = nullptr);

    // nullopt: the select tool.
    std::optional<PaletteItem> Tool() const;
    void SelectTool();

    static std::optional<PaletteItem> ItemOfMime(const QByteArray& data);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    QButtonGroup* group_;
    QToolButton* select_;
    QToolButton* positive_;
    QToolButton* negative_;
    QToolButton* region_;
};

}  // namespace zeph
