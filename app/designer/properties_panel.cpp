/*
 * Shows the values of the selected objects and passes edits on to the document. One table fixes
 * the order of the fields, and its index is shared by the labels, the line edits and the form's
 * rows. Refresh() pulls the values from the document; a finished edit goes through Apply() to
 * SetProperty(), and a refused one is reported and the document's value pulled again. Each field's
 * modified flag tells typed text from text the panel has set.
 */
#include "app/designer/properties_panel.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/classic/message_box.h"
#include "app/classic/translated_text.h"
#include "edit/dialog_number.h"

namespace zeph {

namespace {

struct PropertyField {
    Property property;
    const char* object_name;
};

// Entry i is row i of the form, labels_[i] and fields_[i]: X is 0 and Thrust is 10. Moving an
// entry moves its row on screen.
constexpr PropertyField PROPERTY_FIELDS[] = {
    {Property::X, "propertiesX"},
    {Property::Y, "propertiesY"},
    {Property::ChargeValue, "propertiesCharge"},
    {Property::RegionStrength, "propertiesStrength"},
    {Property::RegionRadius, "propertiesRadius"},
    {Property::GoalRadius, "propertiesGoalRadius"},
    {Property::LaunchVx, "propertiesVx"},
    {Property::LaunchVy, "propertiesVy"},
    {Property::ParticleCharge, "propertiesParticleCharge"},
    {Property::DragPercent, "propertiesDrag"},
    {Property::Thrust, "propertiesThrust"},
};
// The member arrays are sized by ALL_PROPERTIES while the loops run over this table, so a longer
// table would run past their end and a shorter one would leave null fields. Only the lengths are
// compared, so each property still has to be listed once by hand.
static_assert(std::size(PROPERTY_FIELDS) == std::size(ALL_PROPERTIES));

std::size_t IndexOf(Property property) {
    for (std::size_t i = 0; i < std::size(PROPERTY_FIELDS); ++i) {
        if (PROPERTY_FIELDS[i].property == property) return i;
    }
    return 0;
}

QString LabelOf(Property property) {
    switch (property) {
        case Property::X:
            return PropertiesPanel::tr("x");
        case Property::Y:
            return PropertiesPanel::tr("y");
        case Property::ChargeValue:
            return PropertiesPanel::tr("電荷");
        case Property::RegionStrength:
            return PropertiesPanel::tr("磁界の強さ");
        case Property::RegionRadius:
            return PropertiesPanel::tr("半径");
        case Property::GoalRadius:
            return PropertiesPanel::tr("ゴールの半径");
        case Property::LaunchVx:
            return PropertiesPanel::tr("初速 vx");
        case Property::LaunchVy:
            return PropertiesPanel::tr("初速 vy");
        case Property::ParticleCharge:
            return PropertiesPanel::tr("粒子の電荷");
        case Property::DragPercent:
            return PropertiesPanel::tr("抵抗 %");
        case Property::Thrust:
            return PropertiesPanel::tr("推力");
    }
    return {};
}

QString ShownValue(double value) { return QString::fromStdString(FormatDialogNumber(value)); }

}  // namespace

// A text that is no number has a fixed message. Any other refusal is worded as out of range, with
// the property's minimum and maximum written in the same number form as the fields.
QString RefusalText(Property property, const ValueCheck& check) {
    if (check.message == NOT_A_NUMBER_MESSAGE) {
        return TranslatedText(DIALOG_NUMBER_TEXT_CONTEXT, NOT_A_NUMBER_MESSAGE);
    }
    const InputRange range = RangeOf(property);
    return FillPattern(TranslatedText(DIALOG_NUMBER_TEXT_CONTEXT, RANGE_MESSAGE_PATTERN),
                       {ShownValue(range.minimum), ShownValue(range.maximum)});
}

PropertiesPanel::PropertiesPanel(DesignDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    auto* outer = new QVBoxLayout(this);
    empty_ = new QLabel(this);
    empty_->setWordWrap(true);
    outer->addWidget(empty_);
    form_ = new QFormLayout;
    outer->addLayout(form_);
    outer->addStretch(1);
    for (std::size_t i = 0; i < std::size(PROPERTY_FIELDS); ++i) {
        const Property property = PROPERTY_FIELDS[i].property;
        labels_[i] = new QLabel(this);
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QString::fromLatin1(PROPERTY_FIELDS[i].object_name));
        if (IsReadOnly(property)) {
            // Shown as a value to read, not a field to type into.
            fields_[i]->setReadOnly(true);
            fields_[i]->setFrame(false);
            fields_[i]->setFocusPolicy(Qt::NoFocus);
        }
        form_->addRow(labels_[i], fields_[i]);
        // This signal comes on Enter and again when the focus leaves, whether or not anything was
        // typed; Apply() sorts out which of them count.
        connect(fields_[i], &QLineEdit::editingFinished, this,
                [this, property] { Apply(property); });
    }
    on_refused = [this](const QString& text) { ShowMessageBox(this, text, MessageIcon::Warning); };
    Retranslate();
    Refresh();
}

QLineEdit* PropertiesPanel::Field(Property property) const { return fields_[IndexOf(property)]; }

void PropertiesPanel::Refresh() {
    const Selection& selection = document_.CurrentSelection();
    const std::vector<Property> shown = PropertiesOf(UsedPart(document_.GetScene(), selection));
    empty_->setVisible(shown.empty());
    for (std::size_t i = 0; i < std::size(PROPERTY_FIELDS); ++i) {
        const Property property = PROPERTY_FIELDS[i].property;
        const bool has = std::find(shown.begin(), shown.end(), property) != shown.end();
        // The row number equals the table index because the constructor adds one row per entry, in
        // order. A hidden row keeps its old text, which is replaced before it is shown again.
        form_->setRowVisible(static_cast<int>(i), has);
        if (!has) continue;
        const std::optional<double> value = SharedValue(document_.GetScene(), selection, property);
        // Selected objects holding 3 and 5 share no value: the field is then emptied and the
        // placeholder says that they differ.
        fields_[i]->setText(value ? ShownValue(*value) : QString());
        fields_[i]->setPlaceholderText(value ? QString() : tr("（いろいろ）"));
        // Unmodified text is not applied, so merely passing through an empty field of differing
        // values does not send its empty text to the document.
        fields_[i]->setModified(false);
    }
}

void PropertiesPanel::Apply(Property property) {
    QLineEdit* field = Field(property);
    // A message box shown for a refusal takes the focus, which can make the field signal again
    // while this call is still under way; applying_ turns that second call away.
    if (applying_ || IsReadOnly(property) || !field->isModified()) return;
    applying_ = true;
    // Cleared before the value is handed over, so that the focus leaving after Enter does not
    // apply the same entry twice and cost a second undo step.
    field->setModified(false);
    const ValueCheck check = document_.SetProperty(property, field->text().toStdString());
    if (!check.value) {
        if (on_refused) on_refused(RefusalText(property, check));
        // Refresh() puts the document's value back first; selecting it afterwards lets the next
        // typing replace it whole.
        Refresh();
        field->setFocus();
        field->selectAll();
    }
    applying_ = false;
}

void PropertiesPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void PropertiesPanel::Retranslate() {
    empty_->setText(tr("何も選択されていません。"));
    for (std::size_t i = 0; i < std::size(PROPERTY_FIELDS); ++i) {
        labels_[i]->setText(LabelOf(PROPERTY_FIELDS[i].property));
    }
}

}  // namespace zeph
