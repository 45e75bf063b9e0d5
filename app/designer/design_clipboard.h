#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/design/design_document.h"
#include "model/scene.h"

class QStatusBar;

namespace zeph {

// The selection as the short JSON level document that zeph-cli import reads: the level's particle
// and goal, and the selected charges and regions alone, in the slots from 0 in their order.
std::string SelectionJson(const Scene& scene, const Selection& selection);

// A JSON level document read for placing, as import reads it: `objects` holds its charges and
// regions as a level file stores them, or `refusal` says why nothing can be placed (the reader's
// error or the check's refusal); `warnings` are the check's.
struct PastedLevel {
    std::optional<Scene> objects;
    std::string refusal;
    std::vector<std::string> warnings;
};
PastedLevel ReadPastedLevel(std::string_view text);

// Copy, cut and paste of the document's selection through the system clipboard, as text.
// What is refused or warned of is said in the status bar; a refusal changes nothing.
class DesignClipboard final : public QObject {
    Q_OBJECT

  public:
    DesignClipboard(DesignDocument& document, QStatusBar& status, QObject* parent = nullptr);

    // False when the selection holds no charge or region.
    bool Copy();
    bool Cut();
    // The clipboard's text placed (PasteText).
    EditStatus Paste();
    // The document's charges and regions placed offset and selected as one step; Unchanged on a
    // refusal of the text, ChargesFull or RegionsFull when they do not fit.
    EditStatus PasteText(const QString& text);

  private:
    void Say(const QString& text);

    DesignDocument& document_;
    QStatusBar& status_;
};

}  // namespace zeph
