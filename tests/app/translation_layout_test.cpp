// The dialogs laid out from fixed templates keep their Japanese layout in English: every
// translated label and button text fits its control at the dialog's own font, VL Gothic.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <string>

#include "app/shell/language.h"
#include "edit/dialogs/template_dialog.h"
#include "resources/dialog_templates.h"

namespace zeph::test {
namespace {

struct TemplateCase {
    const char* name;
    const DialogTemplate* tmpl;
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class TranslatedLayoutTest : public ::testing::TestWithParam<TemplateCase> {
  protected:
    void SetUp() override { translations_.Apply(Language::English); }

    Translations translations_;
};

TEST_P(TranslatedLayoutTest, EveryTextFitsItsControl) {
    ASSERT_TRUE(translations_.HasProgramTranslation());
    const DialogTemplate& tmpl = *GetParam().tmpl;
    const QFont font = DialogFont(tmpl);
    // Measured with the font the dialogs are drawn with, never with a fallback.
    const QString family = QFontInfo(font).family();
    ASSERT_TRUE(family == QStringLiteral("VL PGothic") || family == QStringLiteral("VL Gothic"))
        << "the dialog font resolves to " << family.toStdString() << "; install fonts-vlgothic";
    const QFontMetrics metrics(font);

    TemplateDialog dialog(tmpl, nullptr);
    int measured = 0;
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const DialogControl& control = tmpl.controls[i];
        QWidget* widget = dialog.Controls()[i];
        QString text;
        int room = widget->width();
        if (auto* label = qobject_cast<QLabel*>(widget);
            label && control.kind == ControlKind::Label) {
            text = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
            room -= 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        } else {
            continue;
        }
        ++measured;
        EXPECT_LE(metrics.horizontalAdvance(text), room)
            << GetParam().name << ": \"" << text.toStdString() << "\" (from \""
            << std::string(control.text) << "\") is " << metrics.horizontalAdvance(text)
            << " px wide, its control has " << room << " px";
    }
    EXPECT_GT(measured, 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, TranslatedLayoutTest,
                         ::testing::Values(TemplateCase{"About", &ABOUT_TEMPLATE},
                                           TemplateCase{"Charge", &CHARGE_TEMPLATE},
                                           TemplateCase{"Start", &START_TEMPLATE},
                                           TemplateCase{"Goal", &GOAL_TEMPLATE},
                                           TemplateCase{"Region", &REGION_TEMPLATE}),
                         [](const auto& info) { return std::string(info.param.name); });

// The English is what the dialogs show: each Japanese text of a template has a translation.
TEST(TranslatedLayout, TheJapaneseTextsAreTranslated) {
    Translations translations;
    translations.Apply(Language::English);
    ASSERT_TRUE(translations.HasProgramTranslation());
    TemplateDialog dialog(START_TEMPLATE, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Start Point"));
    for (std::size_t i = 0; i < START_TEMPLATE.controls.size(); ++i) {
        auto* button = qobject_cast<QPushButton*>(dialog.Controls()[i]);
        if (button != nullptr && START_TEMPLATE.controls[i].id == IDCANCEL) {
            EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
        }
    }
}

}  // namespace
}  // namespace zeph::test
