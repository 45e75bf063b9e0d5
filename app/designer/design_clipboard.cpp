/*
 * Carries charges and regions through the system clipboard as level JSON text. Copying writes the
 * selected objects as a small level of their own; pasting parses and checks the text in a separate
 * world and hands the document only a scene that passed each step. The outcome of a paste is told
 * in the status bar, and the edit status goes back to the caller.
 */
#include "app/designer/design_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QStringList>

#include "edit/design/design_edits.h"
#include "edit/json/import_check.h"
#include "edit/json/json.h"
#include "edit/json/level_json.h"
#include "model/scene_file.h"
#include "model/world.h"

namespace zeph {

namespace {

// Milliseconds a message stays in the status bar.
constexpr int MESSAGE_MS = 10000;

// Other kinds of object are not copied, so a selection of those alone counts as nothing to copy.
bool HoldsObjects(const Selection& selection) {
    for (const ObjectRef ref : selection) {
        if (ref.kind == ObjectKind::Charge || ref.kind == ObjectKind::Region) return true;
    }
    return false;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// Everything but the charges and regions is kept from the scene. The chosen ones are packed from
// slot 0: charges from slots 2 and 5 land in 0 and 1.
std::string SelectionJson(const Scene& scene, const Selection& selection) {
    Scene copied = scene;
    copied.charges = {};
    copied.regions = {};
    int charges = 0;
    int regions = 0;
    for (const ObjectRef ref : UsedPart(scene, selection)) {
        if (ref.kind == ObjectKind::Charge) copied.charges[charges++] = scene.charges[ref.index];
        if (ref.kind == ObjectKind::Region) copied.regions[regions++] = scene.regions[ref.index];
    }
    return LevelToJson(copied, LEVEL_FORMAT_VERSION, 0, JsonForm::Short);
}

// Each failing step returns with `refusal` set and `objects` empty, which is how PasteText tells a
// refusal.
PastedLevel ReadPastedLevel(std::string_view text) {
    PastedLevel pasted;
    const JsonParseResult parsed = ParseJson(text);
    if (!parsed.value) {
        pasted.refusal = parsed.error;
        return pasted;
    }
    const auto world = MakeWorld();
    DerivedMembers derived;
    if (const auto error = LevelFromJson(*parsed.value, world->scene, &derived)) {
        pasted.refusal = *error;
        return pasted;
    }
    ImportRules rules;
    rules.derived_charge_radius = derived.charge_radius;
    ImportCheck check = CheckImport(world->scene, rules);
    if (check.refusal) {
        pasted.refusal = *check.refusal;
        return pasted;
    }
    // Writing the scene as file contents and reading it back gives the objects the values that a
    // saved level would hold.
    OpenResult stored = ReadContents(WriteContents(world->scene, {}));
    if (!stored.level) {
        pasted.refusal = stored.error;
        return pasted;
    }
    pasted.objects = stored.level->scene;
    pasted.warnings = std::move(check.warnings);
    return pasted;
}

DesignClipboard::DesignClipboard(DesignDocument& document, QStatusBar& status, QObject* parent)
    : QObject(parent), document_(document), status_(status) {}

void DesignClipboard::Say(const QString& text) { status_.showMessage(text, MESSAGE_MS); }

bool DesignClipboard::Copy() {
    const Selection& selection = document_.CurrentSelection();
    if (!HoldsObjects(selection)) return false;
    QGuiApplication::clipboard()->setText(Text(SelectionJson(document_.GetScene(), selection)));
    return true;
}

// Copying comes first, so nothing is deleted unless the text was handed to the clipboard.
bool DesignClipboard::Cut() {
    if (!Copy()) return false;
    return document_.Delete() == EditStatus::Done;
}

EditStatus DesignClipboard::Paste() { return PasteText(QGuiApplication::clipboard()->text()); }

EditStatus DesignClipboard::PasteText(const QString& text) {
    const PastedLevel pasted = ReadPastedLevel(text.toStdString());
    if (!pasted.objects) {
        Say(tr("貼り付けられません: %1").arg(Text(pasted.refusal)));
        return EditStatus::Unchanged;
    }
    const EditStatus status = document_.Paste(*pasted.objects);
    switch (status) {
        case EditStatus::ChargesFull:
            Say(tr("電荷は %1 個までです。貼り付ける電荷が入りきりません。").arg(MAX_CHARGES));
            break;
        case EditStatus::RegionsFull:
            Say(tr("磁界は %1 個までです。貼り付ける磁界が入りきりません。").arg(MAX_REGIONS));
            break;
        case EditStatus::Done:
            if (!pasted.warnings.empty()) {
                QStringList warnings;
                for (const std::string& warning : pasted.warnings) warnings << Text(warning);
                Say(tr("貼り付けました。注意: %1").arg(warnings.join(QStringLiteral("; "))));
            }
            break;
        case EditStatus::Unchanged:
            // A running test can also leave the document unchanged, and then the message about an
            // empty paste would give the wrong reason.
            if (!document_.TestRunning()) Say(tr("貼り付ける電荷も磁界もありません。"));
            break;
        case EditStatus::InvalidValue:
            break;
    }
    return status;
}

}  // namespace zeph
